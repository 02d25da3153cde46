// A body converted: its faces grouped by appearance, each face's tightest display mesh as a mesh.
#include "convert/BodyConversion.h"

#include "convert/FaceAppearance.h"
#include "convert/FusionExporter.h"
#include "convert/FusionMaterial.h"
#include "convert/GroupFlags.h"
#include "scene/MeshArraysSource.h"
#include "scene/QorGroup.h"
#include "scene/TriangleObject.h"
#include <Fusion/FusionAll.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using adsk::core::Appearance;
using adsk::core::Ptr;
using adsk::fusion::BRepFace;
using adsk::fusion::TriangleMesh;

namespace {

void read_host_arrays(qor::TriangleObject& node, const TriangleMesh& mesh, float length_scale) {
    // The host hands out copies of its arrays; the node takes them over as they are.
    std::vector<float> coordinates = mesh.nodeCoordinatesAsFloat();
    for (float& value : coordinates) {
        value *= length_scale;
    }
    node.set_vertices(std::move(coordinates));
    node.set_normals(mesh.normalVectorsAsFloat());
    node.set_uvs(mesh.textureCoordinatesAsFloat());
    node.set_triangles(mesh.nodeIndices());
}

struct FacesOfAppearance {
    /// The first appearance met with this id; null for faces without any.
    Ptr<Appearance> appearance;
    /// Each with its index in the body's faces.
    std::vector<std::pair<size_t, Ptr<BRepFace>>> faces;
};

// Keyed by appearance id; std::optional puts faces without appearance (nullopt) before every id,
// and std::string orders the ids byte by byte, the shorter first on a common prefix.
using AppearanceMap = std::map<std::optional<std::string>, FacesOfAppearance>;

AppearanceMap faces_by_appearance(const Ptr<adsk::fusion::BRepBody>& body,
                                  const Ptr<Appearance>& body_appearance) {
    AppearanceMap map;
    size_t index = 0;
    for_each_face_appearance(body, body_appearance,
                             [&](Ptr<BRepFace> face, Ptr<Appearance> appearance) {
                                 std::optional<std::string> key;
                                 if (appearance) {
                                     key = appearance->id();
                                 }
                                 FacesOfAppearance& entry = map[std::move(key)];
                                 if (entry.faces.empty()) {
                                     entry.appearance = std::move(appearance);
                                 }
                                 entry.faces.emplace_back(index++, std::move(face));
                             });
    return map;
}

// The host's arrays of one mesh, read again at each write of the node.
class HostMeshArrays final : public qor::MeshArraysSource {
public:
    HostMeshArrays(Ptr<TriangleMesh> mesh, float length_scale)
        : mesh_(std::move(mesh)), length_scale_(length_scale) {}

    // The host's expected sizes: three coordinates and a normal per node, two texture
    // coordinates per node and three indices per triangle.
    uint64_t expected_size() const override {
        const auto nodes = static_cast<uint64_t>(std::max(mesh_->nodeCount(), 0));
        const auto triangles = static_cast<uint64_t>(std::max(mesh_->triangleCount(), 0));
        return 4 * (8 * nodes + 3 * triangles);
    }
    void read_into(qor::TriangleObject& node) override {
        read_host_arrays(node, *mesh_, length_scale_);
    }

private:
    Ptr<TriangleMesh> mesh_;
    float length_scale_;
};

} // namespace

Ptr<TriangleMesh> face_mesh(const Ptr<BRepFace>& face) {
    Ptr<adsk::fusion::MeshManager> meshes = face->meshManager();
    // The host keeps every display mesh it made, at several tolerances; one surface must be
    // written once.
    if (Ptr<TriangleMesh> drawn = meshes->displayMeshes()->bestMesh()) {
        return drawn;
    }
    // The host has not drawn this face yet. Normal quality is the level the host's own display
    // draws at by default, so the face matches its drawn neighbours.
    Ptr<adsk::fusion::TriangleMeshCalculator> calculator = meshes->createMeshCalculator();
    if (!calculator) {
        return nullptr;
    }
    // Should the quality be refused, the calculator's own tolerances still give a mesh.
    calculator->setQuality(adsk::fusion::NormalQualityTriangleMesh);
    return calculator->calculate();
}

std::shared_ptr<qor::Material> FreshBodyNodes::material_of(Ptr<Appearance> appearance) {
    return std::make_shared<FusionMaterial>(std::move(appearance));
}

std::shared_ptr<qor::TriangleObject> FreshBodyNodes::mesh_of(size_t, const Ptr<BRepFace>& face) {
    Ptr<TriangleMesh> mesh = face_mesh(face);
    if (!mesh) {
        return nullptr;
    }
    if (!context_.read_meshes_when_written) {
        return convert_triangle_mesh(context_, std::move(mesh));
    }
    auto node = std::make_shared<qor::TriangleObject>("");
    node->read_arrays_when_written(
        std::make_unique<HostMeshArrays>(std::move(mesh), context_.length_scale));
    return node;
}

std::shared_ptr<qor::QorGroup> convert_body(FusionExporter& context,
                                            Ptr<adsk::fusion::BRepBody> body,
                                            Ptr<Appearance> inherited_appearance, bool visible) {
    FreshBodyNodes source(context);
    return convert_body(context, std::move(body), std::move(inherited_appearance), visible, source);
}

std::shared_ptr<qor::QorGroup> convert_body(FusionExporter& context,
                                            Ptr<adsk::fusion::BRepBody> body,
                                            Ptr<Appearance> inherited_appearance, bool visible,
                                            BodyNodeSource& source) {
    Ptr<Appearance> body_appearance = body_level_appearance(body, std::move(inherited_appearance));

    const std::string name = body->name();
    auto group = std::make_shared<qor::QorGroup>(name);
    group->set_flags(group_flags::new_body);
    if (!visible) {
        return group;
    }

    for (auto& [id, entry] : faces_by_appearance(body, body_appearance)) {
        std::shared_ptr<qor::QorGroup> appearance_group = group->create_group(name);
        group->set_flags(group_flags::body_with_appearances);
        appearance_group->set_flags(group_flags::appearance);
        std::shared_ptr<qor::Material> material = source.material_of(std::move(entry.appearance));
        for (const auto& [index, face] : entry.faces) {
            std::shared_ptr<qor::TriangleObject> node = source.mesh_of(index, face);
            if (!node) {
                ++context.faces_without_mesh[name];
                continue;
            }
            node->set_name(name);
            node->set_material(material);
            appearance_group->add_child(std::move(node));
        }
    }
    return group;
}

std::shared_ptr<qor::TriangleObject> convert_triangle_mesh(const FusionExporter& context,
                                                           Ptr<TriangleMesh> mesh) {
    auto node = std::make_shared<qor::TriangleObject>("");
    read_host_arrays(*node, *mesh, context.length_scale);
    return node;
}
