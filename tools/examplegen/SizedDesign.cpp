// Plates with a shallow dome, two faces each, laid out on a grid of cells; every other placement
// is turned by half a turn so that transforms carry rotations too.

#include "SizedDesign.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace examplegen {

namespace {

constexpr int appearance_count = 8;
// The plate is smaller than its grid cell by 2 cm each way, so neighbours never touch, even when
// turned by 180 degrees about their centres.
constexpr float plate_width = 8.0f, plate_depth = 6.0f; // centimetres
constexpr double cell_width = 10.0, cell_depth = 8.0;
// Limits that keep the generator's own arithmetic and a part's node indices within an int.
constexpr int max_count = 10'000'000;
constexpr int64_t max_triangles_per_part = 100'000'000;

// Holds the state shared by the recursive build: the grid, and the assemblies made so far. The
// root is at index 0 and every assembly comes before those below it. The size is held by reference
// and must outlive the layout.
struct Layout {
    const DesignSize& size;
    int columns;
    int triangles_per_part;
    std::vector<Component> assemblies;

    // Fills the grid row by row: with 32 columns, placement 100 is in column 4 of row 3, at (40,
    // 24, 0).
    std::array<double, 3> cell(int placement) const {
        return {(placement % columns) * cell_width, (placement / columns) * cell_depth, 0};
    }

    // Places the parts of placements [first, end) in a component at `level`, below sub-assemblies
    // as needed to reach the parts at the requested depth; returns the component's index.
    size_t build(int first, int end, int level, const std::string& path) {
        // An index rather than a reference, because the recursive calls push to the same vector
        // and may move its elements.
        size_t index = assemblies.size();
        assemblies.push_back({level == 0 ? "Plant" : "Cell " + path, 0, 0, {}, {}});
        // An assembly has its origin at the cell of its first placement, and everything in it is
        // placed relative to that. The offsets along a path then add up to the part's own cell,
        // which holds only because sub-assemblies are not rotated.
        const std::array<double, 3> origin = cell(first);
        int levels_below = size.depth - level;
        if (levels_below == 1) {
            for (int i = first; i < end; ++i) {
                std::array<double, 3> at = cell(i);
                // Parts are dealt out in turn, and the name must match the one that part() gives:
                // with 10 parts, placement 23 is "Part 4".
                assemblies[index].occurrences.push_back(
                    {"Part " + std::to_string(i % size.parts + 1),
                     placement(i % 2 ? 180 : 0, {at[0] - origin[0], at[1] - origin[1], 0}), "",
                     true});
            }
            return index;
        }
        // The smallest branching that still fits every placement in the levels below.
        int count = end - first, branches = 1;
        // For 1000 placements and three levels this stops at 10, as 9 cubed is only 729. The ten
        // children then hold 100 placements each and branch by 10 again, giving 10 + 100
        // sub-assemblies.
        while (std::pow(static_cast<double>(branches), levels_below) < count) {
            ++branches;
        }
        for (int b = 0; b < branches; ++b) {
            // Multiplying before dividing spreads the remainder: 10 placements in 3 branches split
            // at 3 and 6 into 3, 3 and 4. The product can exceed an int, hence the 64 bits.
            int from = first + static_cast<int>(static_cast<int64_t>(count) * b / branches);
            int to = first + static_cast<int>(static_cast<int64_t>(count) * (b + 1) / branches);
            if (from == to) {
                continue;
            }
            // The path makes each name unique, such as "Cell 2.5" for the fifth child of the
            // second.
            std::string child_path = (level == 0 ? "" : path + ".") + std::to_string(b + 1);
            size_t child = build(from, to, level + 1, child_path);
            std::array<double, 3> at = cell(from);
            assemblies[index].occurrences.push_back(
                {assemblies[child].name, placement(0, {at[0] - origin[0], at[1] - origin[1], 0}),
                 "", true});
        }
        return index;
    }
};

// A dome over the plate, 16 u(1-u) v(1-v) times height, and its normal.
struct Dome {
    // The rise at the centre: u(1-u) v(1-v) is 1/16 there, which the factor 16 cancels. Along the
    // plate's edges the rise is zero.
    float height;

