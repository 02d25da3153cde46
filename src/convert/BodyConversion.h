// One body of a component as scene nodes: a body group holding one group per appearance, each
// holding the mesh of each face that carries that appearance.
#pragma once

#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <memory>

class FusionExporter;

namespace qor {
class Material;
class QorGroup;
class TriangleObject;
} // namespace qor

/// Where a body's conversion takes the nodes of its faces from.
class BodyNodeSource {
public:
    /// The material of the faces that show `appearance`, asked once per appearance group; null
    /// stands for faces without any appearance.
    virtual std::shared_ptr<qor::Material>
    material_of(adsk::core::Ptr<adsk::core::Appearance> appearance) = 0;
    /// A node of its own for the face's best display mesh (`face_index` counts the body's faces),
    /// or null when the face has none. Its name and material are set by the caller.
    virtual std::shared_ptr<qor::TriangleObject>
    mesh_of(size_t face_index, const adsk::core::Ptr<adsk::fusion::BRepFace>& face) = 0;

protected:
    ~BodyNodeSource() = default;
};

/// A material made for each appearance group and each face's mesh from the host: its arrays read
/// at once, or, while context.read_meshes_when_written, each time the node is written.
class FreshBodyNodes : public BodyNodeSource {
public:
    explicit FreshBodyNodes(const FusionExporter& context) : context_(context) {}
    std::shared_ptr<qor::Material>
    material_of(adsk::core::Ptr<adsk::core::Appearance> appearance) override;
    std::shared_ptr<qor::TriangleObject>
    mesh_of(size_t face_index, const adsk::core::Ptr<adsk::fusion::BRepFace>& face) override;

protected:
    const FusionExporter& context() const { return context_; }

private:
    const FusionExporter& context_;
};

/// The body group (`group_flags::new_body`, or `body_with_appearances` once it holds an
/// appearance group). A hidden body gives the empty group. Faces take their own appearance, else
/// the body's, else `inherited_appearance`, else their material's; faces left with none form one
/// group ahead of all others, with the material of no appearance. Each face gives its best display
/// mesh, or, when the host has drawn none, a mesh calculated at normal quality; a face that gives
/// neither is counted in context.faces_without_mesh.
/// Appearance groups (`group_flags::appearance`) come in byte order of the appearance id.
std::shared_ptr<qor::QorGroup>
convert_body(FusionExporter& context, adsk::core::Ptr<adsk::fusion::BRepBody> body,
             adsk::core::Ptr<adsk::core::Appearance> inherited_appearance, bool visible);

/// The same body group with the materials and meshes that `source` gives.
std::shared_ptr<qor::QorGroup>
convert_body(FusionExporter& context, adsk::core::Ptr<adsk::fusion::BRepBody> body,
             adsk::core::Ptr<adsk::core::Appearance> inherited_appearance, bool visible,
             BodyNodeSource& source);

/// The face's tightest display mesh, or, when the host has drawn none, one calculated at normal
/// quality; null when the calculation gives none.
adsk::core::Ptr<adsk::fusion::TriangleMesh>
face_mesh(const adsk::core::Ptr<adsk::fusion::BRepFace>& face);

/// An unnamed mesh node with the host's arrays, coordinates multiplied by context.length_scale;
/// normals, texture coordinates and the winding stay as the host gives them.
std::shared_ptr<qor::TriangleObject>
convert_triangle_mesh(const FusionExporter& context,
                      adsk::core::Ptr<adsk::fusion::TriangleMesh> mesh);
