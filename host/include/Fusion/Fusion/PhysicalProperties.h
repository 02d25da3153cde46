// Measures of a component, in host centimetres.
#pragma once

#include "Core/Base.h"

namespace adsk::core {
class Point3D;
} // namespace adsk::core

namespace adsk::fusion {

class PhysicalProperties : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, PhysicalProperties)

    /// Square centimetres.
    virtual double area() const = 0;
    /// Cubic centimetres.
    virtual double volume() const = 0;
    /// In centimetres; null when the host cannot give it.
    virtual core::Ptr<core::Point3D> centerOfMass() const = 0;
};

} // namespace adsk::fusion
