// Points, vectors, matrices and the camera of the in-memory host.
#pragma once

#include "Core/Application/Camera.h"
#include "Core/Application/Viewport.h"
#include "Core/Geometry/BoundingBox3D.h"
#include "Core/Geometry/Matrix3D.h"
#include "Core/Geometry/Point3D.h"
#include "Core/Geometry/Vector3D.h"
#include "sim/Object.h"

#include <array>

namespace adsk::sim {

using Triple = std::array<double, 3>;

class SimVector3D final : public Object<core::Vector3D> {
public:
    /// failing: every in-place operation reports failure and changes nothing.
    explicit SimVector3D(Triple xyz, bool failing = false) : xyz(xyz), failing(failing) {}

    Triple xyz;
    bool failing;

    double x() const override { return xyz[0]; }
    double y() const override { return xyz[1]; }
    double z() const override { return xyz[2]; }
    double length() const override;
    bool normalize() override;
    bool add(const core::Ptr<core::Vector3D>& vector) override;
    bool subtract(const core::Ptr<core::Vector3D>& vector) override;
    std::vector<double> asArray() const override { return {xyz.begin(), xyz.end()}; }
};

class SimPoint3D final : public Object<core::Point3D> {
public:
    /// vectors_failing: the vectors made from the point report failure.
    explicit SimPoint3D(Triple xyz, bool vectors_failing = false)
        : xyz(xyz), vectors_failing(vectors_failing) {}

    Triple xyz;
    bool vectors_failing;

    double x() const override { return xyz[0]; }
    double y() const override { return xyz[1]; }
    double z() const override { return xyz[2]; }
    bool getData(double& x, double& y, double& z) const override;
    std::vector<double> asArray() const override { return {xyz.begin(), xyz.end()}; }
    core::Ptr<core::Vector3D> asVector() const override;
};

class SimBoundingBox3D final : public Object<core::BoundingBox3D> {
public:
    SimBoundingBox3D(Triple min, Triple max) : min(min), max(max) {}

    Triple min, max;

    core::Ptr<core::Point3D> minPoint() const override { return make<SimPoint3D>(min); }
    core::Ptr<core::Point3D> maxPoint() const override { return make<SimPoint3D>(max); }
};

class SimMatrix3D final : public Object<core::Matrix3D> {
public:
    /// Identity.
    SimMatrix3D();
    /// Row by row.
    explicit SimMatrix3D(const std::array<double, 16>& cells) : cells(cells) {}

    std::array<double, 16> cells;

    double getCell(int row, int column) const override;
    std::vector<double> asArray() const override { return {cells.begin(), cells.end()}; }
};

/// The settings of a camera; every handle the camera gives out is a fresh object made from them.
struct CameraSettings {
    core::CameraTypes type = core::PerspectiveCameraType;
    Triple eye{0, -100, 50};
    Triple target{0, 0, 0};
    Triple up{0, 0, 1};
    double perspective_angle = 0.5235987755982988;
    /// Leaves the camera without eye, target or up vector.
    bool has_eye = true, has_target = true, has_up = true;
    /// Subtracting or normalising the camera's vectors reports failure.
    bool vector_operations_fail = false;
};

class SimCamera final : public Object<core::Camera> {
public:
    explicit SimCamera(const CameraSettings& settings) : settings(settings) {}

    CameraSettings settings;

    core::CameraTypes cameraType() const override { return settings.type; }
    core::Ptr<core::Point3D> eye() const override;
    core::Ptr<core::Point3D> target() const override;
    core::Ptr<core::Vector3D> upVector() const override;
    double perspectiveAngle() const override { return settings.perspective_angle; }
};

class SimViewport final : public Object<core::Viewport> {
public:
    CameraSettings camera_settings;
    /// Leaves the viewport without a camera.
    bool has_camera = true;

    core::Ptr<core::Camera> camera() const override;
};

} // namespace adsk::sim
