// The user interface of the in-memory host: commands and their events, toolbars, workspaces,
// panels and controls, and dialogs that answer from a script and are recorded.
#pragma once

#include "Core/UserInterface/ApplicationCommandEvent.h"
#include "Core/UserInterface/ApplicationCommandEventArgs.h"
#include "Core/UserInterface/ApplicationCommandEventHandler.h"
#include "Core/UserInterface/BoolValueCommandInput.h"
#include "Core/UserInterface/CheckBoxControlDefinition.h"
#include "Core/UserInterface/Command.h"
#include "Core/UserInterface/CommandControl.h"
#include "Core/UserInterface/CommandCreatedEvent.h"
#include "Core/UserInterface/CommandCreatedEventArgs.h"
#include "Core/UserInterface/CommandCreatedEventHandler.h"
#include "Core/UserInterface/CommandDefinition.h"
#include "Core/UserInterface/CommandDefinitions.h"
#include "Core/UserInterface/CommandEvent.h"
#include "Core/UserInterface/CommandEventArgs.h"
#include "Core/UserInterface/CommandEventHandler.h"
#include "Core/UserInterface/CommandInputs.h"
#include "Core/UserInterface/ControlDefinition.h"
#include "Core/UserInterface/FileDialog.h"
#include "Core/UserInterface/ProgressDialog.h"
#include "Core/UserInterface/Toolbar.h"
#include "Core/UserInterface/ToolbarControls.h"
#include "Core/UserInterface/ToolbarPanel.h"
#include "Core/UserInterface/ToolbarPanels.h"
#include "Core/UserInterface/Toolbars.h"
#include "Core/UserInterface/UserInterface.h"
#include "Core/UserInterface/Workspace.h"
#include "Core/UserInterface/Workspaces.h"
#include "sim/Lists.h"
#include "sim/SimEvent.h"
#include "sim/SimProgressDialog.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace adsk::sim {

class SimCommandCreatedEventArgs;
class SimCommandEventArgs;
using SimCommandCreatedEvent = SimEvent<core::CommandCreatedEvent, core::CommandCreatedEventHandler,
                                        core::CommandCreatedEventArgs>;
using SimCommandEvent =
    SimEvent<core::CommandEvent, core::CommandEventHandler, core::CommandEventArgs>;

class SimApplicationCommandEventArgs final
    : public Object<core::ApplicationCommandEventArgs, core::EventArgs> {
public:
    core::Ptr<core::Event> firing_event_;
    std::string command_id_;
    core::Ptr<core::CommandDefinition> command_definition_;
    core::CommandTerminationReason termination_reason_ = core::UnknownTerminationReason;
    bool is_canceled_ = false;
    /// Only the starting event takes a cancel.
    bool cancelable = false;

    core::Ptr<core::Event> firingEvent() const override { return firing_event_; }
    std::string commandId() const override { return command_id_; }
    core::Ptr<core::CommandDefinition> commandDefinition() const override {
        return command_definition_;
    }
    core::CommandTerminationReason terminationReason() const override {
        return termination_reason_;
    }
    bool isCanceled() const override { return is_canceled_; }
    bool isCanceled(bool value) override;
};

using SimApplicationCommandEvent =
    SimEvent<core::ApplicationCommandEvent, core::ApplicationCommandEventHandler,
             core::ApplicationCommandEventArgs>;

class SimBoolValueCommandInput final
    : public Object<core::BoolValueCommandInput, core::CommandInput> {
public:
    SimBoolValueCommandInput(std::string id, std::string name, bool is_check_box,
                             std::string resource_folder, bool value)
        : id_(std::move(id)), name_(std::move(name)), is_check_box_(is_check_box),
          resource_folder_(std::move(resource_folder)), value_(value) {}

    std::string id_, name_;
    bool is_check_box_;
    std::string resource_folder_;
    bool value_;

    std::string id() const override { return id_; }
    std::string name() const override { return name_; }
    bool value() const override { return value_; }
    bool value(bool value) override {
        value_ = value;
        return true;
    }
    bool isCheckBox() const override { return is_check_box_; }
};

class SimCommandInputs final : public IdListOf<core::CommandInputs, SimBoolValueCommandInput> {
public:
    core::Ptr<core::BoolValueCommandInput>
    addBoolValueInput(const std::string& id, const std::string& name, bool isCheckBox,
                      const std::string& resourceFolder, bool initialValue) override;
};

/// What the user does in a command's dialog: sets the check boxes named by id, then presses OK;
/// or, with nothing, presses Cancel.
using CommandDialogAnswer = std::optional<std::map<std::string, bool>>;

class SimCommandDefinition;
class SimCommandDefinitions;
class SimUserInterface;

