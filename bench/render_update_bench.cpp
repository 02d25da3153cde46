// The render command's conversion and output on the benchmarks' million-triangle design: a first
// click, which sends every body, against a second click of the unchanged design, which must send
// only groups and read no mesh. The stream goes to a file as the live library writes it (binary
// arrays); connecting and the renderer are left out. Prints both times and their ratio; asserts
// nothing.

#include "convert/FusionExporter.h"
#include "machine.h"
#include "scene/QorGroup.h"
#include "sceneapi/LightFactory.h"
#include "sceneapi/qorScene_api_file.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "synthetic_design.h"
#include "write_floor.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

/// A scene API over a file, with binary arrays, as the live library streams to a renderer.
class StreamFactory final : public qor::LightFactory {
public:
    explicit StreamFactory(const fs::path& path)
        : file_(std::fopen(path.string().c_str(), "wb")),
          api_(std::make_unique<qor::qorScene_api_file>(file_, true)) {}
    ~StreamFactory() override { close(); }
    qor::qorScene_api* api() override { return api_.get(); }
    void write_header(qor::qorSceneapi_oo&) override {}
    void close() override {
        api_.reset();
        if (file_) {
            std::fclose(file_);
        }
        file_ = nullptr;
    }

private:
    std::FILE* file_;
    std::unique_ptr<qor::qorScene_api_file> api_;
};

} // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() /
                            ("nimbrel-render-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);

    adsk::sim::InstalledApplication application;
    const nimbrel_bench::Totals totals = nimbrel_bench::build_design(*application);
    auto document = application->documents.front();
    FusionExporter context(application->user_interface_, application.application);
    context.unit_scale = 1000.0f;
    context.length_scale = 10.0f;
    const FusionExporter::ModelSetTarget target{1, "Synthetic plant"};
    const FusionExporter::TransferSettings settings{context.unit_scale, 0};

    // Each transfer to a new file, so that no click pays for truncating the last one's.
    int transfers = 0;
    fs::path stream;
    auto click = [&](bool renderer_holds_model_set) {
        stream = folder / ("transfer-" + std::to_string(++transfers) + ".nbs");
        return nimbrel_bench::seconds_of([&] {
            context.prepare_transfer(target, renderer_holds_model_set, settings);
            StreamFactory factory(stream);
            qor::qorSceneapi_oo layer(factory);
            layer.emit(*context.build_scene(document));
            factory.close();
            context.confirm_transfer(target, settings);
        });
    };
    // Fastest of three each, so that a moment of load elsewhere does not count.
    double first = 1e9, first_bytes = 0, second = 1e9, second_bytes = 0;
    for (int run = 0; run < 3; ++run) {
        first = std::min(first, click(false));
        first_bytes = double(fs::file_size(stream));
        second = std::min(second, click(true));
        second_bytes = double(fs::file_size(stream));
    }
    std::printf("design: %llu triangles, %.1f MB of mesh data in the host; %u cores, load "
                "average %s\n",
                static_cast<unsigned long long>(totals.triangles),
                static_cast<double>(totals.mesh_bytes) / 1e6, std::thread::hardware_concurrency(),
                nimbrel_bench::load_average().c_str());
    std::printf("first click (everything): %.3f s, %.1f MB\n", first, first_bytes / 1e6);
    std::printf("second click (unchanged): %.4f s, %.1f kB\n", second, second_bytes / 1e3);
    std::printf("second / first = %.2f%% of the time (target <= 2%%), %.3f%% of the bytes\n",
                100 * second / first, 100 * second_bytes / first_bytes);
    fs::remove_all(folder);
    return 0;
}
