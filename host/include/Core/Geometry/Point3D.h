// A point in space.
#pragma once

#include "Core/Base.h"

#include <vector>

namespace adsk::core {

class Vector3D;

class Point3D : public Base {
public:
    ADSK_HOST_CLASS(core, Point3D)

    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual double z() const = 0;
    virtual bool getData(double& x, double& y, double& z) const = 0;
    /// x, y, z.
    virtual std::vector<double> asArray() const = 0;
    /// A new vector from the origin to the point.
    virtual Ptr<Vector3D> asVector() const = 0;
};

} // namespace adsk::core
