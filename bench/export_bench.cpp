// The whole export of a synthetic design of about a million triangles, against formatting and
// writing the same arrays alone and against the floor: writing as many bytes with one fwrite.
// Prints throughput, the time ratios and the export's extra peak memory next to the size of the
// mesh data the host holds. Asserts nothing.

#include "addin/ExportCommand.h"
#include "convert/FusionExporter.h"
#include "sceneapi/LightFileFactory.h"
#include "sceneapi/ordered_output.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "sim/SimApplication.h"
#include "write_floor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using adsk::core::Ptr;
using nimbrel_bench::seconds_of;
using nimbrel_bench::write_floor;

namespace {

// With the constants below this gives 200 parts times 2 faces times 2450 triangles, or 980,000
// triangles, spread over 200 / 10 = 20 sub-assemblies.
constexpr int parts = 200;             // components with a body each
constexpr int parts_per_assembly = 10; // placed through sub-assemblies
constexpr int faces_per_body = 2;
constexpr int grid = 35; // quads per side: 2 * 35 * 35 = 2450 triangles per face

struct Totals {
    uint64_t triangles = 0;
    // Counts the four arrays of each mesh once, at 4 bytes a number, and serves as the divisor for
    // the peak memory ratio. One face adds 4 * (3888 + 3888 + 2592 + 7350) = 70,872 bytes, so the
    // whole design holds about 28.3 MB.
    uint64_t mesh_bytes = 0;
};

// Builds one gently curved sheet of 36 by 36 vertices, stored row by row, and hands its arrays to
// the face. The offset raises the sheet in z, which keeps the two faces of a body apart.
void add_grid(const Ptr<adsk::sim::SimFace>& face, float offset, Totals& totals) {
    std::vector<float> coordinates, normals, uvs;
    std::vector<int> indices;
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
            // Here a is a corner of the quad and b the vertex one row further on, since a row
            // holds grid + 1 = 36 vertices. The first quad has a = 0 and b = 36 and yields the
            // triangles 0, 1, 37 and 0, 37, 36, which share a diagonal and wind the same way.
            int a = y * (grid + 1) + x, b = a + grid + 1;
            indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    // Both totals must be taken before the add_mesh call, because the vectors are moved from there
    // and their sizes can no longer be relied on.
    totals.triangles += indices.size() / 3;
    totals.mesh_bytes += 4 * (coordinates.size() + normals.size() + uvs.size() + indices.size());
    face->add_mesh(std::move(coordinates), std::move(normals), std::move(uvs), std::move(indices));
}

Totals build_design(adsk::sim::SimApplication& application) {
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
        // True for i = 0, so the handle is set before the first part is placed in it; a null
        // handle would throw on use. Parts 0 to 9 go into Cell 0, parts 10 to 19 into Cell 1.
        if (i % parts_per_assembly == 0) {
            assembly =
                design->add_component("Cell " + std::to_string(i / parts_per_assembly), 1, 1);
            design->root_->add_occurrence(assembly)->translate(i, 0, 0);
        }
        auto part = design->add_component("Part " + std::to_string(i), 1, 1);
        auto body = part->add_body("Body " + std::to_string(i), looks[i % looks.size()]);
        // The first face gets a null appearance, the second a look three places on from the
        // body's. Part 6 has look 6 on its body and look (6 + 3) % 8 = 1 on its second face, so
        // the two always differ.
        for (int f = 0; f < faces_per_body; ++f)
            add_grid(body->add_face(f ? looks[(i + 3) % looks.size()] : nullptr),
                     static_cast<float>(f), totals);
        assembly->add_occurrence(part)->translate(0, i % parts_per_assembly, 0);
    }
    return totals;
}

// Writes every mesh's arrays through the object layer, as the export would, with nothing else.
void write_arrays_alone(const adsk::sim::SimDocument& document, const std::string& path) {
    qor::LightFileFactory factory(path);
    qor::qorSceneapi_oo layer(factory);
    layer.api()->set_mode(1);
    // The cast to a reference throws std::bad_cast if the first product is not a design. The loops
    // below walk components rather than occurrences, so placing a part does not write its meshes
    // again.
    const auto& design = dynamic_cast<const adsk::sim::SimDesign&>(*document.products_->items[0]);
    for (const auto& component : design.components) {
        for (const auto& body : component->bodies_->items) {
            for (const auto& face : body->faces_->items) {
                for (const auto& mesh : face->mesh_manager_->display_meshes_->items) {
                    // Scaled in a copy, so the host's mesh stays unchanged for the later runs and
                    // for the export. The factor 10 turns host centimetres into millimetres, and
                    // the time for copying and scaling counts towards the reference.
                    std::vector<float> coordinates = mesh->coordinates;
                    for (float& c : coordinates)
                        c *= 10.0f;
                    layer.api()->begin_object(body->name_.c_str(), true);
                    layer.api()->begin_geometry("triangles");
                    layer.set_vector3f_array("vertices", coordinates);
                    layer.set_int_array("triangles", mesh->indices);
                    layer.set_float_array("uv_tex", mesh->uvs);
                    layer.set_vector3f_array("normals", mesh->normals);
                    layer.api()->end_geometry();
                    layer.api()->end_object();
                }
            }
        }
    }
    factory.close();
}