/// What a definition made by addButtonDefinition shows: a button.
class SimButtonControlDefinition final : public Object<core::ControlDefinition> {
public:
    explicit SimButtonControlDefinition(std::string name) : name_(std::move(name)) {}

    std::string name_;

    std::string name() const override { return name_; }
};

class SimCheckBoxControlDefinition final
    : public Object<core::CheckBoxControlDefinition, core::ControlDefinition> {
public:
    SimCheckBoxControlDefinition(SimCommandDefinition* definition, std::string name, bool checked)
        : definition_(definition), name_(std::move(name)), checked_(checked) {}

    /// Not held: the definition holds this. Null once the definition is gone.
    SimCommandDefinition* definition_;
    std::string name_;
    bool checked_;
    /// How often isChecked was set through the API.
    int times_set = 0;

    std::string name() const override { return name_; }
    bool isChecked() const override { return checked_; }
    bool isChecked(bool value) override;
};

/// A definition stays in the host, with the handlers added to its event, until it is deleted.
class SimCommandDefinition final : public Object<core::CommandDefinition> {
public:
    SimCommandDefinition(std::string id, std::string name, std::string tooltip,
                         std::string resource_folder);
    ~SimCommandDefinition() override;

    std::string id_, name_, tooltip_, resource_folder_;
    /// Null: the host gives no command-created event.
    core::Ptr<SimCommandCreatedEvent> command_created_;
    /// A button's, unless addCheckBoxDefinition made the definition.
    core::Ptr<core::ControlDefinition> control_definition_;

    std::string id() const override { return id_; }
    std::string name() const override { return name_; }
    std::string tooltip() const override { return tooltip_; }
    std::string resourceFolder() const override { return resource_folder_; }
    core::Ptr<core::CommandCreatedEvent> commandCreated() const override {
        return command_created_;
    }
    core::Ptr<core::ControlDefinition> controlDefinition() const override {
        return control_definition_;
    }
    bool isValid() const override { return !deleted_; }
    bool deleteMe() override;

    void attach_owner(SimCommandDefinitions* owner) { owner_ = owner; }
    /// Runs a command of the definition as a click on one of its controls does; nothing once the
    /// definition was deleted.
    void run();
    /// The check box's definition, or null for a button.
    SimCheckBoxControlDefinition* check_box() const;

private:
    SimCommandDefinitions* owner_ = nullptr;
    bool deleted_ = false;
};

class SimCommand final : public Object<core::Command> {
public:
    explicit SimCommand(core::Ptr<SimCommandDefinition> definition);
    ~SimCommand() override;

    core::Ptr<SimCommandDefinition> definition_;
    core::Ptr<SimCommandInputs> inputs_;
    core::Ptr<SimCommandEvent> execute_;

    core::Ptr<core::CommandDefinition> parentCommandDefinition() const override {
        return definition_;
    }
    core::Ptr<core::CommandInputs> commandInputs() const override { return inputs_; }
    core::Ptr<core::CommandEvent> execute() const override { return execute_; }
};

class SimCommandCreatedEventArgs final
    : public Object<core::CommandCreatedEventArgs, core::EventArgs> {
public:
    core::Ptr<core::Event> firing_event_;
    core::Ptr<core::Command> command_;

    core::Ptr<core::Event> firingEvent() const override { return firing_event_; }
    core::Ptr<core::Command> command() const override { return command_; }
};

class SimCommandEventArgs final : public Object<core::CommandEventArgs, core::EventArgs> {
public:
    core::Ptr<core::Event> firing_event_;
    core::Ptr<core::Command> command_;

    core::Ptr<core::Event> firingEvent() const override { return firing_event_; }
    core::Ptr<core::Command> command() const override { return command_; }
};

class SimCommandDefinitions final
    : public IdListOf<core::CommandDefinitions, SimCommandDefinition> {
public:
    ~SimCommandDefinitions() override;

    /// Runs the commands of its definitions; not held.
    SimUserInterface* user_interface = nullptr;

    /// Every addition fails, as when the host refuses new definitions.
    bool refuses_additions = false;

    /// Appends a new definition made from args, which deleteMe() takes out again.
    template <class... Args> core::Ptr<SimCommandDefinition> append(Args&&... args) {
        auto definition = IdListOf::append(std::forward<Args>(args)...);
        definition->attach_owner(this);
        return definition;
    }

    core::Ptr<core::CommandDefinition>
    addButtonDefinition(const std::string& id, const std::string& name, const std::string& tooltip,
                        const std::string& resourceFolder) override;
    core::Ptr<core::CommandDefinition> addCheckBoxDefinition(const std::string& id,
                                                             const std::string& name,
                                                             const std::string& tooltip,
                                                             bool isChecked) override;
};

class SimToolbarControls;