    int node(Mesh& mesh, float u, float v) const {
        float x = (u - 0.5f) * plate_width, y = (v - 0.5f) * plate_depth;
        float z = 16 * height * u * (1 - u) * v * (1 - v);
        // The slopes of z along x and y. Dividing by the plate's size turns a change per unit of u
        // or v into one per centimetre, and (-dx, -dy, 1) is then perpendicular to the surface.
        float dx = 16 * height * (1 - 2 * u) * v * (1 - v) / plate_width;
        float dy = 16 * height * u * (1 - u) * (1 - 2 * v) / plate_depth;
        float length = std::sqrt(dx * dx + dy * dy + 1);
        return mesh.add_node({x, y, z}, {-dx / length, -dy / length, 1 / length}, u, v);
    }
};

// `quads` quads over v from v0 to v1: full rows of `columns`, then what is left in a last row.
Mesh dome_patch(const Dome& dome, int quads, float v0, float v1) {
    // At least 1 for any positive number of quads, so the divisions below are defined. Five quads
    // give 3 columns, one full row and a rest of 2, so two rows.
    int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(quads))));
    int full_rows = quads / columns, rest = quads % columns;
    int rows = full_rows + (rest ? 1 : 0);
    Mesh mesh;
    auto u_at = [&](int x) { return static_cast<float>(x) / columns; };
    auto v_at = [&](int y) { return v0 + (v1 - v0) * static_cast<float>(y) / rows; };
    for (int y = 0; y <= full_rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            dome.node(mesh, u_at(x), v_at(y));
        }
    }
    // Only the nodes that the short last row needs, and none when rest is 0. Five quads take 8
    // nodes above and 3 here.
    for (int x = 0; rest && x <= rest; ++x) {
        dome.node(mesh, u_at(x), v_at(rows));
    }
    for (int y = 0; y < rows; ++y) {
        int across = y < full_rows ? columns : rest;
        for (int x = 0; x < across; ++x) {
            // Node b lies one row further in v than a. The short row starts at x = 0 like the
            // others, so the same step of columns + 1 reaches its nodes.
            int a = y * (columns + 1) + x, b = a + columns + 1;
            mesh.add_triangle(a, a + 1, b + 1);
            mesh.add_triangle(a, b + 1, b);
        }
    }
    return mesh;
}

Component part(int index, int triangles) {
    Dome dome{0.2f + 0.1f * static_cast<float>(index % 5)};
    std::string look = "look-" + std::to_string(index % appearance_count + 1);
    // An offset of 3 in a cycle of 8 never comes back to the same look, so the two faces always
    // differ: index 6 gets look-7 and look-2.
    std::string other = "look-" + std::to_string((index + 3) % appearance_count + 1);
    Body body{"Plate " + std::to_string(index + 1), look, true, {}};
    int quads = triangles / 2;
    if (quads == 1) {
        body.faces.push_back({"", dome_patch(dome, 1, 0, 1)});
    } else {
        // The halves meet at v = 0.5. An odd count gives the extra quad to the second, as 5 splits
        // into 2 and 3, so the total stays exact.
        body.faces.push_back({"", dome_patch(dome, quads / 2, 0, 0.5f)});
        body.faces.push_back({other, dome_patch(dome, quads - quads / 2, 0.5f, 1)});
    }
    double area = plate_width * plate_depth;
    // The area is that of the flat plate, and the volume is a nominal figure made different for
    // each part by adding its index.
    return {"Part " + std::to_string(index + 1), area, area * 0.3 + index, {std::move(body)}, {}};
}

void check(bool holds, const char* reason) {
    if (!holds) {
        throw std::invalid_argument(reason);
    }
}

} // namespace

Design sized_design(const DesignSize& size) {
    check(size.parts >= 1 && size.parts <= max_count,
          "--parts must be a whole number from 1 to 10000000");
    // Together with the check before it, this makes placements at least 1, which the division
    // below needs.
    check(size.placements >= size.parts && size.placements <= max_count,
          "--placements must be at least --parts and at most 10000000");
    check(size.depth >= 1 && size.depth <= 1000, "--depth must be a whole number from 1 to 1000");
    check(size.triangles >= 2 * static_cast<int64_t>(size.placements),
          "--triangles must be at least two for each placement");
    // The even number nearest each placement's share; at least two, as checked.
    int64_t per_part = (size.triangles + size.placements) / (2 * size.placements) * 2;
    check(per_part <= max_triangles_per_part,
          "--triangles must be at most 100000000 for each placement");

    Layout layout{size,
                  static_cast<int>(std::ceil(std::sqrt(size.placements))),
                  static_cast<int>(per_part),
                  {}};
    layout.build(0, size.placements, 0, "");

    Design design;
    for (int i = 0; i < appearance_count; ++i) {
        // The keys must match the names that part() builds. The colour formulas stay within 0 to
        // 255 for eight looks; a ninth would have a blue of 260.
        design.appearances.push_back({"look-" + std::to_string(i + 1),
                                      "Look " + std::to_string(i + 1),
                                      "generic_diffuse",
                                      {30 * i, 200 - 20 * i, 60 + 25 * i, 255},
                                      ""});
    }
    design.document_name = "Plant v1";
    design.units = "mm";
    // The assemblies go in first, so that the root is the first component; describe() in turn
    // relies on the parts coming last.
    design.components = std::move(layout.assemblies);
    for (int p = 0; p < size.parts; ++p) {
        design.components.push_back(part(p, layout.triangles_per_part));
    }
    return design;
}

std::string describe(const DesignSize& size, const Design& design) {
    auto counted = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // All parts have the same number of triangles, so the last component stands for each of them.
    size_t part_triangles = 0;
    for (const Face& face : design.components.back().bodies.front().faces) {
        part_triangles += face.mesh.triangles();
    }
    // What remains after the parts and the root: 121 components with 10 parts leave 110.
    size_t sub_assemblies = design.components.size() - size.parts - 1;
    return counted(size.parts, "part", "parts") + " placed " +
           counted(size.placements, "time", "times") + ", " +
           counted(size.depth, "occurrence level", "occurrence levels") + " (" +
           counted(sub_assemblies, "sub-assembly", "sub-assemblies") + "), " +
           counted(part_triangles * size.placements, "triangle", "triangles") + " placed (" +
           std::to_string(part_triangles) + " per part)";
}

} // namespace examplegen
