// The material block and its definition, around the shader graph its subclass writes.
#include "scene/Material.h"
#include "sceneapi/qorSceneapi_oo.h"

#include <utility>

namespace qor {

// Wraps a subclass's shader graph in a material block, either in place or as a definition that
// later emit() calls refer to by name.
Material::Material(std::string name) : name_(std::move(name)) {}

Material::~Material() = default;

void Material::emit(qorSceneapi_oo& layer) {
    qorScene_api* api = layer.api();
    if (defined_) {
        // The reference uses the current name, so the name must not change between define() and
        // emit().
        api->use_material(name_.c_str());
        return;
    }
    api->begin_material(name_.c_str(), true);
    write_shader(layer);
    api->end_material();
}

void Material::define(qorSceneapi_oo& layer) {
    qorScene_api* api = layer.api();
    api->begin_material(name_.c_str(), false);
    write_shader(layer);
    api->end_material();
    // Set last, once the whole block is written.
    defined_ = true;
}

bool Material::is_defined() {
    return defined_;
}

void Material::set_name(std::string name) {
    name_ = std::move(name);
}

void Material::set_shader_type(std::string type) {
    shader_type_ = std::move(type);
}

} // namespace qor
