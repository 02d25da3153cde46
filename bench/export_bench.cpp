// The whole export of a synthetic design of about a million triangles on 1, 2, 4 and all formatting
// threads, each as a multiple of the floor measured in the same run (writing as many bytes with
// one fwrite), with where its time goes: the conversion, the formatting, the ordering and writing
// of the text, and the final flush and rename. Prints the extra peak memory of an export of that
// design and of one of about five million triangles next to the size of the mesh data the host
// holds. Asserts nothing.

#include "addin/ExportCommand.h"
#include "convert/FusionExporter.h"
#include "machine.h"
#include "platform/environment.h"
#include "sceneapi/value_codes.h"
#include "sceneapi/value_encoding.h"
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

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fs = std::filesystem;
using adsk::core::Ptr;
using nimbrel_bench::build_design;
using nimbrel_bench::load_average;
using nimbrel_bench::seconds_of;
using nimbrel_bench::Totals;
using nimbrel_bench::write_floor;

namespace {

// Fastest of this many exports per thread count, so that a moment of load elsewhere on the
// machine does not count.
constexpr int runs = 5;

/// Seconds of one export's steps, told apart by the messages of its progress dialog.
struct Steps {
    double conversion = 0; ///< reading the design from the host into the scene's nodes
    double output = 0;     ///< reading each mesh's arrays, formatting them and handing the text on
    double saving = 0;     ///< the last flush, closing the file and putting it in place
    double whole() const { return conversion + output + saving; }
};

using Clock = std::chrono::steady_clock;

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

Steps timed_export(adsk::sim::InstalledApplication& application, FusionExporter& context,
                   const Ptr<adsk::sim::SimDocument>& document, const std::string& path) {
    application->user_interface_->file_dialog_answers.push_back(path);
    const Clock::time_point start = Clock::now();
    export_scene(context, document);
    const Clock::time_point end = Clock::now();
    const auto& dialog = *application->user_interface_->progress_dialogs.back();
    Clock::time_point writing = end, saving = end;
    for (size_t i = dialog.messages.size(); i-- > 0;) {
        if (dialog.messages[i].rfind("Writing", 0) == 0) {
            writing = dialog.message_times[i];
        }
        if (dialog.messages[i] == "Saving the file") {
            saving = dialog.message_times[i];
        }
    }
    return {seconds_between(start, writing), seconds_between(writing, saving),
            seconds_between(saving, end)};
}

/// The leading spaces of the export's array lines, read from the file.
std::string array_indentation(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.find("\"vertices\" [") != std::string::npos) {
            return std::string(line.find_first_not_of(' '), ' ');
        }
    }
    return {};
}

/// Formats every mesh array of the design as the export writes it, into memory, on this thread
/// alone: what the export's formatting costs with no file, batches or other threads around it.
double formatting_alone(const adsk::sim::SimDocument& document, float length_scale,
                        const std::string& indentation) {
    struct Array {
        const qor::value_code::description* code;
        std::vector<char> elements;
        uint32_t count;
    };
    std::vector<Array> arrays;
    size_t most_room = 0;
    auto add = [&](int type, const void* values, size_t bytes, size_t components) {
        const auto* code = qor::value_code::describe(type);
        const auto* begin = static_cast<const char*>(values);
        const auto count = static_cast<uint32_t>(bytes / (4 * components));
        arrays.push_back({code, std::vector<char>(begin, begin + bytes), count});
        most_room = std::max(most_room, count * (qor::value_encoding::max_element_length(*code) +
                                                 indentation.size()));
    };
    const auto& design = dynamic_cast<const adsk::sim::SimDesign&>(*document.products_->items[0]);
    for (const auto& component : design.components) {
        for (const auto& body : component->bodies_->items) {
            for (const auto& face : body->faces_->items) {
                for (const auto& mesh : face->mesh_manager_->display_meshes_->items) {
                    std::vector<float> coordinates = mesh->coordinates;
                    for (float& c : coordinates) {
                        c *= length_scale;
                    }
                    add(qor::value_code::float3, coordinates.data(), 4 * coordinates.size(), 3);
                    add(qor::value_code::int1, mesh->indices.data(), 4 * mesh->indices.size(), 1);
                    add(qor::value_code::float1, mesh->uvs.data(), 4 * mesh->uvs.size(), 1);
                    add(qor::value_code::float3, mesh->normals.data(), 4 * mesh->normals.size(), 3);
                }
            }
        }
    }
    std::vector<char> text(most_room);
    double fastest = 1e9;
    for (int run = 0; run < runs; ++run) {
        fastest = std::min(fastest, seconds_of([&] {
                               for (const Array& array : arrays) {
                                   qor::value_encoding::format_elements(
                                       text.data(), *array.code, array.elements.data(), 0,
                                       array.count, array.count, indentation);
                               }
                           }));
    }
    return fastest;
}

// Linux reports resident memory in /proc; elsewhere the figures read as 0.
uint64_t status_kib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stoull(line.substr(std::string(field).size()));
        }
    }
    return 0;
}

void reset_peak_memory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

#if defined(__GLIBC__)
// Memory freed before and kept by the allocator would be reused by the next export unseen.
void return_freed_memory() {
    malloc_trim(0);
}
#else
void return_freed_memory() {}
#endif

