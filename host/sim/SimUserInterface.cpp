// The in-memory host's user interface: command definitions and inputs, controls, clicks, dialogs.
#include "sim/SimUserInterface.h"

#include <stdexcept>

namespace adsk::sim {
namespace {

// Accepts ASCII letters, digits and underscores only: "My_Cmd1" passes, "my-cmd" does not.
bool is_valid_command_id(const std::string& id) {
    if (id.empty()) {
        return false;
    }
    for (char c : id) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_')) {
            return false;
        }
    }
    return true;
}

template <class Settable, class T> bool set(Settable& field, const T& value) {
    field = value;
    return true;
}

/// Takes item out of the owner's list, if it has one, and forgets the owner.
template <class Owner, class Item> void take_out(Owner*& owner, Item* item) {
    if (!owner) {
        return;
    }
    // Erasing may release the list's reference to the item last.
    core::Ptr<Item> keep(item, false);
    std::erase_if(owner->items, [item](const auto& held) { return held.get() == item; });
    // Both callers pass the item's own owner_ field by reference, so this writes into the item and
    // needs it alive; keep lets go only afterwards. With the field null, a later call returns at
    // the top.
    owner = nullptr;
}

} // namespace

SimCommandDefinition::SimCommandDefinition(std::string id, std::string name, std::string tooltip,
                                           std::string resource_folder)
    : id_(std::move(id)), name_(std::move(name)), tooltip_(std::move(tooltip)),
      resource_folder_(std::move(resource_folder)),
      command_created_(make<SimCommandCreatedEvent>("OnCommandCreated", this)) {}

// An event the client still holds must not name a sender that is gone.
SimCommandDefinition::~SimCommandDefinition() {
    if (command_created_) {
        command_created_->sender_ = nullptr;
    }
    if (SimCheckBoxControlDefinition* box = check_box()) {
        // A client may hold the check box longer than its definition. Without the back pointer,
        // isChecked(bool) still stores the value but runs nothing.
        box->definition_ = nullptr;
    }
}

// Null for a button definition or when there is no control definition. The result is a plain
// pointer, good only while control_definition_ holds the object.
SimCheckBoxControlDefinition* SimCommandDefinition::check_box() const {
    return control_definition_
               ? dynamic_cast<SimCheckBoxControlDefinition*>(control_definition_.get())
               : nullptr;
}

// Does nothing once the definition has left its list or the user interface is gone, because
// deleteMe and the destructors of the list and the user interface clear these pointers.
void SimCommandDefinition::run() {
    if (owner_ && owner_->user_interface) {
        owner_->user_interface->run_command(core::Ptr<SimCommandDefinition>(this, false));
    }
}

bool SimCheckBoxControlDefinition::isChecked(bool value) {
    // Stored before the command runs, so its handlers read the new state. The command runs even if
    // the value is the same as before.
    checked_ = value;
    ++times_set;
    if (definition_) {
        definition_->run();
    }
    return true;
}

// Only an event marked cancelable, as start_command does for the starting event, takes the value;
// otherwise it is refused and is_canceled_ stays as it was.
bool SimApplicationCommandEventArgs::isCanceled(bool value) {
    if (!cancelable) {
        return false;
    }
    is_canceled_ = value;
    return true;
}

bool SimCommandDefinition::deleteMe() {
    if (deleted_) {
        return false;
    }
    deleted_ = true;
    if (command_created_) {
        // If a handler deletes the definition while this event is firing, the handlers not yet
        // called are skipped, because fire looks each one up again before its turn.
        command_created_->remove_all();
    }
    take_out(owner_, this);
    return true;
}

SimCommand::SimCommand(core::Ptr<SimCommandDefinition> definition)
    : definition_(std::move(definition)), inputs_(make<SimCommandInputs>()),
      execute_(make<SimCommandEvent>("OnExecute", this)) {}

