// The design-file loader and the export after it: any bytes give a clear error or a design, and a
// design that loads exports without a crash.
#include "addin/ExportCommand.h"
#include "convert/FusionExporter.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "sim/DesignFile.h"
#include "sim/SimApplication.h"

#include <cstdlib>
#include <map>

namespace {

using adsk::sim::SimComponent;

/// Component groups one export of the component makes, its placements expanded.
double expanded_groups(const SimComponent& component, std::map<const SimComponent*, double>& seen) {
    auto [it, fresh] = seen.emplace(&component, 1.0);
    if (fresh) {
        for (const auto& occurrence : component.occurrences_->items) {
            it->second += expanded_groups(*occurrence->component_, seen);
        }
    }
    return it->second;
}

/// A few hundred bytes can place a component ten times in each of ten levels; such a design is
/// valid and merely slow, so it is loaded but not exported.
bool small_enough_to_export(const adsk::sim::SimDocument& document) {
    constexpr double most_groups = 20000;
    std::map<const SimComponent*, double> seen;
    double groups = 0;
    for (const auto& product : document.products_->items) {
        if (auto* design = dynamic_cast<adsk::sim::SimDesign*>(product.get())) {
            groups += expanded_groups(*design->root_, seen);
        }
    }
    return groups <= most_groups;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    adsk::sim::InstalledApplication application;
    try {
        adsk::sim::load_design_text(*application,
                                    std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const adsk::sim::DesignFileError& error) {
        // A clear error names the source and the place in it.
        if (std::string(error.what()).rfind("fuzz: ", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    auto document = application->active_document_;
    if (!document || !small_enough_to_export(*document)) {
        return 0;
    }
    application->user_interface_->file_dialog_answers.push_back("/dev/null");
    FusionExporter context(application->user_interface_, application.application);
    export_scene(context, document);
    return 0;
}
