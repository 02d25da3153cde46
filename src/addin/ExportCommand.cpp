#include "addin/ExportCommand.h"

#include "addin/CommandNames.h"
#include "addin/CommandProgress.h"
#include "addin/DesignUnits.h"
#include "convert/ComponentVisits.h"
#include "convert/FusionExporter.h"
#include "scene/DefaultRTModule.h"
#include "scene/QorGroup.h"
#include "sceneapi/LightFileFactory.h"
#include "sceneapi/qorSceneapi_oo.h"
#include <Core/CoreAll.h>

#include <memory>
#include <utility>

using adsk::core::Ptr;

namespace {

// The export must not count as a transfer to the renderer: the states last sent come back however
// the export ends, so the next render still compares against what the renderer really holds.
class SentStatesSetAside {
public:
    explicit SentStatesSetAside(FusionExporter::ComponentStates& sent)
        : sent_(sent), saved_(std::move(sent)) {
        sent_.clear();
    }
    ~SentStatesSetAside() { sent_ = std::move(saved_); }
    SentStatesSetAside(const SentStatesSetAside&) = delete;
    SentStatesSetAside& operator=(const SentStatesSetAside&) = delete;

private:
    FusionExporter::ComponentStates& sent_;
    FusionExporter::ComponentStates saved_;
};

// Whatever ends an export before its file is closed (a cancel, a failure) leaves the file the user
// chose as it was.
class DiscardUnlessClosed {
public:
    explicit DiscardUnlessClosed(qor::LightFileFactory& factory) : factory_(factory) {}
    ~DiscardUnlessClosed() { factory_.discard(); }
    DiscardUnlessClosed(const DiscardUnlessClosed&) = delete;
    DiscardUnlessClosed& operator=(const DiscardUnlessClosed&) = delete;

private:
    qor::LightFileFactory& factory_;
};

// The file factory reads "-" as the process's standard output; a file the user picked in the
// dialog is always a file, so that name is kept from taking over the host's standard output.
std::string file_path_for(const std::string& chosen) {
    return chosen == "-" ? "./-" : chosen;
}

void emit_import_options(FusionExporter& context) {
    qor::DefaultRTModule options;
    options.set_up_vector(1);
    options.set_meter_scale(context.unit_scale);
    options.set_adjust_camera(true);
    options.set_center_geometry(true);
    options.set_snap_to_ground(true);
    options.set_keep_original(true);
    context.object_layer->emit(options);
}

} // namespace

std::string export_failure_text(const std::string& reason) {
    return "Export failed. Reason: \"" + reason + "\"";
}

void export_scene(FusionExporter& context, Ptr<adsk::core::Document> document) {
    Ptr<adsk::core::FileDialog> dialog = context.user_interface->createFileDialog();
    dialog->filter("Nimbrel scene (*.nbs)");
    dialog->filterIndex(0);
    dialog->initialDirectory("%CSIDL_MYDOCUMENTS%");
    const std::string document_name = document->name();
    dialog->initialFilename(document_name.empty() ? "Untitled.nbs" : document_name);
    if (dialog->showSave() != adsk::core::DialogOK || dialog->filename().empty())
        return;

    CommandProgress progress(context.user_interface, export_command_name, document);
    unless_cancelled(progress, export_command_name, [&] {
        progress.begin_conversion(count_component_visits(document));
        qor::LightFileFactory factory(file_path_for(dialog->filename()));
        DiscardUnlessClosed discard_unless_closed(factory);
        context.object_layer = std::make_unique<qor::qorSceneapi_oo>(factory);
        {
            SentStatesSetAside set_aside(context.sent_states);
            ProgressWatch watch(context, progress);
            context.object_layer->api()->set_mode(qor::scene_mode::indented_text);
            set_unit_factors(context, document);
            emit_import_options(context);
            std::shared_ptr<qor::QorGroup> tree = context.build_scene(document);
            progress.begin_output("Writing", geometry_bytes(*tree));
            context.object_layer->emit(*tree);
        }
        progress.finish("Saving the file");
        // Closing explicitly reports a file that could not be written in full; the destructor
        // could only swallow that.
        factory.close();
    });
}
