// A viewport's camera, in host centimetres.
#pragma once

#include "Core/Base.h"
#include "Core/CoreTypeDefs.h"

namespace adsk::core {

class Point3D;
class Vector3D;

class Camera : public Base {
public:
    ADSK_HOST_CLASS(core, Camera)

    virtual CameraTypes cameraType() const = 0;
    // Eye and target are both positions, so the viewing direction is their difference, target
    // minus eye, while the up vector is already a direction.
    virtual Ptr<Point3D> eye() const = 0;
    virtual Ptr<Point3D> target() const = 0;
    virtual Ptr<Vector3D> upVector() const = 0;
    /// Radians.
    virtual double perspectiveAngle() const = 0;
};

} // namespace adsk::core
