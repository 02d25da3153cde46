// What every shape shares: its name, its material and its numbered definition.
#include "scene/LightGeometry.h"

#include <utility>

namespace qor {

LightGeometry::LightGeometry(std::string name) : name_(std::move(name)) {}

LightGeometry::~LightGeometry() = default;

bool LightGeometry::is_defined() {
    return defined_;
}

void LightGeometry::set_material(std::shared_ptr<Material> material) {
    material_ = std::move(material);
}

std::shared_ptr<Material> LightGeometry::material() {
    return material_;
}

void LightGeometry::set_name(std::string name) {
    name_ = std::move(name);
}

std::string LightGeometry::name() {
    return name_;
}

// Flag and id change together, so a defined node has its id.
void LightGeometry::mark_defined(int64_t id) {
    defined_ = true;
    object_id_ = id;
}

} // namespace qor
