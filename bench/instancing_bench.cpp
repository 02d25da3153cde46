// Repeated parts defined once against the export written in full, on 1,000 placements of 10 parts
// (about a million triangles placed). Prints file sizes and export times side by side, and the
// instanced file against its floor: the 10 parts placed once plus the groups of the placements,
// without and with the objects that place each face. Asserts nothing.

#include "SizedDesign.h"
#include "addin/ExportCommand.h"
#include "convert/FusionExporter.h"
#include "machine.h"
#include "sim/DesignFile.h"
#include "sim/SimApplication.h"
#include "write_floor.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using nimbrel_bench::load_average;
using nimbrel_bench::seconds_of;

namespace {

// The figures of one export variant. export_of fills one for each of four designs or option sets,
// and main sets them against each other: full against instanced, and instanced against the sum of
// two smaller exports that serve as its floor.
struct Measured {
    uint64_t bytes = 0;
    double seconds = 1e9; ///< fastest of three
    /// What comes before the document's group: the header, options and definitions.
    uint64_t bytes_before_tree = 0;
};

/// Exports the design of `model` three times with `options`.
Measured export_of(const examplegen::Design& model, const ExportOptions& options,
                   const fs::path& path) {
    // The model passes through its text form into a fresh application, so no variant sees
    // documents or exporter state left by another. Generating and loading happen before the clock
    // starts and do not count.
    std::ostringstream text;
    examplegen::write_design(text, model);
    adsk::sim::InstalledApplication application;
    adsk::sim::load_design_text(*application, text.str(), "bench design");
    FusionExporter context(application->user_interface_, application.application);
    Measured measured;
    for (int run = 0; run < 3; ++run) {
        // Each export takes one answer from the file dialog, so one is queued per run. All runs
        // name the same path, and the size and text read after the loop are those of the last run.
        application->user_interface_->file_dialog_answers.push_back(path.string());
        measured.seconds = std::min(
            measured.seconds,
            seconds_of([&] { export_scene(context, application->active_document_, options); }));
    }
    measured.bytes = fs::file_size(path);
    std::ifstream file(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(file), {}};
    // The tree starts at the first line with group in column zero; indented groups do not match
    // because the newline must come directly before the word. Adding 1 counts that newline as part
    // of the header. If nothing matches, npos + 1 wraps to 0 and the whole file counts as tree.
    measured.bytes_before_tree = written.find("\ngroup \"") + 1;
    return measured;
}

} // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() /
                            ("nimbrel-instancing-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    const fs::path path = folder / "export.nbs";

    const examplegen::DesignSize size{
        .parts = 10, .placements = 1000, .triangles = 1000000, .depth = 3};
    const examplegen::Design placed = examplegen::sized_design(size);
    examplegen::DesignSize once_size = size;
    once_size.placements = size.parts;
    // Keeps the triangles per placement equal to the large design's: 1,000,000 / 1,000 * 10 =
    // 10,000 triangles over 10 placements. Dividing first is exact for these numbers; other sizes
    // could lose a remainder.
    once_size.triangles = size.triangles / size.placements * size.parts;
    const examplegen::Design once = examplegen::sized_design(once_size);
    // The placements' groups alone: the same tree with every face left out.
    examplegen::Design groups = placed;
    for (auto& component : groups.components) {
        for (auto& body : component.bodies) {
            body.faces.clear();
        }
    }

    // The four variants share one path, so they must run one after another; export_of has read its
    // figures before the next call replaces the file.
    const Measured full = export_of(placed, {}, path);
    const Measured instanced = export_of(placed, {.define_repeated_parts_once = true}, path);
    const Measured parts_once = export_of(once, {}, path);
    const Measured tree_alone = export_of(groups, {}, path);

    // The printf format %llu needs exactly unsigned long long, which uint64_t is not on every
    // platform.
    const auto bytes = [](uint64_t count) { return static_cast<unsigned long long>(count); };
    const auto ratio = [](uint64_t a, uint64_t b) {
        return static_cast<double>(a) / static_cast<double>(b);
    };
    const uint64_t definitions = instanced.bytes_before_tree;
    // Definitions is an offset within this same file, so the subtraction cannot go below zero.
    const uint64_t placements_text = instanced.bytes - definitions;
    std::printf("%s\n", examplegen::describe(size, placed).c_str());
    std::printf("%-40s %12s %10s\n", "", "bytes", "seconds");
    std::printf("%-40s %12llu %10.3f\n", "written in full", bytes(full.bytes), full.seconds);
    std::printf("%-40s %12llu %10.3f\n", "repeated parts defined once", bytes(instanced.bytes),
                instanced.seconds);
    std::printf("%-40s %12llu\n", "  of it before the tree (definitions)", bytes(definitions));
    std::printf("%-40s %12llu\n", "  of it the tree (the placements)", bytes(placements_text));
    std::printf("%-40s %12llu %10.3f\n", "the 10 parts placed once", bytes(parts_once.bytes),
                parts_once.seconds);
    std::printf("%-40s %12llu %10.3f\n", "the placements' groups, faces left out",
                bytes(tree_alone.bytes), tree_alone.seconds);
    // Speed is the full time over the instanced time: 2 s against 0.5 s prints 4.0 x faster. The
    // last factor divides by the summed times of the two smaller exports, so 1.00 means defining
    // parts once costs no more than writing both.
    std::printf(
        "\ndefined once: %.1f x smaller and %.1f x faster than in full; it takes %.2f x the "
        "time of the parts once plus the groups alone; %u cores, load average %s\n",
        ratio(full.bytes, instanced.bytes), full.seconds / instanced.seconds,
        instanced.seconds / (parts_once.seconds + tree_alone.seconds),
        std::thread::hardware_concurrency(), load_average().c_str());
    // The first floor adds two complete files, so it holds two headers. The second replaces the
    // groups' file by the instanced file's own tree, which leaves the definitions against the
    // parts written once as the only difference. The bytes per placement are the tree's excess
    // over the bare groups; the min caps the subtrahend, so a tree of 500 bytes against groups of
    // 600 gives 0 instead of wrapping around in unsigned arithmetic.
    std::printf("size against the floor (target <= 1.1):\n"
                "  %.2f x (parts once + the groups with faces left out)\n"
                "  %.2f x (parts once + the tree as written: the same groups with the appearance "
                "groups and instance objects that place each face, %.0f bytes per placement)\n",
                ratio(instanced.bytes, parts_once.bytes + tree_alone.bytes),
                ratio(instanced.bytes, parts_once.bytes + placements_text),
                static_cast<double>(placements_text - std::min(placements_text, tree_alone.bytes)) /
                    static_cast<double>(size.placements));
    fs::remove_all(folder);
    return 0;
}
