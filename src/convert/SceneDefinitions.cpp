// What an export defines once: the meshes of components placed repeatedly and shared materials.
#include "convert/SceneDefinitions.h"

#include "convert/BodyConversion.h"
#include "convert/FusionExporter.h"
#include "convert/FusionMaterial.h"
#include "scene/QorGroup.h"
#include "scene/TriangleObject.h"
#include "sceneapi/qorSceneapi_oo.h"

#include <utility>

using adsk::core::Appearance;
using adsk::core::Ptr;

/// One material per appearance id, shared by every body of the build.
class SceneDefinitions::SharedMaterials : public FreshBodyNodes {
public:
    // The context goes to the base class, while definitions_ refers to the build's one
    // SceneDefinitions. That is how the short-lived sources made for single bodies share materials
    // and meshes.
    SharedMaterials(SceneDefinitions& definitions, const FusionExporter& context)
        : FreshBodyNodes(context), definitions_(definitions) {}

    // A null appearance keeps the key disengaged, so all faces without an appearance share one
    // default material, distinct from that of an appearance whose id is an empty string.
    std::shared_ptr<qor::Material> material_of(Ptr<Appearance> appearance) override {
        AppearanceKey key;
        if (appearance) {
            key = appearance->id();
        }
        // One lookup both finds the material and reserves its slot. A new slot holds null until it
        // is filled just below.
        auto [found, made] = definitions_.materials_.try_emplace(std::move(key));
        if (made) {
            found->second = std::make_shared<FusionMaterial>(std::move(appearance));
            definitions_.material_order_.push_back(found->second);
        }
        return found->second;
    }

protected:
    SceneDefinitions& definitions_;
};

/// The faces of one body of a repeated component: each mesh read and defined once.
class SceneDefinitions::DefinedMeshes final : public SharedMaterials {
public:
    DefinedMeshes(SceneDefinitions& definitions, const FusionExporter& context,
                  const PlacedComponent& component, size_t body_index, std::string body_name)
        : SharedMaterials(definitions, context), component_(component), body_index_(body_index),
          body_name_(std::move(body_name)) {}

    // Looks the face up first and asks the host for its mesh only on a miss. A later visit that
    // inherits another appearance converts the bodies again but finds every mesh here.
    std::shared_ptr<qor::TriangleObject> mesh_of(size_t face_index,
                                                 const Ptr<adsk::fusion::BRepFace>& face) override {
        // The design index is part of the key, so components of the same name in two designs keep
        // separate meshes.
        const FaceKey key{component_.first, component_.second, body_index_, face_index};
        auto found = definitions_.definitions_.find(key);
        if (found == definitions_.definitions_.end()) {
            // The definition is written now, so its arrays are read now.
            Ptr<adsk::fusion::TriangleMesh> host_mesh = face_mesh(face);
            std::shared_ptr<qor::TriangleObject> mesh =
                host_mesh ? convert_triangle_mesh(context(), std::move(host_mesh)) : nullptr;
            // What validation reports belongs to every placement, so such a mesh stays undefined
            // and each placement writes it in full.
            if (mesh && mesh->findings().empty()) {
                mesh->set_name(body_name_);
                mesh->define(definitions_.layer_);
            }
            // A null mesh is stored too, so a face without one is not asked for again at the next
            // visit.
            found = definitions_.definitions_.emplace(key, std::move(mesh)).first;
        }
        const std::shared_ptr<qor::TriangleObject>& mesh = found->second;
        if (!mesh) {
            return nullptr;
        }
        // Each call makes a new object, so every placement can carry its own material while the
        // stored mesh stays unchanged. A defined mesh is passed on by id alone; otherwise the
        // arrays are handed over.
        auto placed = std::make_shared<qor::TriangleObject>("");
        if (mesh->is_defined()) {
            placed->mark_defined(mesh->id());
        } else {
            placed->set_vertices(mesh->vertices().data(), mesh->vertices().size());
            placed->set_triangles(mesh->triangles().data(), mesh->triangles().size());
            placed->set_uvs(mesh->uvs().data(), mesh->uvs().size());
            placed->set_normals(mesh->normals().data(), mesh->normals().size());
        }
        return placed;
    }

private:
    // Refers to the key held by body_groups, so this object must not outlive that call.
    const PlacedComponent& component_;
    size_t body_index_;
    std::string body_name_;
};

