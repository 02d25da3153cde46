// What the generators build: a design as the design-file format describes it, written out as one
// document with one design.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace examplegen {

struct Mesh {
    std::vector<float> coordinates, normals, uvs;
    std::vector<int> indices;

    int add_node(std::array<float, 3> at, std::array<float, 3> normal, float u, float v);
    void add_triangle(int a, int b, int c);
    size_t triangles() const { return indices.size() / 3; }
};

struct Face {
    std::string appearance; // empty: the face takes its body's appearance
    Mesh mesh;
};

struct Body {
    std::string name;
    std::string appearance;
    bool visible = true;
    std::vector<Face> faces;
};

using Matrix = std::array<double, 16>; // row by row, translation in the last column, centimetres

/// Rotation by degrees about the z axis (or the x axis), then translation by t centimetres.
Matrix placement(double degrees, std::array<double, 3> t, bool about_x = false);

struct Occurrence {
    std::string component;
    Matrix transform;
    std::string appearance;
    bool visible = true;
};

struct Component {
    std::string name;
    double area = 0, volume = 0;
    std::vector<Body> bodies;
    std::vector<Occurrence> occurrences;
};

struct Appearance {
    std::string key, name;
    std::string colour_id;
    std::array<int, 4> rgba;
    std::string texture;
};

struct Design {
    std::vector<Appearance> appearances;
    std::string document_name;
    std::string units;
    std::vector<Component> components; // the first is the root
};

/// The design file's text, every number in its shortest exact form so that output is reproducible.
void write_design(std::ostream& out, const Design& design);

} // namespace examplegen
