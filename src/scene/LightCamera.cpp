// The camera block's statements: projection, field of view, vectors and environment.
#include "scene/LightCamera.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "sceneapi/value_codes.h"

#include <utility>

namespace qor {
namespace {

// Writes a camera block from stored settings, with vectors widened from float to double for the
// layer's vector calls. The setters only store; emit() reads everything at once and calls
// write_environment() in the middle of the block to obtain the shader text it attaches.
std::array<double, 3> widened(float x, float y, float z) {
    return {x, y, z};
}

} // namespace

LightCamera::LightCamera(std::string name) : name_(std::move(name)) {}

LightCamera::~LightCamera() = default;

void LightCamera::emit(qorSceneapi_oo& layer) {
    qorScene_api* api = layer.api();
    api->begin_camera(name_.c_str());
    // Only a perspective camera writes "fov"; an orthographic one writes its window instead, and a
    // stored field of view is left out.
    if (projection_ == camera_projection::orthographic) {
        layer.set_string("projection", "orthographic");
        api->attribute("window", value_code::float4_b, window_.data());
    } else {
        layer.set_string("projection", "perspective");
        layer.set_float("fov", fov_);
    }
    // The environment must be written first, because the attribute below takes the address of the
    // captured text.
    shader_text environment = write_environment(layer);
    api->attribute("reflection map", value_code::shader, &environment);
    layer.set_vector("position", position_.data());
    layer.set_vector("direction", direction_.data());
    layer.set_vector("up", up_.data());
    api->end_camera();
}

void LightCamera::define(qorSceneapi_oo&) {}

// With define() empty, this stays false however often the camera was written.
bool LightCamera::is_defined() {
    return false;
}

shader_text LightCamera::write_environment(qorSceneapi_oo& layer) {
    qorScene_api* api = layer.api();
    api->begin_shader(nullptr, "qor_envmap");
    layer.set_string("texture", "startup.hdr");
    layer.set_int("format", 3);
    layer.set_float("radius", 25.0f);
    // Captured before the shader is closed, as the shader has no name to refer to it by later.
    shader_text environment = api->current_shader();
    layer.end_shader();
    return environment;
}

void LightCamera::set_position(float x, float y, float z) {
    position_ = widened(x, y, z);
}

void LightCamera::set_direction(float x, float y, float z) {
    direction_ = widened(x, y, z);
}

void LightCamera::set_up(float x, float y, float z) {
    up_ = widened(x, y, z);
}

void LightCamera::set_fov(float degrees) {
    fov_ = degrees;
}

void LightCamera::set_projection(int32_t projection) {
    projection_ = projection;
}

} // namespace qor
