// The camera block: projection, field of view, eye, view direction, up, and its environment.
#pragma once

#include "sceneapi/LightNode.h"
#include "sceneapi/qorScene_api.h"

#include <array>
#include <cstdint>
#include <string>

namespace qor {

namespace camera_projection {
constexpr int32_t perspective = 0;
constexpr int32_t orthographic = 1;
} // namespace camera_projection

/// Slot order: emit, define, is_defined, destructor, write_environment. Always written in place.
class LightCamera final : public LightNode {
public:
    explicit LightCamera(std::string name);

    void emit(qorSceneapi_oo& layer) override;
    void define(qorSceneapi_oo& layer) override;
    bool is_defined() override;
    ~LightCamera() override;
    /// Writes the anonymous environment shader and returns its captured text.
    virtual shader_text write_environment(qorSceneapi_oo& layer);

    void set_position(float x, float y, float z);
    void set_direction(float x, float y, float z);
    void set_up(float x, float y, float z);
    /// Degrees.
    void set_fov(float degrees);
    /// A `camera_projection`; any value but `orthographic` is perspective.
    void set_projection(int32_t projection);

private:
    std::string name_;
    std::array<double, 3> position_ = {0, 0, 0};
    std::array<double, 3> direction_ = {0, 0, -1};
    std::array<double, 3> up_ = {0, 1, 0};
    float fov_ = 60.0f;
    std::array<float, 4> window_ = {0, 0, 0, 0};
    int32_t projection_ = camera_projection::perspective;
};

} // namespace qor
