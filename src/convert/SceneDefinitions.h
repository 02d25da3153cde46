// What an export writes once and refers to elsewhere: the meshes of components placed more than
// once, and the materials that more than one object uses.
#pragma once

#include "convert/ComponentVisits.h"

#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class FusionExporter;
class FusionMaterial;

namespace qor {
class Material;
class QorGroup;
class TriangleObject;
class qorSceneapi_oo;
} // namespace qor

/// Serves one scene build of the document, through FusionExporter::scene_definitions. Each
/// appearance gives one material. A component visited as visible more than once has the display
/// mesh of each face read once, on its first visit, and written at once as an object definition;
/// the objects of all its visits refer to the definitions, each visit with the materials of the
/// appearance it inherits. A mesh that validation finds fault with is written in full at every
/// visit instead, error directive and all.
class SceneDefinitions {
public:
    /// Definitions are written through `layer`, which must outlive this object.
    SceneDefinitions(qor::qorSceneapi_oo& layer,
                     const adsk::core::Ptr<adsk::core::Document>& document);
    ~SceneDefinitions();
    SceneDefinitions(const SceneDefinitions&) = delete;
    SceneDefinitions& operator=(const SceneDefinitions&) = delete;

    /// The components visited from now on belong to the design at this index of the document's
    /// designs.
    void enter_design(size_t design_index);

    /// The body groups of a visit of `component` inheriting `inherited_appearance`, as
    /// convert_body makes them, in body index order.
    std::vector<std::shared_ptr<qor::QorGroup>>
    body_groups(FusionExporter& context, const adsk::core::Ptr<adsk::fusion::Component>& component,
                const adsk::core::Ptr<adsk::core::Appearance>& inherited_appearance);

    /// Writes a definition of every material that more than one object of the built groups uses,
    /// so that the objects refer to it by name; a later material of a name already defined stays
    /// in full. Once, after the build and before the tree is written.
    void define_shared_materials();

private:
    class SharedMaterials;
    class DefinedMeshes;
    using AppearanceKey = std::optional<std::string>;
    /// A face by its component, body index and face index.
    using FaceKey = std::tuple<size_t, std::string, size_t, size_t>;

    void count_material_uses(const qor::QorGroup& body_group);

    qor::qorSceneapi_oo& layer_;
    std::set<PlacedComponent> repeated_;
    size_t design_ = 0;
    std::map<AppearanceKey, std::shared_ptr<FusionMaterial>> materials_;
    /// In the order made.
    std::vector<std::shared_ptr<FusionMaterial>> material_order_;
    std::map<const qor::Material*, size_t> material_uses_;
    /// The mesh of each face read, defined unless validation finds fault with it; null for a face
    /// without one.
    std::map<FaceKey, std::shared_ptr<qor::TriangleObject>> definitions_;
    /// The body groups of the visits of a repeated component, by the appearance it inherits.
    std::map<std::tuple<size_t, std::string, AppearanceKey>,
             std::vector<std::shared_ptr<qor::QorGroup>>>
        visits_;
};
