// The import options that tell the renderer how to take the scene in.
#pragma once

#include "scene/LightModule.h"

#include <cstdint>
#include <string>

namespace qor {

/// The renderer's codes for the axis that points up in what it imports.
namespace up_vector {
constexpr int32_t unset = 0;
constexpr int32_t y_up = 1;
constexpr int32_t z_up = 2;
} // namespace up_vector

/// The "qorrtopt.so" module.
class DefaultRTModule final : public LightModule {
public:
    DefaultRTModule();
    ~DefaultRTModule() override;

    void write_options(qorSceneapi_oo& layer) override;

    /// An `up_vector` code.
    void set_up_vector(int32_t up_vector);
    void set_meter_scale(float meter_scale);
    void set_adjust_camera(bool adjust_camera);
    void set_adjust_environment(bool adjust_environment);
    void set_center_geometry(bool center_geometry);
    void set_keep_original(bool keep_original);
    void set_snap_to_ground(bool snap_to_ground);
    /// Empty writes no "import_use_camera".
    void set_use_camera(std::string use_camera);

private:
    bool import_mode_ = true;
    bool merge_groups_ = true;
    bool merge_objects_ = true;
    int32_t up_vector_ = up_vector::unset;
    float meter_scale_ = 1.0f;
    bool keep_original_ = false;
    bool center_geometry_ = true;
    bool snap_to_ground_ = false;
    bool adjust_camera_ = true;
    bool adjust_environment_ = true;
    std::string use_camera_;
    bool ext_ = true;
};

} // namespace qor
