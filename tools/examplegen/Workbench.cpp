// The example workbench: a small assembly in millimetres with a part placed several times, a
// sub-assembly, plain and textured appearances, face appearances, a hidden body and a hidden
// occurrence. Meshes are made here so that the committed example is reproducible.

#include "Workbench.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace examplegen {

namespace {

// cos and sin of the i-th of n steps round the circle, with exact zeros at the quarter turns.
std::array<float, 2> on_circle(int i, int n) {
    // The leading double keeps the whole product in floating point, so i / n is never an integer
    // division.
    double a = 2 * std::numbers::pi * i / n;
    // At a quarter turn cos comes out near 6e-17 rather than 0. Clearing such remainders also
    // makes the last step of a full circle land exactly on the first.
    auto clean = [](double v) { return static_cast<float>(std::fabs(v) < 1e-12 ? 0.0 : v); };
    return {clean(std::cos(a)), clean(std::sin(a))};
}

// One face per side, outward normals, counter-clockwise seen from outside.
std::vector<Face> box_faces(std::array<float, 3> lo, std::array<float, 3> hi) {
    // Faces come out in the order -x, +x, -y, +y, -z, +z, so a face's index is 2 * axis + side.
    // workbench() picks faces by that index.
    std::vector<Face> faces;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            // Taken cyclically, u cross v points along +axis. Swapping them for the low side turns
            // the winding round, so that it agrees with the normal pointing the other way.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            if (side == 0) {
                std::swap(u, v);
            }
            std::array<float, 3> normal{0, 0, 0};
            normal[axis] = side ? 1.0f : -1.0f;
            Face face;
            // Each face has four nodes of its own, because the normals differ between the faces
            // that meet at a corner.
            int corner[4];
            const float du[4] = {0, 1, 1, 0}, dv[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k) {
                std::array<float, 3> at;
                // axis, u and v are always 0, 1 and 2 in some order, so these three assignments
                // fill every coordinate.
                at[axis] = side ? hi[axis] : lo[axis];
                at[u] = du[k] ? hi[u] : lo[u];
                at[v] = dv[k] ? hi[v] : lo[v];
                corner[k] = face.mesh.add_node(at, normal, du[k], dv[k]);
            }
            face.mesh.add_triangle(corner[0], corner[1], corner[2]);
            face.mesh.add_triangle(corner[0], corner[2], corner[3]);
            faces.push_back(std::move(face));
        }
    }
    return faces;
}

// Along z from z0 to z1: the side, then the bottom and the top cap.
std::vector<Face> cylinder_faces(float radius, float z0, float z1, int segments) {
    // All three faces exist from the start, so the references taken into the vector stay valid.
    std::vector<Face> faces(3);
    Mesh& side = faces[0].mesh;
    // One step more than there are segments: the seam's nodes are stored twice, at the same place
    // but with u = 0 and u = 1, so that the texture does not run backwards across the last
    // segment.
    for (int i = 0; i <= segments; ++i) {
        auto [x, y] = on_circle(i, segments);
        float u = static_cast<float>(i) / segments;
        side.add_node({radius * x, radius * y, z0}, {x, y, 0}, u, 0);
        side.add_node({radius * x, radius * y, z1}, {x, y, 0}, u, 1);
        if (i > 0) {
            // Each step adds a bottom node and then a top one, so step i has nodes 2i and 2i + 1,
            // and the step before it has b - 2 and b - 1. Sixteen segments give 34 nodes and 32
            // triangles.
            int b = 2 * i;
            side.add_triangle(b - 2, b, b + 1);
            side.add_triangle(b - 2, b + 1, b - 1);
        }
    }
    for (int cap = 0; cap < 2; ++cap) {
        Mesh& mesh = faces[1 + cap].mesh;
        float z = cap ? z1 : z0, nz = cap ? 1.0f : -1.0f;
        // The caps do not share the side's rim nodes, as their normals point along z. The centre
        // is node 0 and the rim starts at 1.
        int centre = mesh.add_node({0, 0, z}, {0, 0, nz}, 0.5f, 0.5f);
        for (int i = 0; i < segments; ++i) {
            auto [x, y] = on_circle(i, segments);
            // Maps the disc to the circle that just fits the unit square of the texture.
            mesh.add_node({radius * x, radius * y, z}, {0, 0, nz}, 0.5f + x / 2, 0.5f + y / 2);
        }
        for (int i = 0; i < segments; ++i) {
            // The rim closes by wrapping round: with 16 segments the last triangle joins nodes 16
            // and 1.
            int a = 1 + i, b = 1 + (i + 1) % segments;
            if (cap) {
                mesh.add_triangle(centre, a, b);
            } else {
                // Seen from below, the rim runs the other way round, so the bottom cap swaps its
                // two rim nodes to face outward.
                mesh.add_triangle(centre, b, a);
            }
        }
    }
    return faces;
}

