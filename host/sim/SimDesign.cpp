#include "sim/SimDesign.h"

namespace adsk::sim {

core::Ptr<SimTriangleMesh> SimFace::add_mesh(std::vector<float> coordinates,
                                             std::vector<float> normals, std::vector<float> uvs,
                                             std::vector<int> indices) {
    auto mesh = mesh_manager_->display_meshes_->append();
    mesh->coordinates = std::move(coordinates);
    mesh->normals = std::move(normals);
    mesh->uvs = std::move(uvs);
    mesh->indices = std::move(indices);
    return mesh;
}

core::Ptr<SimFace> SimBody::add_face(core::Ptr<SimAppearance> appearance) {
    return faces_->append(std::move(appearance));
}

SimOccurrence::SimOccurrence(core::Ptr<SimComponent> component)
    : component_(std::move(component)), transform_(make<SimMatrix3D>()) {}

void SimOccurrence::translate(double x, double y, double z) {
    transform_->cells[3] += x;
    transform_->cells[7] += y;
    transform_->cells[11] += z;
}

core::Ptr<fusion::Component> SimOccurrence::component() const {
    return component_;
}

SimComponent::SimComponent(std::string name, double area, double volume)
    : name_(std::move(name)), occurrences_(make<SimOccurrences>()), bodies_(make<SimBodies>()),
      physical_properties_(make<SimPhysicalProperties>(area, volume)) {}

core::Ptr<SimBody> SimComponent::add_body(const std::string& name,
                                          core::Ptr<SimAppearance> appearance) {
    auto body = bodies_->append(name);
    body->appearance_ = std::move(appearance);
    return body;
}

core::Ptr<SimOccurrence> SimComponent::add_occurrence(core::Ptr<SimComponent> child) {
    return occurrences_->append(std::move(child));
}

SimDesign::SimDesign(const std::string& units, const std::string& root_name)
    : units_manager_(make<SimUnitsManager>(units)), root_(make<SimComponent>(root_name)) {}

core::Ptr<SimComponent> SimDesign::add_component(const std::string& name, double area,
                                                 double volume) {
    components.push_back(make<SimComponent>(name, area, volume));
    return components.back();
}

core::Ptr<core::Product> SimProducts::item(size_t index) const {
    return index < items.size() ? items[index] : nullptr;
}

core::Ptr<SimDesign> SimDocument::add_design(const std::string& units,
                                             const std::string& root_name) {
    auto design = make<SimDesign>(units, root_name);
    products_->items.push_back(design);
    return design;
}

core::Ptr<SimProduct> SimDocument::add_drawing() {
    auto drawing = make<SimProduct>();
    products_->items.push_back(drawing);
    return drawing;
}

} // namespace adsk::sim