SimCommand::~SimCommand() {
    if (execute_) {
        // The event holds its sender as a plain pointer, and a client may keep the event after the
        // command is gone.
        execute_->sender_ = nullptr;
    }
}

core::Ptr<core::BoolValueCommandInput>
SimCommandInputs::addBoolValueInput(const std::string& id, const std::string& name, bool isCheckBox,
                                    const std::string& resourceFolder, bool initialValue) {
    // Ids must be unique within a command because run_command finds the input for each dialog
    // answer by its id.
    if (id.empty() || itemById(id)) {
        return nullptr;
    }
    return append(id, name, isCheckBox, resourceFolder, initialValue);
}

SimCommandDefinitions::~SimCommandDefinitions() {
    for (auto& definition : items) {
        if (definition) {
            // Definitions the client still holds outlive the list; with no owner, their run() does
            // nothing and deleteMe() has no list to search.
            definition->attach_owner(nullptr);
        }
    }
}

core::Ptr<core::CommandDefinition>
SimCommandDefinitions::addButtonDefinition(const std::string& id, const std::string& name,
                                           const std::string& tooltip,
                                           const std::string& resourceFolder) {
    // Every refusal comes before append, so a failed call leaves the list unchanged.
    if (refuses_additions || !is_valid_command_id(id) || itemById(id)) {
        return nullptr;
    }
    auto definition = append(id, name, tooltip, resourceFolder);
    definition->control_definition_ = make<SimButtonControlDefinition>(name);
    return definition;
}

core::Ptr<core::CommandDefinition>
SimCommandDefinitions::addCheckBoxDefinition(const std::string& id, const std::string& name,
                                             const std::string& tooltip, bool isChecked) {
    if (refuses_additions || !is_valid_command_id(id) || itemById(id)) {
        return nullptr;
    }
    auto definition = append(id, name, tooltip, "");
    // The box gets a plain pointer back to the definition that owns it, which lets isChecked(bool)
    // run the command. The definition's destructor clears it.
    definition->control_definition_ =
        make<SimCheckBoxControlDefinition>(definition.get(), name, isChecked);
    return definition;
}

// The id is read from definition before definition is moved away. Members are initialised in the
// order they are declared, so id_ must stay declared ahead of definition_.
SimCommandControl::SimCommandControl(core::Ptr<SimCommandDefinition> definition,
                                     SimToolbarControls* owner)
    : id_(definition ? definition->id_ : std::string()), definition_(std::move(definition)),
      owner_(owner) {}

// Searched anew on each call, so inserting or removing controls needs no renumbering. A control
// without a list gives 0, the same as the first control in one.
size_t SimCommandControl::index() const {
    if (owner_) {
        for (size_t i = 0; i < owner_->items.size(); ++i) {
            if (owner_->items[i].get() == this) {
                return i;
            }
        }
    }
    return 0;
}

bool SimCommandControl::deleteMe() {
    if (deleted_) {
        return false;
    }
    deleted_ = true;
    // Only the control leaves its list; the command definition it shows stays in place.
    take_out(owner_, this);
    return true;
}

bool SimCommandControl::isVisible(bool value) {
    return set(visible_, value);
}
bool SimCommandControl::isPromoted(bool value) {
    return set(promoted_, value);
}
bool SimCommandControl::isPromotedByDefault(bool value) {
    return set(promoted_by_default_, value);
}

SimToolbarControls::~SimToolbarControls() {
    // Controls outlive their list when the client still holds them; they then have no index.
    for (auto& control : items) {
        if (control) {
            control->detach_owner();
        }
    }
}

