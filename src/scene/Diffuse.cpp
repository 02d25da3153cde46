// The diffuse material's shader: "qor_diffuse" with its one colour.
#include "scene/Diffuse.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "sceneapi/value_codes.h"

#include <utility>

namespace qor {
namespace {

// Writes one shader with a fixed colour into the material block that Material opens and closes
// around write_shader(). The shader has no name, so its text is captured while it is still open
// and then assigned to the surface role.
constexpr unsigned diffuse_material_flags = 4096;

} // namespace

Diffuse::Diffuse(std::string name) : Material(std::move(name)) {
    set_shader_type("qor_diffuse");
}

Diffuse::~Diffuse() = default;

void Diffuse::write_shader(qorSceneapi_oo& layer) {
    qorScene_api* api = layer.api();
    api->begin_shader(nullptr, shader_type().c_str());
    api->attribute("diffuse", value_code::float3, colour_.data());
    shader_text surface = api->current_shader();
    api->end_shader();
    api->assign_shader(shader_role::surface, surface);
    api->flags(diffuse_material_flags);
}

} // namespace qor