class SimCommandControl final : public Object<core::CommandControl, core::ToolbarControl> {
public:
    SimCommandControl(core::Ptr<SimCommandDefinition> definition, SimToolbarControls* owner);

    std::string id_;
    core::Ptr<SimCommandDefinition> definition_;
    bool visible_ = true;
    bool promoted_ = false;
    bool promoted_by_default_ = false;
    /// Where it was added: the position id and before flag given to addCommand.
    std::string position_id;
    bool before = true;

    std::string id() const override { return id_; }
    size_t index() const override;
    bool isVisible() const override { return visible_; }
    bool isVisible(bool value) override;
    core::Ptr<core::CommandDefinition> commandDefinition() const override { return definition_; }
    bool isPromoted() const override { return promoted_; }
    bool isPromoted(bool value) override;
    bool isPromotedByDefault() const override { return promoted_by_default_; }
    bool isPromotedByDefault(bool value) override;
    bool isValid() const override { return !deleted_; }
    bool deleteMe() override;

    void detach_owner() { owner_ = nullptr; }

private:
    SimToolbarControls* owner_;
    bool deleted_ = false;
};

class SimToolbarControls final : public IdListOf<core::ToolbarControls, SimCommandControl> {
public:
    ~SimToolbarControls() override;

    /// Every addition fails, as when the host refuses new controls.
    bool refuses_additions = false;

    core::Ptr<core::CommandControl> addCommand(const core::Ptr<core::CommandDefinition>& definition,
                                               const std::string& positionID,
                                               bool isBefore) override;
};

class SimToolbar final : public Object<core::Toolbar> {
public:
    explicit SimToolbar(std::string id)
        : id_(std::move(id)), controls_(make<SimToolbarControls>()) {}

    std::string id_;
    core::Ptr<SimToolbarControls> controls_;

    std::string id() const override { return id_; }
    core::Ptr<core::ToolbarControls> controls() const override { return controls_; }
};

using SimToolbars = IdListOf<core::Toolbars, SimToolbar>;

class SimToolbarPanel final : public Object<core::ToolbarPanel> {
public:
    explicit SimToolbarPanel(std::string id)
        : id_(std::move(id)), name_(id_), controls_(make<SimToolbarControls>()) {}

    std::string id_, name_;
    core::Ptr<SimToolbarControls> controls_;

    std::string id() const override { return id_; }
    std::string name() const override { return name_; }
    core::Ptr<core::ToolbarControls> controls() const override { return controls_; }
};

using SimToolbarPanels = IdListOf<core::ToolbarPanels, SimToolbarPanel>;

class SimWorkspace final : public Object<core::Workspace> {
public:
    explicit SimWorkspace(std::string id)
        : id_(std::move(id)), name_(id_), panels_(make<SimToolbarPanels>()) {}

    std::string id_, name_;
    core::Ptr<SimToolbarPanels> panels_;

    std::string id() const override { return id_; }
    std::string name() const override { return name_; }
    core::Ptr<core::ToolbarPanels> toolbarPanels() const override { return panels_; }
};

using SimWorkspaces = IdListOf<core::Workspaces, SimWorkspace>;

enum class Shown { Not, Open, Save };

class SimFileDialog final : public Object<core::FileDialog> {
public:
    /// answer: the path the user will choose, or nothing for cancel.
    explicit SimFileDialog(std::optional<std::string> answer) : answer(std::move(answer)) {}

    std::optional<std::string> answer;
    std::string title_, filter_, initial_directory_, initial_filename_, filename_;
    int filter_index_ = 0;
    bool multi_select_ = false;
    Shown shown = Shown::Not;

    std::string title() const override { return title_; }
    bool title(const std::string& value) override;
    std::string filter() const override { return filter_; }
    bool filter(const std::string& value) override;
    int filterIndex() const override { return filter_index_; }
    bool filterIndex(int value) override;
    bool isMultiSelectEnabled() const override { return multi_select_; }
    bool isMultiSelectEnabled(bool value) override;
    std::string initialDirectory() const override { return initial_directory_; }
    bool initialDirectory(const std::string& value) override;
    std::string initialFilename() const override { return initial_filename_; }
    bool initialFilename(const std::string& value) override;
    core::DialogResults showOpen() override { return show(Shown::Open); }
    core::DialogResults showSave() override { return show(Shown::Save); }
    std::string filename() const override { return filename_; }

private:
    core::DialogResults show(Shown how);
};

struct MessageBoxRecord {
    std::string text, title;
    core::MessageBoxButtonTypes buttons;
    core::MessageBoxIconTypes icon;
    /// A progress dialog was still showing beneath the box.
    bool over_progress_dialog = false;
};

class SimUserInterface final : public Object<core::UserInterface> {
public:
    /// Commands, the toolbar "QAT", and the render workspace with its panel "RenderPanel" among
    /// others.
    SimUserInterface();