core::Ptr<core::CommandControl>
SimToolbarControls::addCommand(const core::Ptr<core::CommandDefinition>& definition,
                               const std::string& positionID, bool isBefore) {
    // Only definitions of this host can be placed.
    core::Ptr<SimCommandDefinition> own(
        definition ? dynamic_cast<SimCommandDefinition*>(definition.get()) : nullptr, false);
    // A control takes its definition's id, so a list holds at most one control per command. A
    // definition of another kind leaves own null and is refused here.
    if (refuses_additions || !own || itemById(own->id_)) {
        return nullptr;
    }
    auto control = make<SimCommandControl>(own, this);
    control->position_id = positionID;
    control->before = isBefore;
    // Defaults to the end of the list. With controls A, B and C and positionID "B", the new
    // control goes to index 1 if isBefore is set and to index 2 if not. An unknown positionID also
    // appends; the end check is needed because the end iterator must not be advanced.
    auto at = items.end();
    if (!positionID.empty()) {
        at = std::find_if(items.begin(), items.end(),
                          [&](const auto& item) { return item && item->id_ == positionID; });
        if (at != items.end() && !isBefore) {
            ++at;
        }
    }
    items.insert(at, control);
    return control;
}

bool SimFileDialog::title(const std::string& value) {
    return set(title_, value);
}
bool SimFileDialog::filter(const std::string& value) {
    return set(filter_, value);
}
bool SimFileDialog::filterIndex(int value) {
    return set(filter_index_, value);
}
bool SimFileDialog::isMultiSelectEnabled(bool value) {
    return set(multi_select_, value);
}
bool SimFileDialog::initialDirectory(const std::string& value) {
    return set(initial_directory_, value);
}
bool SimFileDialog::initialFilename(const std::string& value) {
    return set(initial_filename_, value);
}

core::DialogResults SimFileDialog::show(Shown how) {
    shown = how;
    // No answer means the person cancelled, and filename_ keeps its earlier value. The answer is
    // not used up, so showing the same dialog again gives the same result.
    if (!answer) {
        return core::DialogCancel;
    }
    filename_ = *answer;
    return core::DialogOK;
}

SimUserInterface::SimUserInterface()
    : command_definitions_(make<SimCommandDefinitions>()), toolbars_(make<SimToolbars>()),
      workspaces_(make<SimWorkspaces>()),
      command_starting_(make<SimApplicationCommandEvent>("OnCommandStarting", this)),
      command_terminated_(make<SimApplicationCommandEvent>("OnCommandTerminated", this)) {
    // Lets a definition reach run_command through its list; the destructor clears it again.
    command_definitions_->user_interface = this;
    for (const char* id : {"QAT", "QATRight", "NavToolbar"}) {
        toolbars_->append(id);
    }
    auto design = workspaces_->append("FusionSolidEnvironment");
    for (const char* id : {"SolidCreatePanel", "SolidScriptsAddinsPanel"}) {
        design->panels_->append(id);
    }
    auto render = workspaces_->append("FusionRenderEnvironment");
    for (const char* id : {"RenderSetupPanel", "RenderPanel", "RenderExitPanel"}) {
        render->panels_->append(id);
    }
}

// Looks through the toolbars first and then the panels of each workspace. The first list with a
// match wins, so a toolbar control hides a panel control with the same id. An unknown id throws
// instead of passing as a click that did nothing.
void SimUserInterface::click(const std::string& control_id) {
    auto in = [&](const core::Ptr<SimToolbarControls>& controls) {
        core::Ptr<SimCommandControl> found;
        if (controls) {
            for (const auto& control : controls->items) {
                if (control && control->id_ == control_id) {
                    found = control;
                }
            }
        }
        return found;
    };
    core::Ptr<SimCommandControl> control;
    if (toolbars_) {
        for (const auto& toolbar : toolbars_->items) {
            if (!control && toolbar) {
                control = in(toolbar->controls_);
            }
        }
    }
    if (workspaces_) {
        for (const auto& workspace : workspaces_->items) {
            if (workspace && workspace->panels_) {
                for (const auto& panel : workspace->panels_->items) {
                    if (!control && panel) {
                        control = in(panel->controls_);
                    }
                }
            }
        }
    }
    if (!control) {
        throw std::invalid_argument("no control with the id " + control_id);
    }
    click(control);
}

