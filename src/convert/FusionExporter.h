// The conversion context: what both commands share from one click to the next.
#pragma once

#include "convert/BuildProgress.h"
#include "convert/ComponentState.h"
#include "convert/PlacementStates.h"
#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class SceneDefinitions;

namespace qor {
class QorGroup;
class qorSceneapi_oo;
} // namespace qor

/// At most one per process, created by the first command and destroyed when the add-in stops.
/// No virtual operations; the members are in their fixed order.
class FusionExporter {
public:
    using ComponentStates = PlacementStates;

    /// A renderer's copy of one document: the states sent belong to it alone.
    struct ModelSetTarget {
        /// 0 for a renderer reached through the configured ports, which no list names.
        int64_t renderer_process_id = 0;
        std::string model_set;
        auto operator<=>(const ModelSetTarget&) const = default;
    };

    /// What every body of a transfer was scaled and turned for.
    struct TransferSettings {
        float unit_scale = 1.0f;
        int up_axis = 0;
        bool operator==(const TransferSettings&) const = default;
    };

    /// What a renderer's model set was confirmed to hold.
    struct ConfirmedTransfer {
        ComponentStates states;
        TransferSettings settings;
    };

    /// Either handle may be null; the context holds a reference to each.
    FusionExporter(const adsk::core::Ptr<adsk::core::UserInterface>& host_interface,
                   const adsk::core::Ptr<adsk::core::Application>& host_application);
    ~FusionExporter();
    FusionExporter(const FusionExporter&) = delete;
    FusionExporter& operator=(const FusionExporter&) = delete;

    /// The process's context, created on first use from the held handles.
    static FusionExporter& instance();
    /// Destroys the process's context, if there is one; the next instance() makes a fresh one.
    static void destroy_instance();

    /// The handles the add-in holds while it runs; instance() creates the context from them.
    static adsk::core::Ptr<adsk::core::Application> held_application;
    static adsk::core::Ptr<adsk::core::UserInterface> held_user_interface;

    // build_scene and convert_component are defined in DesignTraversal.cpp; they meet the
    // components in the order of walk_components (ComponentWalk.h).
    /// The document's group: one child per design's root component. Requires the unit factors;
    /// current_states afterwards holds this build's placements alone, and what the target holds
    /// of each component name once it has taken the build in; faces_without_mesh holds this
    /// build's alone, and the log names each body with faces left out.
    std::shared_ptr<qor::QorGroup> build_scene(adsk::core::Ptr<adsk::core::Document> document);
    /// The group of the component placed as the `ordinal`th of its name in the document group,
    /// holding its child occurrences' groups with their placements and, when new or changed, its
    /// bodies; not visible: the empty group. A group goes without its bodies (flags 1, else
    /// 32769) only when a renderer holds the right ones for it whether it keeps what lay at the
    /// same place or what was last sent under the same name: sent_states recorded an equal state
    /// at its place and last sent its name's bodies with an equal state. Records every visit in
    /// current_states.
    std::shared_ptr<qor::QorGroup>
    convert_component(adsk::core::Ptr<adsk::fusion::Component> component,
                      adsk::core::Ptr<adsk::core::Appearance> inherited_appearance, bool visible,
                      uint32_t ordinal = 0);

    /// Before a live transfer: sent_states becomes what the target was last confirmed to hold,
    /// or nothing when the renderer did not already hold the model set or its bodies were made
    /// with other settings.
    void prepare_transfer(const ModelSetTarget& target, bool renderer_holds_model_set,
                          const TransferSettings& settings);
    /// The target confirmed that it received the last build: it holds current_states now.
    void confirm_transfer(const ModelSetTarget& target, const TransferSettings& settings);
    /// The target may hold part of a transfer or none of it: nothing it was told counts.
    void forget_transfer(const ModelSetTarget& target);

    /// The object layer of the current or last command.
    std::unique_ptr<qor::qorSceneapi_oo> object_layer;
    adsk::core::Ptr<adsk::core::UserInterface> user_interface;
    adsk::core::Ptr<adsk::core::Application> application;
    /// What the target of the current or last transfer holds, as the traversal compares it.
    ComponentStates sent_states;
    /// The states the last build recorded.
    ComponentStates current_states;
    /// Design length units per metre.
    float unit_scale = 1.0f;
    /// Design length units per host centimetre.
    float length_scale = 0.01f;
    /// What each renderer's model set was confirmed to hold after its last transfer.
    std::map<ModelSetTarget, ConfirmedTransfer> confirmed_states;
    /// Told of the build's progress while a command runs; not owned, null when none.
    BuildProgress* build_progress = nullptr;
    /// Per body name, the faces of the last build that gave no mesh, drawn or calculated.
    std::map<std::string, size_t> faces_without_mesh;
    /// Gives the bodies of the build while an export writes repeated parts once; not owned, null
    /// when every body is converted where it is placed.
    SceneDefinitions* scene_definitions = nullptr;
    /// While set, the build's meshes hold no arrays: each reads the host's when it is written.
    /// For a tree that is written once and at once, so that the export never holds every mesh.
    bool read_meshes_when_written = false;
};
