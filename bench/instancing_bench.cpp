// Repeated parts defined once against the export written in full, on 1,000 placements of 10 parts
// (about a million triangles placed). Prints file sizes and export times side by side, and the
// instanced file against its floor: the 10 parts placed once plus the groups of the placements.
// Asserts nothing.

#include "SizedDesign.h"
#include "addin/ExportCommand.h"
#include "convert/FusionExporter.h"
#include "sim/DesignFile.h"
#include "sim/SimApplication.h"
#include "write_floor.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using nimbrel_bench::seconds_of;

namespace {

struct Measured {
    uint64_t bytes = 0;
    double seconds = 1e9; ///< fastest of three
};

/// Exports the design of `model` three times with `options`.
Measured export_of(const examplegen::Design& model, const ExportOptions& options,
                   const fs::path& path) {
    std::ostringstream text;
    examplegen::write_design(text, model);
    adsk::sim::InstalledApplication application;
    adsk::sim::load_design_text(*application, text.str(), "bench design");
    FusionExporter context(application->user_interface_, application.application);
    Measured measured;
    for (int run = 0; run < 3; ++run) {
        application->user_interface_->file_dialog_answers.push_back(path.string());
        measured.seconds = std::min(
            measured.seconds,
            seconds_of([&] { export_scene(context, application->active_document_, options); }));
    }
    measured.bytes = fs::file_size(path);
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
    once_size.triangles = size.triangles / size.placements * size.parts;
    const examplegen::Design once = examplegen::sized_design(once_size);
    // The placements' groups alone: the same tree with every face left out.
    examplegen::Design groups = placed;
    for (auto& component : groups.components) {
        for (auto& body : component.bodies) {
            body.faces.clear();
        }
    }

    const Measured full = export_of(placed, {}, path);
    const Measured instanced = export_of(placed, {.define_repeated_parts_once = true}, path);
    const Measured parts_once = export_of(once, {}, path);
    const Measured tree_alone = export_of(groups, {}, path);

    std::printf("%s\n", examplegen::describe(size, placed).c_str());
    std::printf("%-28s %12s %10s\n", "", "bytes", "seconds");
    std::printf("%-28s %12llu %10.3f\n", "written in full",
                static_cast<unsigned long long>(full.bytes), full.seconds);
    std::printf("%-28s %12llu %10.3f\n", "repeated parts defined once",
                static_cast<unsigned long long>(instanced.bytes), instanced.seconds);
    std::printf("%-28s %12llu %10.3f\n", "the 10 parts placed once",
                static_cast<unsigned long long>(parts_once.bytes), parts_once.seconds);
    std::printf("%-28s %12llu %10.3f\n", "the placements' groups alone",
                static_cast<unsigned long long>(tree_alone.bytes), tree_alone.seconds);
    const double floor = static_cast<double>(parts_once.bytes + tree_alone.bytes);
    std::printf(
        "defined once = %.2f x (parts once + groups) in size (target <= 1.1); %.1f x smaller "
        "and %.1f x faster than in full; %u cores\n",
        static_cast<double>(instanced.bytes) / floor,
        static_cast<double>(full.bytes) / static_cast<double>(instanced.bytes),
        full.seconds / instanced.seconds, std::thread::hardware_concurrency());
    fs::remove_all(folder);
    return 0;
}
