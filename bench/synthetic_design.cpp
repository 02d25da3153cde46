// The benchmarks' design built in the in-memory host: parts, sub-assemblies and appearances.
#include "synthetic_design.h"

#include "sim/SimDesign.h"

#include <string>
#include <vector>

using adsk::core::Ptr;

namespace nimbrel_bench {

namespace {

constexpr int parts_per_assembly = 10; // placed through sub-assemblies
constexpr int faces_per_body = 2;
constexpr int grid = 35; // quads per side: 2 * 35 * 35 = 2450 triangles per face
// Ties these counts to the figure the header publishes: 2 * 2 * 35 * 35 = 4900. Changing the grid
// or the faces alone stops the build.
static_assert(faces_per_body * 2 * grid * grid == triangles_per_part);

void add_grid(const Ptr<adsk::sim::SimFace>& face, float offset, Totals& totals) {
    std::vector<float> coordinates, normals, uvs;
    std::vector<int> indices;
    // Both loops include the far edge, so 35 quads a side need 36 * 36 = 1296 vertices, with u and
    // v running from 0 to 1.
    for (int y = 0; y <= grid; ++y) {
        for (int x = 0; x <= grid; ++x) {
            float u = static_cast<float>(x) / grid, v = static_cast<float>(y) / grid;
            coordinates.insert(coordinates.end(), {u * 7.3f, v * 5.1f, offset + 0.37f * u * v});
            normals.insert(normals.end(), {-0.37f * v, -0.37f * u, 1.0f});
            uvs.insert(uvs.end(), {u, v});
        }
    }
    for (int y = 0; y < grid; ++y) {
        for (int x = 0; x < grid; ++x) {
            // A row holds grid + 1 = 36 vertices, so b lies directly above a. For x = 0, y = 1, a
            // is 36 and b is 72, giving triangles 36, 37, 73 and 36, 73, 72 that share the
            // diagonal.
            int a = y * (grid + 1) + x, b = a + grid + 1;
            indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    // Counted before the vectors are moved into the mesh, after which their sizes no longer hold.
    // Every element is 4 bytes, which makes 70,872 bytes per face.
    totals.triangles += indices.size() / 3;
    totals.mesh_bytes += 4 * (coordinates.size() + normals.size() + uvs.size() + indices.size());
    face->add_mesh(std::move(coordinates), std::move(normals), std::move(uvs), std::move(indices));
}

} // namespace

Totals build_design(adsk::sim::SimApplication& application, int parts) {
    Totals totals;
    auto document = application.add_document("Synthetic plant v1");
    auto design = document->add_design(adsk::fusion::MillimeterDistanceUnits, "Plant");
    std::vector<Ptr<adsk::sim::SimAppearance>> looks;
    for (int i = 0; i < 8; ++i) {
        looks.push_back(adsk::sim::make<adsk::sim::SimAppearance>("look-" + std::to_string(i),
                                                                  "Look " + std::to_string(i)));
        looks.back()->add_color("generic_diffuse", static_cast<short>(30 * i), 120, 200);
    }
    Ptr<adsk::sim::SimComponent> assembly;
    for (int i = 0; i < parts; ++i) {
        // Part 0 always opens an assembly, so the pointer is set before the first part is placed.
        // With 25 parts there are three, the last holding five.
        if (i % parts_per_assembly == 0) {
            assembly =
                design->add_component("Cell " + std::to_string(i / parts_per_assembly), 1, 1);
            design->root_->add_occurrence(assembly)->translate(i, 0, 0);
        }
        auto part = design->add_component("Part " + std::to_string(i), 1, 1);
        auto body = part->add_body("Body " + std::to_string(i), looks[i % looks.size()]);
        for (int f = 0; f < faces_per_body; ++f) {
            // The first face passes no appearance of its own; the second takes one three further
            // round the eight, so it always differs from the body's: part 6 has look 6 and its
            // second face look 1.
            add_grid(body->add_face(f ? looks[(i + 3) % looks.size()] : nullptr),
                     static_cast<float>(f), totals);
        }
        assembly->add_occurrence(part)->translate(0, i % parts_per_assembly, 0);
    }
    return totals;
}

} // namespace nimbrel_bench
