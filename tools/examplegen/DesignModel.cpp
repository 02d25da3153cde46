// The design-file text of a generated design.

#include "DesignModel.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace examplegen {

// The three arrays run in parallel, one entry per node: three floats of position, three of normal,
// two of texture coordinates. Nodes are to be added through here so that the arrays stay in step.
int Mesh::add_node(std::array<float, 3> at, std::array<float, 3> normal, float u, float v) {
    coordinates.insert(coordinates.end(), at.begin(), at.end());
    normals.insert(normals.end(), normal.begin(), normal.end());
    uvs.insert(uvs.end(), {u, v});
    // The index of the node just added, which callers pass to add_triangle: with 12 floats stored
    // there are four nodes, so the result is 3.
    return static_cast<int>(coordinates.size() / 3 - 1);
}

// Takes indices that add_node returned for this same mesh. They are stored unchecked, and their
// order sets the winding.
void Mesh::add_triangle(int a, int b, int c) {
    indices.insert(indices.end(), {a, b, c});
}

Matrix placement(double degrees, std::array<double, 3> t, bool about_x) {
    double r = degrees * std::numbers::pi / 180.0;
    // Exact zeros and ones for the quarter turns keep the file readable.
    double c = std::round(std::cos(r) * 1e12) / 1e12, s = std::round(std::sin(r) * 1e12) / 1e12;
    // The columns of the upper 3x3 part are the turned axes. For 90 degrees about z, c is 0 and s
    // is 1, so the x axis lands on (0, 1, 0).
    if (about_x) {
        return {1, 0, 0, t[0], 0, c, -s, t[1], 0, s, c, t[2], 0, 0, 0, 1};
    }
    return {c, -s, 0, t[0], s, c, 0, t[1], 0, 0, 1, t[2], 0, 0, 0, 1};
}

namespace {

// Without a precision argument, to_chars gives the shortest text that reads back as the same
// value, whatever the locale. The longest double takes 24 characters, so 32 are enough.
template <class T> std::string number(T value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// An empty vector gives "[]", and the comma goes before every element but the first.
template <class T> std::string list(const std::vector<T>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) {
            out += ",";
        }
        out += number(values[i]);
    }
    return out + "]";
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Writes appearance and visible only where they differ from the defaults, empty and true. It ends
// without a comma or newline, which the caller adds because it knows whether another body follows.
void write_body(std::ostream& out, const Body& body, const std::string& indent) {
    out << indent << "{\"name\": " << quoted(body.name);
    if (!body.appearance.empty()) {
        out << ", \"appearance\": " << quoted(body.appearance);
    }
    if (!body.visible) {
        out << ", \"visible\": false";
    }
    out << ", \"faces\": [\n";
    for (size_t i = 0; i < body.faces.size(); ++i) {
        const Face& face = body.faces[i];
        out << indent << "  {";
        // Here the optional member comes first, so it brings its own trailing comma; "meshes"
        // always follows it.
        if (!face.appearance.empty()) {
            out << "\"appearance\": " << quoted(face.appearance) << ", ";
        }
        const Mesh& m = face.mesh;
        out << "\"meshes\": [{\n"
            << indent << "    \"coordinates\": " << list(m.coordinates) << ",\n"
            << indent << "    \"normals\": " << list(m.normals) << ",\n"
            << indent << "    \"uvs\": " << list(m.uvs) << ",\n"
            << indent << "    \"indices\": " << list(m.indices) << "}]}"
            << (i + 1 < body.faces.size() ? ",\n" : "\n");
    }
    out << indent << "]}";
}

void write_component(std::ostream& out, const Component& component, bool last) {
    out << "          " << quoted(component.name) << ": {\n"
        << "            \"measures\": [" << number(component.area) << ", "
        << number(component.volume) << "]";
    // Both optional blocks open with a comma. That works in any combination because "measures" is
    // always written before them.
    if (!component.occurrences.empty()) {
        out << ",\n            \"occurrences\": [\n";
        for (size_t i = 0; i < component.occurrences.size(); ++i) {
            const Occurrence& o = component.occurrences[i];
            out << "              {\"component\": " << quoted(o.component);
            if (!o.visible) {
                out << ", \"visible\": false";
            }
            if (!o.appearance.empty()) {
                out << ", \"appearance\": " << quoted(o.appearance);
            }
            out << ", \"transform\": [";
            for (int row = 0; row < 4; ++row) {
                out << (row ? ", [" : "[");
                for (int column = 0; column < 4; ++column) {
                    // Row by row: row 1, column 3 is element 7, the y translation.
                    out << (column ? ", " : "") << number(o.transform[row * 4 + column]);
                }
                out << "]";
            }
            out << "]}" << (i + 1 < component.occurrences.size() ? ",\n" : "\n");
        }
        out << "            ]";
    }
    if (!component.bodies.empty()) {
        out << ",\n            \"bodies\": [\n";
        for (size_t i = 0; i < component.bodies.size(); ++i) {
            write_body(out, component.bodies[i], "              ");
            out << (i + 1 < component.bodies.size() ? ",\n" : "\n");
        }
        out << "            ]";
    }
    // JSON allows no comma after the last member, so the caller has to say which component is
    // last.
    out << "\n          }" << (last ? "\n" : ",\n");
}

void write_appearances(std::ostream& out, const std::vector<Appearance>& appearances) {
    out << "  \"appearances\": {\n";
    for (size_t i = 0; i < appearances.size(); ++i) {
        const Appearance& a = appearances[i];
        out << "    " << quoted(a.key) << ": {\"name\": " << quoted(a.name)
            << ", \"properties\": [\n"
            << "      {\"id\": " << quoted(a.colour_id) << ", \"type\": \"color\", \"rgba\": ["
            << a.rgba[0] << ", " << a.rgba[1] << ", " << a.rgba[2] << ", " << a.rgba[3] << "]";
        if (!a.texture.empty()) {
            out << ", \"texture\": " << quoted(a.texture);
        }
        out << "},\n      {\"id\": \"surface_roughness\", \"type\": \"float\", \"value\": 0.4}\n"
            << "    ]}" << (i + 1 < appearances.size() ? ",\n" : "\n");
    }
    // The comma is unconditional because write_design always writes "documents" next.
    out << "  },\n";
}

} // namespace

// Needs at least one component, since the name of the first is written as the root. Components
// become members of one JSON object keyed by name, so their names must differ, and occurrences
// refer to them by those names.
void write_design(std::ostream& out, const Design& design) {
    out << "{\n";
    write_appearances(out, design.appearances);
    out << "  \"documents\": [\n"
        << "    {\"name\": " << quoted(design.document_name) << ", \"products\": [\n"
        << "      {\"type\": \"design\", \"units\": " << quoted(design.units)
        << ", \"root\": " << quoted(design.components.front().name) << ", \"components\": {\n";
    for (size_t i = 0; i < design.components.size(); ++i) {
        write_component(out, design.components[i], i + 1 == design.components.size());
    }
    out << "      }}\n    ]}\n  ]\n}\n";
}

} // namespace examplegen