/// The growth of resident memory at its peak during a first export of the document on all
/// threads, in bytes; 0 where the system does not tell.
uint64_t extra_peak_memory(adsk::sim::InstalledApplication& application, FusionExporter& context,
                           const Ptr<adsk::sim::SimDocument>& document, const std::string& path) {
    return_freed_memory();
    reset_peak_memory();
    const uint64_t resident_before = status_kib("VmRSS:");
    timed_export(application, context, document, path);
    const uint64_t peak = status_kib("VmHWM:");
    return peak > resident_before ? 1024 * (peak - resident_before) : 0;
}

void print_extra_peak_memory(uint64_t extra, const Totals& totals) {
    if (extra == 0) {
        return;
    }
    std::printf("extra peak memory (all threads), %.1fM triangles: %.1f MB = %.2f x the host's "
                "mesh data (target at most 1)\n",
                static_cast<double>(totals.triangles) / 1e6, static_cast<double>(extra) / 1e6,
                static_cast<double>(extra) / static_cast<double>(totals.mesh_bytes));
}

double share(double part, double whole) {
    return 100.0 * part / whole;
}

} // namespace

int main() {
    fs::path folder = fs::temp_directory_path() /
                      ("nimbrel-export-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    platform::set_environment_variable("NIMBREL_EXPORT_THREADS", std::to_string(cores));
    // The larger design first, in a process that has exported nothing yet; its host and context
    // are gone before the smaller design is built.
    uint64_t large_extra = 0;
    Totals large_totals;
    {
        adsk::sim::InstalledApplication application;
        large_totals = build_design(*application, 1020);
        FusionExporter context(application->user_interface_, application.application);
        const std::string path = (folder / "large-export").string();
        large_extra = extra_peak_memory(application, context, application->documents.front(), path);
        fs::remove(path);
    }

    adsk::sim::InstalledApplication application;
    Totals totals = build_design(*application);
    auto document = application->documents.front();
    FusionExporter context(application->user_interface_, application.application);

    std::vector<unsigned> thread_counts = {1, 2, 4, cores};
    std::sort(thread_counts.begin(), thread_counts.end());
    thread_counts.erase(std::unique(thread_counts.begin(), thread_counts.end()),
                        thread_counts.end());

    // Each export goes to a new file, as the floor's fwrite does: replacing a file would add the
    // system's release of the old one's pages to the rename.
    int exports = 0;
    auto next_path = [&] { return (folder / ("export-" + std::to_string(exports++))).string(); };

    const std::string sample_path = next_path();
    const uint64_t extra = extra_peak_memory(application, context, document, sample_path);
    const uintmax_t file_bytes = fs::file_size(sample_path);

    std::vector<Steps> fastest(thread_counts.size());
    for (size_t t = 0; t < thread_counts.size(); ++t) {
        platform::set_environment_variable("NIMBREL_EXPORT_THREADS",
                                           std::to_string(thread_counts[t]));
        fastest[t].conversion = 1e9;
        for (int run = 0; run < runs; ++run) {
            const std::string path = next_path();
            const Steps steps = timed_export(application, context, document, path);
            if (steps.whole() < fastest[t].whole()) {
                fastest[t] = steps;
            }
            fs::remove(path);
        }
    }
    const double formatting =
        formatting_alone(*document, context.length_scale, array_indentation(sample_path));
    fs::remove(sample_path);
    const double floor = write_floor(folder, file_bytes);
    fs::remove_all(folder);

    const double megabytes = static_cast<double>(file_bytes) / 1e6;
    std::printf("design: %llu triangles, %.1f MB of mesh data in the host; export: %.1f MB\n",
                static_cast<unsigned long long>(totals.triangles),
                static_cast<double>(totals.mesh_bytes) / 1e6, megabytes);
    std::printf("machine: %u cores, load average %s while measuring\n", cores,
                load_average().c_str());
    std::printf("write floor: %.4f s (one fwrite of the export's bytes to a new file, fastest of "
                "five)\n",
                floor);
    std::printf("formatting alone: %.4f s on one thread = %.1f x the floor (every mesh array "
                "into memory, no file)\n",
                formatting, formatting / floor);
    std::printf("\nexport, fastest of %d (targets: one thread <= 6 x the floor, all cores <= 4):\n",
                runs);
    std::printf("threads  seconds  x floor   conversion  formatting  ordering+writing  "
                "flush+rename\n");
    for (size_t t = 0; t < thread_counts.size(); ++t) {
        const Steps& steps = fastest[t];
        const double whole = steps.whole();
        // Formatting spread evenly over the threads; the rest of the output step is the ordering
        // of batches and the writes to the file, with whatever waits they cause.
        const double formatted = std::min(steps.output, formatting / thread_counts[t]);
        std::printf("%7u  %7.3f  %7.1f   %9.0f%%  %9.0f%%  %15.0f%%  %11.0f%%\n", thread_counts[t],
                    whole, whole / floor, share(steps.conversion, whole), share(formatted, whole),
                    share(steps.output - formatted, whole), share(steps.saving, whole));
    }
    std::printf("\n");
    print_extra_peak_memory(extra, totals);
    print_extra_peak_memory(large_extra, large_totals);
    std::printf(
        "\nwhat is left: on one thread the formatting (%.1f x the floor with nothing around "
        "it, a few dozen instructions per number) and the write into the system's file cache, "
        "which is the floor itself. On more, the host's reads on the command's thread (the "
        "meshes' arrays between the writes), and the one writer at a time that keeps the text in "
        "order; on a loaded machine the threads wait for cores.\n",
        formatting / floor);
    return 0;
}
