// One body of a component as scene nodes: a body group holding one group per appearance, each
// holding the mesh of each face that carries that appearance.
#pragma once

#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <memory>

class FusionExporter;

namespace qor {
class QorGroup;
class TriangleObject;
} // namespace qor

/// The body group (flags 33793, or 1024 once it holds an appearance group). A hidden body gives
/// the empty group. Faces take their own appearance, else the body's, else `inherited_appearance`,
/// else their material's; faces left with none form one group ahead of all others, with the
/// material of no appearance. Each face gives its best display mesh, or, when the host has drawn
/// none, a mesh calculated at normal quality; a face that gives neither is counted in
/// context.faces_without_mesh.
/// Appearance groups (flags 65536) come in byte order of the appearance id.
std::shared_ptr<qor::QorGroup>
convert_body(FusionExporter& context, adsk::core::Ptr<adsk::fusion::BRepBody> body,
             adsk::core::Ptr<adsk::core::Appearance> inherited_appearance, bool visible);

/// An unnamed mesh node with the host's arrays, coordinates multiplied by context.length_scale;
/// normals, texture coordinates and the winding stay as the host gives them.
std::shared_ptr<qor::TriangleObject>
convert_triangle_mesh(const FusionExporter& context,
                      adsk::core::Ptr<adsk::fusion::TriangleMesh> mesh);