// Builds rows of nodes from the top pole down to the bottom one, each with a repeated seam node.
// Fewer than two rings give no triangles.
std::vector<Face> sphere_faces(float radius, std::array<float, 3> centre, int rings, int segments) {
    std::vector<Face> faces(1);
    Mesh& mesh = faces[0].mesh;
    for (int r = 0; r <= rings; ++r) {
        // Half turns of the circle give the polar angle; the poles and the equator come out exact.
        auto [height, ring] = on_circle(r, 2 * rings);
        for (int i = 0; i <= segments; ++i) {
            auto [x, y] = on_circle(i, segments);
            // A point on the unit sphere, so it serves both as the normal and, scaled by the
            // radius, as the offset from the centre.
            std::array<float, 3> n{ring * x, ring * y, height};
            mesh.add_node(
                {centre[0] + radius * n[0], centre[1] + radius * n[1], centre[2] + radius * n[2]},
                n, static_cast<float>(i) / segments, 1.0f - static_cast<float>(r) / rings);
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int i = 0; i < segments; ++i) {
            int a = r * (segments + 1) + i, b = a + segments + 1;
            // In the first row a and a + 1 are both the pole, and in the last row b and b + 1 are,
            // so one triangle of each quad would have no area and is left out. Eight rings of 12
            // segments give 168 triangles.
            if (r > 0) {
                mesh.add_triangle(a, b, a + 1);
            }
            if (r < rings - 1) {
                mesh.add_triangle(a + 1, b, b + 1);
            }
        }
    }
    return faces;
}

} // namespace

// Parts are tied together by text alone: an occurrence's component must be the name of one listed
// at the end, and appearances must be keys from the list there.
Design workbench() {
    // Lengths in host centimetres; the design's unit is the millimetre.
    const float top_z = 72.0f;
    Component bench{"Workbench", 16056, 28800, {}, {}};
    Body top{"Top", "oak", true, box_faces({-60, -30, top_z}, {60, 30, top_z + 4})};
    // Index 5 is 2 * 2 + 1, the high side of z. The change has to come before the body is moved
    // into the bench.
    top.faces[5].appearance = "linoleum"; // the working surface (+z)
    bench.bodies.push_back(std::move(top));
    bench.bodies.push_back({"Marking jig", "steel", false, box_faces({-10, -5, 76}, {10, 5, 77})});
    const std::array<std::array<double, 2>, 4> corners{
        {{-55, -25}, {55, -25}, {55, 25}, {-55, 25}}};
    for (size_t i = 0; i < corners.size(); ++i) {
        // One leg component serves all four corners, turned a further 90 degrees at each, so that
        // the transforms include rotations.
        bench.occurrences.push_back(
            {"Leg", placement(90.0 * static_cast<double>(i), {corners[i][0], corners[i][1], 0}), "",
             true});
    }
    bench.occurrences.push_back({"Drawer", placement(0, {0, -27, 60}), "", true});
    bench.occurrences.push_back({"Shelf", placement(0, {0, 0, 15}), "", false});

    Component leg{"Leg", 1257, 1374, {}, {}};
    // The tube ends at top_z, where the underside of the top begins, so both follow that one
    // constant.
    Body tube{"Leg tube", "steel", true, cylinder_faces(2.5f, 0, top_z, 16)};
    tube.faces[1].appearance = "rubber"; // the foot pad
    leg.bodies.push_back(std::move(tube));

    Component drawer{"Drawer", 5400, 2100, {}, {}};
    Body box{"Drawer box", "birch", true, box_faces({-25, -2, 0}, {25, 40, 10})};
    // Index 2 is 2 * 1 + 0, the low side of y.
    box.faces[2].appearance = "red paint"; // the front (-y)
    drawer.bodies.push_back(std::move(box));
    drawer.occurrences.push_back(
        {"Knob", placement(-90, {-12, -2, 5}, true), "black plastic", true});
    drawer.occurrences.push_back(
        {"Knob", placement(-90, {12, -2, 5}, true), "black plastic", true});

    Component knob{"Knob", 28, 8, {}, {}};
    // The body names no appearance; each occurrence of the knob in the drawer gives one instead.
    knob.bodies.push_back({"Knob", "", true, sphere_faces(1.5f, {0, 0, 1.5f}, 8, 12)});

    Component shelf{"Shelf", 6400, 3200, {}, {}};
    shelf.bodies.push_back({"Shelf board", "birch", true, box_faces({-50, -25, 0}, {50, 25, 2})});
    // The bench must stay first among the components, because write_design takes the first as the
    // root. The order of the others is free, since they are found by name.
    return {{{"oak",
              "Oak - Natural",
              "generic_diffuse",
              {186, 140, 90, 255},
              "textures/oak_planks.png"},
             {"linoleum", "Linoleum - Green", "generic_diffuse", {60, 110, 70, 255}, ""},
             {"steel", "Steel - Satin", "metal_color", {160, 165, 170, 255}, ""},
             {"rubber", "Rubber - Black", "generic_diffuse", {25, 25, 25, 255}, ""},
             {"birch", "Birch - Light", "generic_diffuse", {222, 198, 160, 255}, ""},
             {"red paint", "Paint - Enamel Red", "opaque_albedo", {200, 30, 30, 255}, ""},
             {"black plastic", "Plastic - Black", "opaque_albedo", {15, 15, 15, 255}, ""}},
            "Workbench v3",
            "mm",
            {bench, leg, drawer, knob, shelf}};
}

} // namespace examplegen
