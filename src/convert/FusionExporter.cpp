// The one conversion context of the process, and what a confirmed or failed transfer leaves in it.
#include "convert/FusionExporter.h"

#include "sceneapi/qorSceneapi_oo.h"

namespace {

/// Where the process's one context lives between `instance()` and `destroy_instance()`.
std::unique_ptr<FusionExporter>& process_context() {
    static std::unique_ptr<FusionExporter> context;
    return context;
}

} // namespace

adsk::core::Ptr<adsk::core::Application> FusionExporter::held_application;
adsk::core::Ptr<adsk::core::UserInterface> FusionExporter::held_user_interface;

FusionExporter::FusionExporter(const adsk::core::Ptr<adsk::core::UserInterface>& host_interface,
                               const adsk::core::Ptr<adsk::core::Application>& host_application)
    : user_interface(host_interface), application(host_application) {}

FusionExporter::~FusionExporter() {
    confirmed_states.clear();
    current_states.clear();
    sent_states.clear();
    application = nullptr;
    user_interface = nullptr;
    object_layer.reset();
}

FusionExporter& FusionExporter::instance() {
    std::unique_ptr<FusionExporter>& context = process_context();
    if (!context) {
        context = std::make_unique<FusionExporter>(held_user_interface, held_application);
    }
    return *context;
}

void FusionExporter::destroy_instance() {
    process_context().reset();
}

void FusionExporter::prepare_transfer(const ModelSetTarget& target, bool renderer_holds_model_set,
                                      const TransferSettings& settings) {
    sent_states.clear();
    if (!renderer_holds_model_set) {
        // Renderers found without the model set have lost it; nothing said to them counts.
        std::erase_if(confirmed_states,
                      [&](const auto& entry) { return entry.first.model_set == target.model_set; });
        return;
    }
    // Bodies scaled for another unit or turned for another up axis are all wrong now.
    if (auto confirmed = confirmed_states.find(target);
        confirmed != confirmed_states.end() && confirmed->second.settings == settings) {
        sent_states = confirmed->second.states;
    }
}

void FusionExporter::confirm_transfer(const ModelSetTarget& target,
                                      const TransferSettings& settings) {
    sent_states = current_states;
    confirmed_states.insert_or_assign(target, ConfirmedTransfer{current_states, settings});
}

void FusionExporter::forget_transfer(const ModelSetTarget& target) {
    confirmed_states.erase(target);
}
