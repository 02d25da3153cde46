// The active viewport's camera converted: eye, unit direction and up as the scene wants them.
#include "convert/ActiveCamera.h"

#include "convert/FusionExporter.h"
#include "scene/LightCamera.h"
#include <Core/CoreAll.h>

#include <memory>

using namespace adsk::core;

namespace {

template <class T> Ptr<T> required(Ptr<T> handle) {
    if (!handle) {
        throw std::exception();
    }
    return handle;
}

} // namespace

void convert_active_camera(FusionExporter& context) {
    Ptr<Camera> camera = context.application->activeViewport()->camera();
    if (camera->cameraType() == 0) {
        return;
    }
    Ptr<Point3D> eye = required(camera->eye());
    Ptr<Point3D> target = required(camera->target());
    Ptr<Vector3D> up = required(camera->upVector());

    auto node = std::make_shared<qor::LightCamera>("Active Camera");
    const double scale = context.length_scale;
    node->set_position(static_cast<float>(eye->x() * scale), static_cast<float>(eye->y() * scale),
                       static_cast<float>(eye->z() * scale));

    Ptr<Vector3D> direction = required(target->asVector());
    if (!direction->subtract(required(eye->asVector())) || !direction->normalize()) {
        return;
    }
    node->set_direction(static_cast<float>(direction->x()), static_cast<float>(direction->y()),
                        static_cast<float>(direction->z()));
    node->set_up(static_cast<float>(up->x()), static_cast<float>(up->y()),
                 static_cast<float>(up->z()));
    node->set_projection(qor::camera_projection::perspective);
    // A product with 1/pi rather than a division by pi: the last bit of the angle depends on it.
    node->set_fov(static_cast<float>(camera->perspectiveAngle() * 180.0 * 0.3183098861837907));
    node->emit(*context.object_layer);
}