// Tests may have taken any part away.
SimUserInterface::~SimUserInterface() {
    // Clients may still hold the definitions list or the two events. Clearing the pointers turns a
    // later run() into a no-op and leaves the events without a sender.
    if (command_definitions_) {
        command_definitions_->user_interface = nullptr;
    }
    for (auto* event : {command_starting_.get(), command_terminated_.get()}) {
        if (event) {
            event->sender_ = nullptr;
        }
    }
}

void SimUserInterface::click(const core::Ptr<SimCommandControl>& control) {
    // This handle keeps the definition alive while the command runs, even if a handler deletes the
    // control or the definition.
    core::Ptr<SimCommandDefinition> definition = control->definition_;
    if (!definition) {
        return;
    }
    if (SimCheckBoxControlDefinition* box = definition->check_box()) {
        // Flipped before the command runs, so handlers see the new state. The field is written
        // directly because isChecked(bool) would raise times_set and run the command itself,
        // making two runs for one click.
        box->checked_ = !box->checked_;
    }
    run_command(definition);
}

// Runs a command from start to end within this call: starting event, created event, the dialog if
// the command has inputs, execute event, terminated event. If a handler cancels the starting
// event, none of the others fire.
void SimUserInterface::run_command(const core::Ptr<SimCommandDefinition>& definition) {
    if (!start_command(definition->id_, definition)) {
        return;
    }
    // Ends the command when a handler throws too.
    struct Ending {
        SimUserInterface& ui;
        core::CommandTerminationReason reason = core::CompletedTerminationReason;
        // Declared only after start_command succeeded, so each started command is ended once, on
        // every way out. Handlers of the terminated event must not throw: they run inside a
        // destructor, where an escaping exception ends the process.
        ~Ending() { ui.end_command(reason); }
    } ending{*this};
    auto command = make<SimCommand>(definition);
    commands.push_back(command);
    if (definition->command_created_) {
        auto created = make<SimCommandCreatedEventArgs>();
        created->firing_event_ = definition->command_created_;
        created->command_ = command;
        // Must fire before the inputs are counted, since its handlers are what add inputs to the
        // command and handlers to its execute event.
        definition->command_created_->fire(created);
    }
    if (command->inputs_->count() > 0) {
        ++command_dialogs_shown;
        CommandDialogAnswer answer;
        if (command_dialog_answers.empty()) {
            // With no scripted answer left, the dialog counts as accepted with its values
            // unchanged. This differs from an answer without a value, which cancels the command
            // below.
            answer.emplace();
        } else {
            answer = std::move(command_dialog_answers.front());
            command_dialog_answers.pop_front();
        }
        if (!answer) {
            ending.reason = core::CancelledTerminationReason;
            return;
        }
        for (const auto& [id, value] : *answer) {
            core::Ptr<SimBoolValueCommandInput> input = command->inputs_->itemById(id);
            if (!input) {
                // Answers given before the unknown id have already been applied. The execute event
                // does not fire, but the terminated event still does, through ending.
                throw std::invalid_argument("the dialog has no input " + id);
            }
            input->value_ = value;
        }
    }
    auto executed = make<SimCommandEventArgs>();
    executed->firing_event_ = command->execute_;
    executed->command_ = command;
    command->execute_->fire(executed);
}

bool SimUserInterface::start_command(const std::string& command_id,
                                     const core::Ptr<core::CommandDefinition>& definition) {
    auto args = make<SimApplicationCommandEventArgs>();
    args->firing_event_ = command_starting_;
    args->command_id_ = command_id;
    args->command_definition_ = definition;
    args->cancelable = true;
    command_starting_->fire(args);
    // Read after all handlers have run, so the last one to set isCanceled decides. Only a command
    // that was not cancelled goes on running_commands, and so only that one may be passed to
    // end_command.
    if (args->is_canceled_) {
        return false;
    }
    running_commands.push_back(command_id);
    return true;
}

