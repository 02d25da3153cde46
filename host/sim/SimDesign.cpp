// The in-memory host's design tree: faces with display meshes, bodies, occurrences, components.
#include "sim/SimDesign.h"

#include <iterator>

namespace adsk::sim {

// Builds the design tree and answers what the host would compute from it. Documents hold products,
// designs hold components, and these hold bodies and occurrences through counted handles, while a
// face points back to its body with a plain pointer that the body clears when it dies. Appearances
// resolve upwards on each call, from face to body to material, so a changed assignment shows at
// once. A design empties its placements before its components are released.
core::Ptr<fusion::TriangleMesh> SimTriangleMeshList::bestMesh() const {
    core::Ptr<SimTriangleMesh> best;
    for (const auto& mesh : items) {
        // The strict comparison keeps the earliest of equals: tolerances 0.1, 0.01, 0.01 give the
        // second mesh. Null entries are skipped, and a list without meshes gives null.
        if (mesh && (!best || mesh->surface_tolerance_ < best->surface_tolerance_)) {
            best = mesh;
        }
    }
    return best;
}

core::Ptr<SimTriangleMesh> SimFace::add_mesh(std::vector<float> coordinates,
                                             std::vector<float> normals, std::vector<float> uvs,
                                             std::vector<int> indices) {
    // The new mesh keeps its infinite tolerance until the caller sets one, so bestMesh prefers any
    // mesh with a finite tolerance.
    auto mesh = mesh_manager_->display_meshes_->append();
    mesh->coordinates = std::move(coordinates);
    mesh->normals = std::move(normals);
    mesh->uvs = std::move(uvs);
    mesh->indices = std::move(indices);
    return mesh;
}

core::Ptr<core::Appearance> SimFace::appearance() const {
    if (appearance_ || !body_) {
        return appearance_;
    }
    return body_->appearance();
}

core::AppearanceSourceTypes SimFace::appearanceSourceType() const {
    // The same test as in appearance(), so that the source matches the appearance given. A
    // detached face without its own appearance gives null there and own_source_ here.
    if (appearance_ || !body_) {
        return own_source_;
    }
    return body_->appearanceSourceType();
}

// Faces the client still holds must not reach a body that is gone.
SimBody::~SimBody() {
    for (const auto& face : faces_->items) {
        if (face) {
            face->detach_body();
        }
    }
}

core::Ptr<SimFace> SimBody::add_face(core::Ptr<SimAppearance> appearance) {
    // The face gets a plain pointer to this body; a counted handle would form a cycle, as the body
    // already holds its faces.
    return faces_->append(std::move(appearance), this);
}

core::Ptr<core::Appearance> SimBody::appearance() const {
    return appearance_ ? appearance_ : material_appearance_;
}

core::AppearanceSourceTypes SimBody::appearanceSourceType() const {
    // Reports the material as the source even when material_appearance_ is null.
    return appearance_ ? own_source_ : core::MaterialAppearanceSource;
}

SimOccurrence::SimOccurrence(core::Ptr<SimComponent> component)
    : component_(std::move(component)), transform_(make<SimMatrix3D>()) {}

void SimOccurrence::translate(double x, double y, double z) {
    // The cells run row by row in a 4x4 matrix, so the offsets sit in the last column: row 1 has 1
    // * 4 + 3 = 7. Repeated calls add up, and transform_ must not be null.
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
    // The same child can be placed more than once; the occurrences then share it. The child is not
    // entered in the design's components, which only add_component does.
    return occurrences_->append(std::move(child));
}

std::string unit_abbreviation(fusion::DistanceUnits units) {
    // Indexed by the enumerator's value, so the order must follow DistanceUnits.
    static const char* const abbreviations[] = {"mm", "cm", "m",  "in",  "ft", "yd",
                                                "um", "hm", "mi", "mil", "nmi"};
    // A negative value becomes a huge index, so one comparison covers both ends: 3 gives "in",
    // while 11 and -1 give an empty text.
    const auto index = static_cast<size_t>(units);
    return index < std::size(abbreviations) ? abbreviations[index] : "";
}

SimDesign::SimDesign(fusion::DistanceUnits units, const std::string& root_name, bool flat_pattern)
    : units_manager_(make<SimFusionUnitsManager>(units)), root_(make<SimComponent>(root_name)),
      flat_pattern_(flat_pattern) {}

SimDesign::~SimDesign() {
    // Every component is still held by the design while the placements go, so none dies here.
    if (root_) {
        // In a chain root, A, B, releasing A with its placements intact could free B from inside
        // A's destructor, one level deeper per link. A component that a client still holds loses
        // its placements too.
        root_->occurrences_->items.clear();
    }
    for (const auto& component : components) {
        if (component) {
            component->occurrences_->items.clear();
        }
    }
}

core::Ptr<SimComponent> SimDesign::add_component(const std::string& name, double area,
                                                 double volume) {
    // The component is only listed here; it appears in the tree once add_occurrence places it.
    components.push_back(make<SimComponent>(name, area, volume));
    return components.back();
}

core::Ptr<core::Product> SimProducts::item(size_t index) const {
    return index < items.size() ? items[index] : nullptr;
}

core::Ptr<SimDesign> SimDocument::add_design(fusion::DistanceUnits units,
                                             const std::string& root_name) {
    return add_product<SimDesign>(units, root_name, false);
}

core::Ptr<SimDesign> SimDocument::add_flat_pattern(fusion::DistanceUnits units,
                                                   const std::string& root_name) {
    // The flag alone makes it a flat pattern: the object then answers to the FlatPatternProduct
    // interface as well as to Design.
    return add_product<SimDesign>(units, root_name, true);
}

core::Ptr<SimProduct> SimDocument::add_drawing() {
    return add_product<SimProduct>();
}

} // namespace adsk::sim
