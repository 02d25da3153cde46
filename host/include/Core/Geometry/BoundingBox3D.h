// An axis-aligned box around a piece of geometry.
#pragma once

#include "Core/Base.h"

namespace adsk::core {

class Point3D;

class BoundingBox3D : public Base {
public:
    ADSK_HOST_CLASS(core, BoundingBox3D)

    /// The corner with the smallest coordinates, in centimetres.
    virtual Ptr<Point3D> minPoint() const = 0;
    /// The corner with the largest coordinates, in centimetres.
    virtual Ptr<Point3D> maxPoint() const = 0;
};

} // namespace adsk::core