// Linux reports resident memory in /proc; elsewhere the figures read as 0.
uint64_t status_kib(const char* field) {
    // Finds the line that starts with the field name and parses what follows. The field must
    // include its colon: after "VmRSS:" std::stoull skips the blanks and stops before the unit,
    // whereas a leading colon would make it throw.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoull(line.substr(std::string(field).size()));
    return 0;
}

// Writing 5 to clear_refs makes Linux lower the peak, VmHWM, to the current resident size, so that
// building the design and the reference runs do not count. Where the file cannot be opened, the
// write does nothing.
void reset_peak_memory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main() {
    fs::path folder = fs::temp_directory_path() /
                      ("nimbrel-export-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    const std::string reference_path = (folder / "arrays.nbs").string();
    const std::string export_path = (folder / "export.nbs").string();

    adsk::sim::InstalledApplication application;
    Totals totals = build_design(*application);
    auto document = application->documents.front();

    // Fastest of three runs each, so that a moment of load elsewhere on the machine does not count;
    // the memory is that of the first export.
    constexpr int runs = 3;
    double reference = 1e9;
    for (int run = 0; run < runs; ++run)
        reference =
            std::min(reference, seconds_of([&] { write_arrays_alone(*document, reference_path); }));

    FusionExporter context(application->user_interface_, application.application);
    double exported = 1e9;
    uint64_t resident_before = 0;
    uint64_t peak = 0;
    for (int run = 0; run < runs; ++run) {
        // Queues one answer for each export, before the call that needs it, so no run waits for a
        // user to pick a file.
        application->user_interface_->file_dialog_answers.push_back(export_path);
        if (run == 0) {
            reset_peak_memory();
            resident_before = status_kib("VmRSS:");
        }
        exported = std::min(exported, seconds_of([&] { export_scene(context, document); }));
        if (run == 0)
            peak = status_kib("VmHWM:");
    }

    const double megabytes = static_cast<double>(fs::file_size(export_path)) / 1e6;
    // Each output gets a floor of its own size, since the two files need not be equally long. Both
    // sizes are read before the folder is removed.
    const double floor = write_floor(folder, fs::file_size(export_path));
    const double reference_floor = write_floor(folder, fs::file_size(reference_path));
    std::printf("design: %llu triangles, %.1f MB of mesh data in the host\n",
                static_cast<unsigned long long>(totals.triangles),
                static_cast<double>(totals.mesh_bytes) / 1e6);
    std::printf("export (fastest of three): %.3f s, %.0f triangles/s, %.1f MB at %.1f MB/s\n",
                exported, static_cast<double>(totals.triangles) / exported, megabytes,
                megabytes / exported);
    std::printf("arrays alone: %.3f s (%.1f MB); export / arrays alone = %.2f (target <= 1.3)\n",
                reference, static_cast<double>(fs::file_size(reference_path)) / 1e6,
                exported / reference);
    std::printf("write floor: %.4f s (one fwrite of the export's bytes to a new file, fastest of "
                "five)\n",
                floor);
    std::printf("export = %.1f x the floor (target <= 8); arrays alone = %.1f x their floor; %u "
                "formatting threads, %u cores\n",
                exported / floor, reference / reference_floor, qor::export_threads(),
                std::thread::hardware_concurrency());
    // A peak of zero means that /proc gave no figure, so the line is left out. The readings are in
    // KiB, hence the factor 1024 to compare them with mesh_bytes.
    if (peak)
        std::printf("extra peak memory: %.1f MB = %.2f x the host's mesh data (target about 1)\n",
                    static_cast<double>(peak - resident_before) / 1024.0,
                    static_cast<double>(peak - resident_before) * 1024.0 /
                        static_cast<double>(totals.mesh_bytes));
    fs::remove_all(folder);
    return 0;
}
