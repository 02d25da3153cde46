// A direction in space; the operations change the vector in place and report success.
#pragma once

#include "Core/Base.h"

#include <vector>

namespace adsk::core {

class Vector3D : public Base {
public:
    ADSK_HOST_CLASS(core, Vector3D)

    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual double z() const = 0;
    virtual double length() const = 0;
    /// Fails for a vector of zero length.
    virtual bool normalize() = 0;
    virtual bool add(const Ptr<Vector3D>& vector) = 0;
    virtual bool subtract(const Ptr<Vector3D>& vector) = 0;
    /// x, y, z.
    virtual std::vector<double> asArray() const = 0;
};

} // namespace adsk::core
