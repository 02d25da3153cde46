// The export: the file the user picks, the texture check, the scene written, and why it failed.
#include "addin/ExportCommand.h"

#include "addin/CommandNames.h"
#include "addin/CommandProgress.h"
#include "addin/DesignUnits.h"
#include "convert/ComponentVisits.h"
#include "convert/FusionExporter.h"
#include "convert/FusionMaterial.h"
#include "convert/SceneDefinitions.h"
#include "log/Log.h"
#include "platform/paths.h"
#include "platform/unicode.h"
#include "scene/DefaultRTModule.h"
#include "scene/LightGeometry.h"
#include "scene/QorGroup.h"
#include "sceneapi/LightFileFactory.h"
#include "sceneapi/qorSceneapi_oo.h"
#include <Core/CoreAll.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// The export's ways of building hold for its own build only: a later render builds as usual.
template <typename Value> class SetForTheBuild {
public:
    SetForTheBuild(Value& target, Value value) : target_(target), saved_(target) {
        target_ = value;
    }
    ~SetForTheBuild() { target_ = saved_; }
    SetForTheBuild(const SetForTheBuild&) = delete;
    SetForTheBuild& operator=(const SetForTheBuild&) = delete;

private:
    Value& target_;
    Value saved_;
};

/// Every texture file the tree's materials name, each once, in the order first met.
std::vector<std::string> texture_paths(const qor::QorGroup& root) {
    std::vector<std::string> paths;
    std::set<std::string> met;
    std::vector<const qor::QorGroup*> pending{&root};
    while (!pending.empty()) {
        const qor::QorGroup* group = pending.back();
        pending.pop_back();
        for (const auto& node : group->nodes()) {
            if (auto* geometry = dynamic_cast<qor::LightGeometry*>(node.get())) {
                if (auto* material = dynamic_cast<FusionMaterial*>(geometry->material().get())) {
                    if (!material->texture_path().empty() &&
                        met.insert(material->texture_path()).second) {
                        paths.push_back(material->texture_path());
                    }
                }
            }
        }
        // Children in reverse, so that they come off the stack in the order written.
        for (auto child = group->groups().rbegin(); child != group->groups().rend(); ++child) {
            if (auto* child_group = dynamic_cast<const qor::QorGroup*>(child->get())) {
                pending.push_back(child_group);
            }
        }
    }
    return paths;
}

/// What the user is told of the texture files that were not found; nothing when all were.
std::optional<std::string> missing_textures_text(const std::vector<std::string>& paths) {
    std::vector<std::string> missing;
    for (const std::string& path : paths) {
        if (!platform::is_readable_file(platform::utf8_to_utf16(path))) {
            SCENEAPI_LOG(logging::LogLevel::Warning) << "texture file not found: " << path;
            missing.push_back(path);
        }
    }
    if (missing.empty()) {
        return std::nullopt;
    }
    std::string text = missing.size() == 1
                           ? "1 texture file was not found: "
                           : std::to_string(missing.size()) + " texture files were not found: ";
    for (size_t i = 0; i < missing.size(); ++i) {
        text += (i == 0 ? "" : ", ") + missing[i];
    }
    return text;
}

void emit_import_options(FusionExporter& context) {
    qor::DefaultRTModule options;
    options.set_up_vector(qor::up_vector::y_up);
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

void export_scene(FusionExporter& context, Ptr<adsk::core::Document> document,
                  const ExportOptions& options) {
    Ptr<adsk::core::FileDialog> dialog = context.user_interface->createFileDialog();
    dialog->filter("Nimbrel scene (*.nbs)");
    dialog->filterIndex(0);
    dialog->initialDirectory("%CSIDL_MYDOCUMENTS%");
    const std::string document_name = document->name();
    dialog->initialFilename(document_name.empty() ? "Untitled.nbs" : document_name);
    if (dialog->showSave() != adsk::core::DialogOK || dialog->filename().empty()) {
        return;
    }

    std::optional<std::string> missing_textures;
    CommandProgress progress(context.user_interface, export_command_name, document);
    unless_cancelled(progress, export_command_name, [&] {
        progress.begin_conversion(count_component_visits(document));
        std::vector<std::string> texture_list;
        qor::LightFileFactory factory(file_path_for(dialog->filename()));
        DiscardUnlessClosed discard_unless_closed(factory);
        context.object_layer = std::make_unique<qor::qorSceneapi_oo>(factory);
        {
            SentStatesSetAside set_aside(context.sent_states);
            ProgressWatch watch(context, progress);
            context.object_layer->api()->set_mode(qor::scene_mode::indented_text);
            set_unit_factors(context, document);
            emit_import_options(context);
            std::optional<SceneDefinitions> definitions;
            if (options.define_repeated_parts_once) {
                definitions.emplace(*context.object_layer, document);
            }
            std::shared_ptr<qor::QorGroup> tree;
            {
                // The file is written once, right after the build: each mesh's arrays need
                // exist only while it is written.
                SetForTheBuild<bool> read_when_written(context.read_meshes_when_written, true);
                SetForTheBuild<SceneDefinitions*> in_use(context.scene_definitions,
                                                         definitions ? &*definitions : nullptr);
                tree = context.build_scene(document);
            }
            if (definitions) {
                definitions->define_shared_materials();
            }
            progress.begin_output("Writing", geometry_bytes(*tree));
            context.object_layer->emit(*tree);
            if (options.check_texture_files) {
                texture_list = texture_paths(*tree);
            }
        }
        progress.finish("Saving the file");
        // Closing explicitly reports a file that could not be written in full; the destructor
        // could only swallow that.
        factory.close();
        missing_textures = missing_textures_text(texture_list);
    });
    progress.hide();
    if (missing_textures) {
        context.user_interface->messageBox(*missing_textures, export_command_name,
                                           adsk::core::OKButtonType, adsk::core::WarningIconType);
    }
}
