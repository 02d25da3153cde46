// Small meshes shared by the node tests.
#pragma once

#include "scene/TriangleObject.h"

#include <memory>
#include <string>
#include <vector>

namespace nimbrel_test {

/// The unit triangle 0 0 0, 1 0 0, 0 1 0 with the indices 0 1 2 and nothing else.
inline std::shared_ptr<qor::TriangleObject> make_triangle(const std::string& name = "t") {
    static const std::vector<float> vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    static const std::vector<int32_t> triangles = {0, 1, 2};
    auto mesh = std::make_shared<qor::TriangleObject>(name);
    mesh->set_vertices(vertices.data(), vertices.size());
    mesh->set_triangles(triangles.data(), triangles.size());
    return mesh;
}

/// The calls of a `Diffuse` material block whose shader is the scene's `shader`-th anonymous one.
inline std::string diffuse_calls(const std::string& name = "default", int shader = 1) {
    return "begin_material(\"" + name +
           "\", true)\n"
           "begin_shader(null, \"qor_diffuse\")\n"
           "attribute(\"diffuse\", 1, 0.75 0.5 0.5)\n"
           "current_shader()\n"
           "end_shader()\n"
           "assign_shader(0, <shader " +
           std::to_string(shader) +
           ">)\n"
           "flags(4096)\n"
           "end_material()\n";
}

/// The calls of `make_triangle` emitted with the given material calls.
inline std::string triangle_calls(const std::string& name, const std::string& material_calls) {
    return "begin_object(\"" + name +
           "\", true)\n"
           "begin_geometry(\"triangles\")\n"
           "attribute(\"vertices\", 0x8001, [0 0 0, 1 0 0, 0 1 0])\n"
           "attribute(\"triangles\", 0x8006, [0, 1, 2])\n"
           "end_geometry()\n" +
           material_calls + "end_object()\n";
}

} // namespace nimbrel_test
