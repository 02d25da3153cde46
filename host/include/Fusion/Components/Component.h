// A component: bodies and the occurrences of other components placed in it.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::fusion {

class BRepBodies;
class Occurrences;
class PhysicalProperties;

class Component : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, Component)

    virtual std::string name() const = 0;
    /// The occurrences directly in this component.
    virtual core::Ptr<Occurrences> occurrences() const = 0;
    virtual core::Ptr<BRepBodies> bRepBodies() const = 0;
    virtual core::Ptr<PhysicalProperties> physicalProperties() const = 0;
};

} // namespace adsk::fusion
