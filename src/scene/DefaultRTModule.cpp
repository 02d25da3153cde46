// The import module's options, written in their fixed order with their current values.
#include "scene/DefaultRTModule.h"
#include "sceneapi/qorSceneapi_oo.h"

#include <utility>

namespace qor {

// Holds import settings as plain members until the scene is written. The setters only store
// values; nothing reaches the output until the base class's emit() opens the load block and calls
// write_options() inside it. A setter called after that affects only the next emit().
DefaultRTModule::DefaultRTModule() : LightModule("qorrtopt.so") {}

DefaultRTModule::~DefaultRTModule() = default;

void DefaultRTModule::write_options(qorSceneapi_oo& layer) {
    // This option, the two merge options and "ext" have no setter, so they are written with their
    // defaults, true.
    layer.set_bool("import_mode", import_mode_);
    layer.set_bool("import_merge_groups", merge_groups_);
    layer.set_bool("import_merge_objects", merge_objects_);
    layer.set_int("import_up_vector", up_vector_);
    layer.set_float("meter_scale", meter_scale_);
    layer.set_bool("import_keep_original", keep_original_);
    layer.set_bool("import_center_geometry", center_geometry_);
    layer.set_bool("import_snap_to_ground", snap_to_ground_);
    layer.set_bool("import_adjust_camera", adjust_camera_);
    layer.set_bool("import_adjust_environment", adjust_environment_);
    // The other options are written even at their defaults; this one depends on a name being set.
    if (!use_camera_.empty()) {
        layer.set_string("import_use_camera", use_camera_);
    }
    layer.set_bool("ext", ext_);
}

// Stored unchecked, so a value outside the up_vector codes is written as given.
void DefaultRTModule::set_up_vector(int32_t up_vector) {
    up_vector_ = up_vector;
}

void DefaultRTModule::set_meter_scale(float meter_scale) {
    meter_scale_ = meter_scale;
}

void DefaultRTModule::set_adjust_camera(bool adjust_camera) {
    adjust_camera_ = adjust_camera;
}

void DefaultRTModule::set_adjust_environment(bool adjust_environment) {
    adjust_environment_ = adjust_environment;
}

void DefaultRTModule::set_center_geometry(bool center_geometry) {
    center_geometry_ = center_geometry;
}

void DefaultRTModule::set_keep_original(bool keep_original) {
    keep_original_ = keep_original;
}

void DefaultRTModule::set_snap_to_ground(bool snap_to_ground) {
    snap_to_ground_ = snap_to_ground;
}

void DefaultRTModule::set_use_camera(std::string use_camera) {
    use_camera_ = std::move(use_camera);
}

} // namespace qor
