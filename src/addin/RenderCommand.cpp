// The render: the design sent to the renderer the live link found, and why it failed.
#include "addin/RenderCommand.h"

#include "addin/CommandNames.h"
#include "addin/CommandProgress.h"
#include "addin/DesignUnits.h"
#include "addin/ResponsiveLiveLink.h"
#include "convert/ActiveCamera.h"
#include "convert/ComponentVisits.h"
#include "convert/DocumentName.h"
#include "convert/FusionExporter.h"
#include "importers/sceneapi/livelink/RepeatLinkFactory.h"
#include "importers/sceneapi/livelink/renderer_versions.h"
#include "platform/process.h"
#include "scene/DefaultRTModule.h"
#include "scene/QorGroup.h"
#include "sceneapi/qorSceneapi_oo.h"
#include <Core/CoreAll.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

using adsk::core::Ptr;

// The cast matches the type that %x reads and keeps the low 32 bits of the id. The # flag adds 0x
// only to nonzero values, so an id of 0 prints as plain 0.
std::string client_identification(int64_t process_id) {
    char text[256] = {};
    std::snprintf(text, sizeof text, "Fusion 360, %#x", static_cast<unsigned>(process_id));
    return text;
}

namespace {

int up_axis_code(FusionExporter& context) {
    return context.application->preferences()->generalPreferences()->defaultModelingOrientation();
}

void emit_import_options(FusionExporter& context, bool renderer_holds_model_set, int up_axis) {
    qor::DefaultRTModule options;
    // The renderer numbers the up axes as the host does, counting from one.
    static_assert(qor::up_vector::y_up == adsk::core::YUpModelingOrientation + 1 &&
                  qor::up_vector::z_up == adsk::core::ZUpModelingOrientation + 1);
    options.set_up_vector(up_axis + 1);
    options.set_meter_scale(context.unit_scale);
    // A renderer that already shows the design keeps the view and lighting the user set up there.
    options.set_adjust_camera(!renderer_holds_model_set);
    options.set_adjust_environment(!renderer_holds_model_set);
    options.set_center_geometry(false);
    options.set_snap_to_ground(false);
    options.set_use_camera("Active Camera");
    context.object_layer->emit(options);
}

void show_link_failure(FusionExporter& context, CommandProgress& progress,
                       const qor::RepeatLinkFactory& factory, FailureText failure_text) {
    progress.hide();
    std::string text = failure_text(factory.error_message());
    if (!factory.error_detail().empty()) {
        text += "\n" + factory.error_detail();
    }
    note_failure(text);
    context.user_interface->messageBox(text, "", adsk::core::OKButtonType,
                                       adsk::core::NoIconIconType);
}

// Whatever ends a transfer before the renderer confirmed it, after its first byte went out, may
// leave the renderer with all of it, part of it or none of it: nothing it was told counts then.
class TransferInDoubt {
public:
    TransferInDoubt(FusionExporter& context, FusionExporter::ModelSetTarget target)
        : context_(context), target_(std::move(target)) {}
    ~TransferInDoubt() {
        if (!confirmed_) {
            context_.forget_transfer(target_);
        }
    }
    TransferInDoubt(const TransferInDoubt&) = delete;
    TransferInDoubt& operator=(const TransferInDoubt&) = delete;

    void confirm(const FusionExporter::TransferSettings& settings) {
        context_.confirm_transfer(target_, settings);
        confirmed_ = true;
    }

private:
    FusionExporter& context_;
    const FusionExporter::ModelSetTarget target_;
    bool confirmed_ = false;
};

} // namespace

std::string render_failure_text(const std::string& reason) {
    return "Live link failed. Reason: \"" + reason + "\"";
}

bool render_scene(FusionExporter& context, Ptr<adsk::core::Document> document,
                  qor::LiveLinkServices& services, FailureText failure_text) {
    CommandProgress progress(context.user_interface, render_command_name(), document);
    ResponsiveLiveLink responsive(services, progress);
    // Destroying the factory at the end disconnects and unloads the live library.
    qor::RepeatLinkFactory factory(responsive);
    return render_scene(context, std::move(document), factory, progress, failure_text);
}

bool render_scene(FusionExporter& context, Ptr<adsk::core::Document> document,
                  qor::RepeatLinkFactory& factory) {
    CommandProgress progress(context.user_interface, render_command_name(), document);
    return render_scene(context, std::move(document), factory, progress);
}

bool render_scene(FusionExporter& context, Ptr<adsk::core::Document> document,
                  qor::RepeatLinkFactory& factory, CommandProgress& progress,
                  FailureText failure_text) {
    bool failure_shown = false;
    const std::string model_set = clean_document_name(document->name());
    factory.set_version_range(qor::renderer_versions::render_command.min,
                              qor::renderer_versions::render_command.max);
    factory.set_model_set_name(model_set);
    factory.set_accept_any_instance(false);

    unless_cancelled(progress, render_command_name(), [&] {
        progress.step("Connecting to Nimbrel");
        context.object_layer = std::make_unique<qor::qorSceneapi_oo>(factory);
        const bool layer_is_bound = factory.error_message().empty();
        if (!factory.api()) {
            show_link_failure(context, progress, factory, failure_text);
            failure_shown = true;
            return;
        }
        // The layer made before the second, successful attempt has no scene API; a fresh one
        // binds to the connection and sends the banner and version first, as on a first-time
        // connection.
        if (!layer_is_bound) {
            context.object_layer = std::make_unique<qor::qorSceneapi_oo>(factory);
        }

        const FusionExporter::ModelSetTarget target{factory.chosen_process_id(), model_set};
        TransferInDoubt transfer(context, target);
        ProgressWatch watch(context, progress);
        context.object_layer->api()->user_attribute(
            "process identifier", client_identification(platform::current_process_id()).c_str());
        set_unit_factors(context, document);
        const FusionExporter::TransferSettings settings{context.unit_scale, up_axis_code(context)};
        context.prepare_transfer(target, factory.matched_model_set(), settings);
        emit_import_options(context, factory.matched_model_set(), settings.up_axis);
        convert_active_camera(context);
        progress.begin_conversion(count_component_visits(document));
        std::shared_ptr<qor::QorGroup> tree = context.build_scene(document);
        progress.begin_output("Sending", geometry_bytes(*tree));
        context.object_layer->emit(*tree);
        tree.reset();
        progress.finish("Waiting for Nimbrel to confirm");

        // What the renderer did not confirm is sent again, in full, by the next click.
        if (!factory.finish()) {
            show_link_failure(context, progress, factory, failure_text);
            failure_shown = true;
            return;
        }
        transfer.confirm(settings);
    });
    return !failure_shown;
}