    ~SimUserInterface() override;

    /// The id activeCommand() gives while no other command runs.
    static constexpr const char* select_command_id = "SelectCommand";

    core::Ptr<SimCommandDefinitions> command_definitions_;
    core::Ptr<SimToolbars> toolbars_;
    core::Ptr<SimWorkspaces> workspaces_;
    core::Ptr<SimApplicationCommandEvent> command_starting_;
    core::Ptr<SimApplicationCommandEvent> command_terminated_;
    /// The commands that run, the innermost last; the Select command runs when there is none.
    std::vector<std::string> running_commands;

    /// What the next file dialogs will answer, in order: a path, or nothing for cancel. A dialog
    /// shown with no answer left is cancelled.
    std::deque<std::optional<std::string>> file_dialog_answers;
    /// Every file dialog made, in order.
    std::vector<core::Ptr<SimFileDialog>> file_dialogs;
    bool refuses_file_dialogs = false;
    /// Every message box shown, in order, and what each one answers.
    mutable std::vector<MessageBoxRecord> message_boxes;
    core::DialogResults message_box_answer = core::DialogOK;
    /// messageBox throws instead of showing a box, as a host that cannot show one.
    bool message_box_throws = false;
    /// Every command a click created, in order, with the handlers its events hold.
    std::vector<core::Ptr<SimCommand>> commands;
    /// What the next command dialogs will answer, in order. A dialog shown with no answer left is
    /// confirmed as it stands.
    std::deque<CommandDialogAnswer> command_dialog_answers;
    /// How many command dialogs were shown.
    int command_dialogs_shown = 0;

    /// Every progress dialog made, in order.
    std::vector<core::Ptr<SimProgressDialog>> progress_dialogs;
    bool refuses_progress_dialogs = false;
    /// Draws the progress dialogs made from now on; not owned.
    ProgressPresenter* progress_presenter = nullptr;
    /// How often the host processed events (doEvents).
    int events_processed = 0;
    /// The event processing (1 for the first) during which the user presses cancel on the
    /// progress dialog shown then. 0: never.
    int cancel_at_event = 0;
    /// Given to every progress dialog made from now on (SimProgressDialog::cancel_at_value_update).
    int cancel_at_value_update = 0;
    /// What the user does during an event processing, by its number (1 for the first): click a
    /// command, close a document. Each runs once.
    std::map<int, std::function<void()>> at_event;

    /// What doEvents does: registers presses on the progress dialogs' cancel buttons and draws
    /// them.
    void process_events();

    /// Clicks the control with the id, looked for in the toolbars, then in the workspaces' panels.
    /// Throws std::invalid_argument when there is none.
    void click(const std::string& control_id);
    /// Runs a command of the control's definition; a check box is toggled first.
    void click(const core::Ptr<SimCommandControl>& control);
    /// Between commandStarting and commandTerminated: creates a command of the definition and
    /// fires its command-created event. A command that was given inputs then shows its dialog,
    /// which answers from command_dialog_answers; unless it is cancelled, the command's execute
    /// event fires. Throws std::invalid_argument when an answer names an input the dialog does
    /// not have.
    void run_command(const core::Ptr<SimCommandDefinition>& definition);

    /// A command of the host starts, as when the user opens its dialog: commandStarting fires,
    /// and unless a handler cancels it (false), it is the active command until end_command.
    bool start_command(const std::string& command_id,
                       const core::Ptr<core::CommandDefinition>& definition = nullptr);
    /// The innermost running command ends: commandTerminated fires with the reason.
    void end_command(core::CommandTerminationReason reason = core::CompletedTerminationReason);
    /// A command of the host that starts and completes at once, as an edit in the design does.
    void edit(const std::string& command_id = "SimEditCommand");

    core::DialogResults messageBox(const std::string& text, const std::string& title,
                                   core::MessageBoxButtonTypes buttons,
                                   core::MessageBoxIconTypes icon) const override;
    core::Ptr<core::FileDialog> createFileDialog() override;
    core::Ptr<core::ProgressDialog> createProgressDialog() override;
    core::Ptr<core::CommandDefinitions> commandDefinitions() const override {
        return command_definitions_;
    }
    core::Ptr<core::Toolbars> toolbars() const override { return toolbars_; }
    core::Ptr<core::Workspaces> workspaces() const override { return workspaces_; }
    core::Ptr<core::ApplicationCommandEvent> commandStarting() const override {
        return command_starting_;
    }
    core::Ptr<core::ApplicationCommandEvent> commandTerminated() const override {
        return command_terminated_;
    }
    std::string activeCommand() const override {
        return running_commands.empty() ? select_command_id : running_commands.back();
    }
};

} // namespace adsk::sim
