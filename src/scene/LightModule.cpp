// The load block of a renderer module around the options its subclass writes.
#include "scene/LightModule.h"
#include "sceneapi/qorSceneapi_oo.h"

#include <utility>

namespace qor {

LightModule::LightModule(std::string name) : name_(std::move(name)) {}

LightModule::~LightModule() = default;

void LightModule::emit(qorSceneapi_oo& layer) {
    qorScene_api* api = layer.api();
    api->begin_load(name_.c_str());
    write_options(layer);
    api->end_load();
}

void LightModule::define(qorSceneapi_oo&) {}

bool LightModule::is_defined() {
    return false;
}

} // namespace qor
