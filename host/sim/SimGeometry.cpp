// Vector arithmetic, matrix cells and the viewport's camera of the in-memory host.
#include "sim/SimGeometry.h"

#include <cmath>

namespace adsk::sim {

double SimVector3D::length() const {
    return std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]);
}

// The length is checked before any division, so a zero, infinite or NaN length returns false with
// the components untouched. For example, (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
bool SimVector3D::normalize() {
    double n = length();
    if (failing || n == 0 || !std::isfinite(n)) {
        return false;
    }
    for (double& v : xyz) {
        v /= n;
    }
    return true;
}

bool SimVector3D::add(const core::Ptr<core::Vector3D>& vector) {
    if (failing || !vector) {
        return false;
    }
    // All three sums are computed before xyz is assigned, so adding a vector to itself works: (1,
    // 2, 3) becomes (2, 4, 6).
    xyz = {xyz[0] + vector->x(), xyz[1] + vector->y(), xyz[2] + vector->z()};
    return true;
}

bool SimVector3D::subtract(const core::Ptr<core::Vector3D>& vector) {
    if (failing || !vector) {
        return false;
    }
    xyz = {xyz[0] - vector->x(), xyz[1] - vector->y(), xyz[2] - vector->z()};
    return true;
}

bool SimPoint3D::getData(double& x, double& y, double& z) const {
    x = xyz[0];
    y = xyz[1];
    z = xyz[2];
    return true;
}

// Hands the failure flag on, so a camera's vector_operations_fail reaches the vector through the
// point that eye() or target() made.
core::Ptr<core::Vector3D> SimPoint3D::asVector() const {
    return make<SimVector3D>(xyz, vectors_failing);
}

SimMatrix3D::SimMatrix3D() : cells{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

double SimMatrix3D::getCell(int row, int column) const {
    if (row < 0 || row > 3 || column < 0 || column > 3) {
        return 0;
    }
    // Cells lie row by row, so row 1, column 3 reads cells[7].
    return cells[row * 4 + column];
}

core::Ptr<core::Point3D> SimCamera::eye() const {
    if (!settings.has_eye) {
        return nullptr;
    }
    return make<SimPoint3D>(settings.eye, settings.vector_operations_fail);
}

core::Ptr<core::Point3D> SimCamera::target() const {
    if (!settings.has_target) {
        return nullptr;
    }
    return make<SimPoint3D>(settings.target, settings.vector_operations_fail);
}

core::Ptr<core::Vector3D> SimCamera::upVector() const {
    if (!settings.has_up) {
        return nullptr;
    }
    return make<SimVector3D>(settings.up, settings.vector_operations_fail);
}

core::Ptr<core::Camera> SimViewport::camera() const {
    if (!has_camera) {
        return nullptr;
    }
    // The camera copies the settings; later changes to camera_settings show only in cameras
    // fetched afterwards.
    return make<SimCamera>(camera_settings);
}

} // namespace adsk::sim