// Ends the command started last. If a handler of A runs B, running_commands is A, B; B ends first
// and then A.
void SimUserInterface::end_command(core::CommandTerminationReason reason) {
    if (running_commands.empty()) {
        return;
    }
    auto args = make<SimApplicationCommandEventArgs>();
    args->firing_event_ = command_terminated_;
    args->command_id_ = running_commands.back();
    if (command_definitions_) {
        // Looked up by id, not remembered from the start, so the event may carry no definition,
        // for example when the command deleted its own definition while running.
        args->command_definition_ = command_definitions_->itemById(args->command_id_);
    }
    args->termination_reason_ = reason;
    // Removed before the event fires, so handlers no longer find the command among the running
    // ones, and a command they run in turn pushes and pops its own entry.
    running_commands.pop_back();
    command_terminated_->fire(args);
}

// Plays a command that has no dialog or execute event: just the starting event and, unless that
// was cancelled, the terminated event.
void SimUserInterface::edit(const std::string& command_id) {
    if (start_command(command_id)) {
        end_command(core::CompletedTerminationReason);
    }
}

core::DialogResults SimUserInterface::messageBox(const std::string& text, const std::string& title,
                                                 core::MessageBoxButtonTypes buttons,
                                                 core::MessageBoxIconTypes icon) const {
    if (message_box_throws) {
        // Thrown before anything is recorded, so message_boxes lists only boxes that were shown.
        throw std::runtime_error("the message box cannot be shown");
    }
    // Asks isShowing, not has_appeared, so a progress dialog still waiting out its delay counts
    // too.
    const bool over_progress_dialog =
        std::any_of(progress_dialogs.begin(), progress_dialogs.end(),
                    [](const auto& dialog) { return dialog->isShowing(); });
    message_boxes.push_back({text, title, buttons, icon, over_progress_dialog});
    return message_box_answer;
}

core::Ptr<core::FileDialog> SimUserInterface::createFileDialog() {
    if (refuses_file_dialogs) {
        return nullptr;
    }
    // Each dialog takes the next scripted answer when it is created, not when it is shown, so
    // answers must be queued in order of creation. With none left, the dialog is cancelled.
    std::optional<std::string> answer;
    if (!file_dialog_answers.empty()) {
        answer = std::move(file_dialog_answers.front());
        file_dialog_answers.pop_front();
    }
    file_dialogs.push_back(make<SimFileDialog>(std::move(answer)));
    return file_dialogs.back();
}

core::Ptr<core::ProgressDialog> SimUserInterface::createProgressDialog() {
    if (refuses_progress_dialogs) {
        return nullptr;
    }
    auto dialog = make<SimProgressDialog>();
    // The presenter and the cancel point are copied now; changing them on the user interface later
    // affects only dialogs created afterwards.
    dialog->presenter = progress_presenter;
    dialog->cancel_at_value_update = cancel_at_value_update;
    progress_dialogs.push_back(dialog);
    return dialog;
}

void SimUserInterface::process_events() {
    ++events_processed;
    // Asked once, before the loop, because cancel_requested reports only what happened since its
    // last call. Asking per dialog would give the press to the first one alone; this way it
    // reaches every showing dialog.
    const bool presenter_cancel = progress_presenter && progress_presenter->cancel_requested();
    // The count was raised just above, so the first call is number 1 and a cancel_at_event of 3
    // presses cancel during the third.
    const bool scripted_cancel = events_processed == cancel_at_event;
    for (const auto& dialog : progress_dialogs) {
        if (dialog->isShowing()) {
            dialog->process_events(presenter_cancel || scripted_cancel);
        }
    }
    // Taken out of the map before it runs, so each action runs once, even if it processes events
    // itself. It runs after the loop, so it may create progress dialogs without upsetting the
    // iteration over them.
    if (auto action = at_event.extract(events_processed)) {
        action.mapped()();
    }
}

} // namespace adsk::sim