SceneDefinitions::SceneDefinitions(qor::qorSceneapi_oo& layer,
                                   const Ptr<adsk::core::Document>& document)
    : layer_(layer), repeated_(components_placed_repeatedly(document)) {}

SceneDefinitions::~SceneDefinitions() = default;

void SceneDefinitions::enter_design(size_t design_index) {
    design_ = design_index;
}

std::vector<std::shared_ptr<qor::QorGroup>>
SceneDefinitions::body_groups(FusionExporter& context,
                              const Ptr<adsk::fusion::Component>& component,
                              const Ptr<Appearance>& inherited_appearance) {
    const PlacedComponent placed{design_, component->name()};
    const bool repeated = repeated_.contains(placed);
    std::vector<std::shared_ptr<qor::QorGroup>>* known = nullptr;
    if (repeated) {
        AppearanceKey inherited;
        if (inherited_appearance) {
            inherited = inherited_appearance->id();
        }
        // This creates an empty entry on the first visit. The pointer stays valid while bodies are
        // converted, because inserting into a std::map does not move its elements.
        known = &visits_[{placed.first, placed.second, std::move(inherited)}];
        // Empty means a first visit or a component without bodies; the latter simply runs the loop
        // below zero times again.
        if (!known->empty()) {
            for (const auto& group : *known) {
                // The returned groups are the same nodes as before, but the tree will hold them
                // once more, so their materials are counted again. A material on one object
                // visited three times reaches 3.
                count_material_uses(*group);
            }
            return *known;
        }
    }
    std::vector<std::shared_ptr<qor::QorGroup>> groups;
    Ptr<adsk::fusion::BRepBodies> bodies = component->bRepBodies();
    for (size_t i = 0; i < bodies->count(); ++i) {
        Ptr<adsk::fusion::BRepBody> body = bodies->item(i);
        const bool visible = body->isVisible();
        std::shared_ptr<qor::QorGroup> group;
        if (repeated) {
            // Only repeated components get mesh definitions. The others share materials alone.
            DefinedMeshes source(*this, context, placed, i, body->name());
            group = convert_body(context, std::move(body), inherited_appearance, visible, source);
        } else {
            SharedMaterials source(*this, context);
            group = convert_body(context, std::move(body), inherited_appearance, visible, source);
        }
        count_material_uses(*group);
        groups.push_back(std::move(group));
    }
    if (known) {
        *known = groups;
    }
    return groups;
}

// Descends from the body group through its appearance groups to their geometry nodes. The casts
// skip children of other types, and the count goes up per object, not per body.
void SceneDefinitions::count_material_uses(const qor::QorGroup& body_group) {
    for (const auto& appearance_group : body_group.groups()) {
        if (auto* group = dynamic_cast<const qor::QorGroup*>(appearance_group.get())) {
            for (const auto& node : group->nodes()) {
                if (auto* geometry = dynamic_cast<qor::LightGeometry*>(node.get())) {
                    ++material_uses_[geometry->material().get()];
                }
            }
        }
    }
}

void SceneDefinitions::define_shared_materials() {
    std::set<std::string> defined_names;
    // Creation order decides which of several materials with one name gets the definition.
    for (const auto& material : material_order_) {
        // The use count is tested first, so a material used once does not claim its name. If two
        // are called Steel, the first used once and the second three times, the second is defined.
        if (material_uses_[material.get()] > 1 && defined_names.insert(material->name()).second) {
            material->define(layer_);
        }
    }
}
