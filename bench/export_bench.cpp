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
#include "synthetic_design.h"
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
using nimbrel_bench::build_design;
using nimbrel_bench::seconds_of;
using nimbrel_bench::Totals;
using nimbrel_bench::write_floor;

namespace {

// Writes every mesh's arrays through the object layer, as the export would, with nothing else.
void write_arrays_alone(const adsk::sim::SimDocument& document, const std::string& path) {
    qor::LightFileFactory factory(path);
    qor::qorSceneapi_oo layer(factory);
    layer.api()->set_mode(1);
    const auto& design = dynamic_cast<const adsk::sim::SimDesign&>(*document.products_->items[0]);
    for (const auto& component : design.components) {
        for (const auto& body : component->bodies_->items) {
            for (const auto& face : body->faces_->items) {
                for (const auto& mesh : face->mesh_manager_->display_meshes_->items) {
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
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoull(line.substr(std::string(field).size()));
    return 0;
}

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
    if (peak)
        std::printf("extra peak memory: %.1f MB = %.2f x the host's mesh data (target about 1)\n",
                    static_cast<double>(peak - resident_before) / 1024.0,
                    static_cast<double>(peak - resident_before) * 1024.0 /
                        static_cast<double>(totals.mesh_bytes));
    fs::remove_all(folder);
    return 0;
}
