// One placement of a component inside another.
#pragma once

#include "Core/Base.h"

namespace adsk::core {
class Appearance;
class Matrix3D;
} // namespace adsk::core

namespace adsk::fusion {

class Component;

class Occurrence : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, Occurrence)

    virtual core::Ptr<Component> component() const = 0;
    virtual bool isVisible() const = 0;
    /// Null when the occurrence has no appearance of its own.
    virtual core::Ptr<core::Appearance> appearance() const = 0;
    /// The placement in its assembly context. (The older transform() is retired: it is wrong in
    /// some cases.)
    virtual core::Ptr<core::Matrix3D> transform2() const = 0;
};

} // namespace adsk::fusion
