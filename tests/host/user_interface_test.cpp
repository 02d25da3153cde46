// Commands, controls, clicks and dialogs of the in-memory host, driven through the host API.
#include "sim/SimApplication.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace adsk;
using core::Ptr;

namespace {

// Logs the run and keeps its arguments after the event is over, so that a test can look at the
// command that was run. While it holds them the command stays alive.
struct ExecuteRecorder : core::CommandEventHandler {
    explicit ExecuteRecorder(std::vector<std::string>& log) : log(log) {}
    void notify(const Ptr<core::CommandEventArgs>& args) override {
        log.push_back("execute");
        // The parameter hides the member of the same name, hence the explicit this.
        this->args = args;
    }
    std::vector<std::string>& log;
    Ptr<core::CommandEventArgs> args;
};

// Attaches its execute handler to every command created, as add-ins do.
struct CreatedAttacher : core::CommandCreatedEventHandler {
    // Both handlers write to the caller's vector, so the log shows creation and execution in the
    // order they happened. The vector must outlive this object.
    explicit CreatedAttacher(std::vector<std::string>& log) : log(log), execute(log) {}
    void notify(const Ptr<core::CommandCreatedEventArgs>& args) override {
        log.push_back("created");
        this->args = args;
        // The execute event belongs to the command and each click makes a new command, so the
        // handler has to be attached again every time. `execute` is a member because it must still
        // exist when the event fires, after this function has returned.
        args->command()->execute()->add(&execute);
    }
    std::vector<std::string>& log;
    ExecuteRecorder execute;
    Ptr<core::CommandCreatedEventArgs> args;
};

class UserInterfaceTest : public ::testing::Test {
protected:
    // Derives all texts from the id: "A" gives the name "Name A", the tooltip "Tip A" and the
    // folder "./resources/A". The result is null if the host refuses the id.
    Ptr<core::CommandDefinition> define(const std::string& id) {
        return ui->commandDefinitions()->addButtonDefinition(id, "Name " + id, "Tip " + id,
                                                             "./resources/" + id);
    }
    Ptr<core::ToolbarControls> qat_controls() {
        return ui->toolbars()->itemById("QAT")->controls();
    }

    // Declared before `ui`, whose initialiser needs the application to be installed already.
    sim::InstalledApplication app;
    Ptr<core::UserInterface> ui = core::Application::get()->userInterface();
    std::vector<std::string> log;
};

// Adds a check box to every command created, so that the host shows its dialog first.
struct DialogAttacher : CreatedAttacher {
    using CreatedAttacher::CreatedAttacher;
    void notify(const Ptr<core::CommandCreatedEventArgs>& args) override {
        // The base class logs the creation, keeps the arguments and attaches the execute handler.
        // Without this call the command would never be seen to run.
        CreatedAttacher::notify(args);
        // The third argument makes it a check box and the last is its initial value, so a dialog
        // confirmed unchanged yields true. The second input reuses the id on purpose and must come
        // back null.
        added = args->command()->commandInputs()->addBoolValueInput("fast", "Fast", true, "", true);
        duplicate = args->command()->commandInputs()->addBoolValueInput("fast", "Again", true);
    }
    Ptr<core::BoolValueCommandInput> added, duplicate;
};

TEST_F(UserInterfaceTest, ACommandWithInputsRunsWhenItsDialogIsConfirmed) {
    auto definition = define("myCommand");
    DialogAttacher created(log);
    ASSERT_TRUE(definition->commandCreated()->add(&created));
    ASSERT_TRUE(qat_controls()->addCommand(definition));
    auto& sim_ui = *app->user_interface_;

    // With no scripted answer the dialog counts as confirmed, and the values stay as the created
    // handler set them.
    sim_ui.click("myCommand"); // no answer: confirmed as shown
    ASSERT_TRUE(created.added);
    EXPECT_FALSE(created.duplicate) << "ids are unique among a command's inputs";
    // The inputs are reached through the arguments of the execute event, so these are the values
    // an add-in finds when its command runs.
    Ptr<core::CommandInputs> inputs = created.execute.args->command()->commandInputs();
    ASSERT_EQ(inputs->count(), 1u);
    Ptr<core::BoolValueCommandInput> fast = inputs->itemById("fast");
    ASSERT_TRUE(fast);
    EXPECT_TRUE(fast->value());
    EXPECT_EQ(fast->name(), "Fast");
    EXPECT_TRUE(fast->isCheckBox());

    // An answer maps input ids to the values to set before confirming. It is queued ahead of the
    // click, because the dialog opens and closes within that call.
    sim_ui.command_dialog_answers.push_back(std::map<std::string, bool>{{"fast", false}});
    sim_ui.click("myCommand");
    EXPECT_FALSE(
        Ptr<core::BoolValueCommandInput>(created.execute.args->command()->commandInputs()->item(0))
            ->value());

    // An empty optional stands for cancelling: the command is created but not executed.
    sim_ui.command_dialog_answers.push_back(std::nullopt);
    sim_ui.click("myCommand");
    // "slow" is no input of this command, and a mistaken script throws instead of being passed
    // over. The throw comes after creation and before execution.
    sim_ui.command_dialog_answers.push_back(std::map<std::string, bool>{{"slow", true}});
    EXPECT_THROW(sim_ui.click("myCommand"), std::invalid_argument);
    // The first two clicks give created and execute, while the cancelled one and the one that
    // throws give created alone. All four count as dialogs shown.
    EXPECT_EQ(log, (std::vector<std::string>{"created", "execute", "created", "execute", "created",
                                             "created"}));
    EXPECT_EQ(sim_ui.command_dialogs_shown, 4);
}

TEST_F(UserInterfaceTest, ClickFiresCreatedThenExecuteWithTheCommand) {
    auto definition = define("myCommand");
    CreatedAttacher created(log);
    ASSERT_TRUE(definition->commandCreated()->add(&created));
    ASSERT_TRUE(qat_controls()->addCommand(definition));

    app->user_interface_->click("myCommand");

    EXPECT_EQ(log, (std::vector<std::string>{"created", "execute"}));
    Ptr<core::Command> command = created.args->command();
    ASSERT_TRUE(command);
    EXPECT_EQ(created.args->firingEvent(), definition->commandCreated());
    EXPECT_EQ(created.args->firingEvent()->sender(), definition);
    EXPECT_EQ(command->parentCommandDefinition(), definition);
    // A command without inputs still has a collection, only an empty one. The host then runs it
    // without a dialog, as no answer is scripted here.
    EXPECT_TRUE(command->commandInputs());

    // A reference to the recorder's member and not a handle of its own, so it turns null when that
    // member is cleared below. It must not be used after that.
    const Ptr<core::CommandEventArgs>& executed = created.execute.args;
    EXPECT_EQ(executed->command(), command);
    EXPECT_EQ(executed->firingEvent(), command->execute());
    Ptr<core::Command> sender = executed->firingEvent()->sender();
    EXPECT_EQ(sender, command);
    ASSERT_EQ(app->user_interface_->commands.size(), 1u);
    EXPECT_EQ(app->user_interface_->commands[0], command);

    // Keeps the event alive on its own, to find out what it says once its command is gone.
    Ptr<core::Event> execute = executed->firingEvent();
    // Every handle that leads to the command has to go: both argument objects, the two locals and
    // the host's own list. If one were left, the command would live on and the event would still
    // have a sender.
    created.execute.args = nullptr;
    created.args = nullptr;
    command = nullptr;
    sender = nullptr;
    app->user_interface_->commands.clear();
    EXPECT_FALSE(execute->sender()) << "the command is gone";

    app->user_interface_->click("myCommand");
    EXPECT_EQ(log.size(), 4u);
    // The old event is still held by `execute`, so the new one can't have been given the same
    // address, and unequal handles do mean different objects.
    EXPECT_NE(created.args->command()->execute(), execute) << "every click makes a new command";
}

TEST_F(UserInterfaceTest, DestroyedOrRemovedHandlersAreNoLongerCalled) {
    auto definition = define("myCommand");
    qat_controls()->addCommand(definition);
    {
        // The handler is destroyed at the end of this block without having been removed. add takes
        // a plain pointer, so unless destruction also detaches the handler, the click below would
        // call an object that no longer exists.
        CreatedAttacher gone(log);
        definition->commandCreated()->add(&gone);
    }
    app->user_interface_->click("myCommand");
    EXPECT_TRUE(log.empty());

    CreatedAttacher removed(log);
    definition->commandCreated()->add(&removed);
    // The result tells whether the handler was attached, so a second removal gives false and does
    // no harm.
    EXPECT_TRUE(definition->commandCreated()->remove(&removed));
    EXPECT_FALSE(definition->commandCreated()->remove(&removed));
    app->user_interface_->click("myCommand");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(definition->commandCreated()->add(nullptr));
}

TEST_F(UserInterfaceTest, DefinitionsNeedAFreshValidId) {
    // Letters, digits and an underscore are accepted. A space, an empty id and an id already in
    // use each give null, and the final count of 1 shows that a refused call leaves nothing
    // behind.
    auto definition = define("first_1");
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->name(), "Name first_1");
    EXPECT_EQ(definition->tooltip(), "Tip first_1");
    EXPECT_EQ(definition->resourceFolder(), "./resources/first_1");
    EXPECT_EQ(ui->commandDefinitions()->itemById("first_1"), definition);
    EXPECT_FALSE(ui->commandDefinitions()->itemById("other"));
    EXPECT_FALSE(define("first_1"));
    EXPECT_FALSE(define("has space"));
    EXPECT_FALSE(define(""));
    EXPECT_EQ(ui->commandDefinitions()->count(), 1u);
}

TEST_F(UserInterfaceTest, ControlsGoWhereThePositionSays) {
    auto controls = qat_controls();
    controls->addCommand(define("A"));
    controls->addCommand(define("B"));
    // The last argument says whether to go before (true) or after (false) the named control. From
    // A, B the order becomes C, A, B, then C, A, D, B. E names a control that isn't there and goes
    // to the end.
    controls->addCommand(define("C"), "A", true);
    controls->addCommand(define("D"), "A", false);
    controls->addCommand(define("E"), "missing", true);
    std::vector<std::string> order;
    for (size_t i = 0; i < controls->count(); ++i) {
        order.push_back(controls->item(i)->id());
        // The index follows the current position, so it changes for controls that others were
        // inserted in front of: A was added first and ends up at 1.
        EXPECT_EQ(controls->item(i)->index(), i);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A", "D", "B", "E"}));
    EXPECT_FALSE(controls->addCommand(ui->commandDefinitions()->itemById("A")))
        << "a second control of one definition";
    EXPECT_FALSE(controls->addCommand(nullptr));

    Ptr<core::ToolbarControl> control = controls->itemById("B");
    ASSERT_TRUE(control);
    // With an argument isVisible sets the state and returns whether that worked; without one it
    // returns the state, here false.
    EXPECT_TRUE(control->isVisible(false));
    EXPECT_FALSE(control->isVisible());
    Ptr<core::CommandControl> command_control = control;
    ASSERT_TRUE(command_control);
    EXPECT_EQ(command_control->commandDefinition()->id(), "B");
}

TEST_F(UserInterfaceTest, DefaultLayoutHasTheRenderPanelAndClickNeedsAControl) {
    Ptr<core::Workspace> render = ui->workspaces()->itemById("FusionRenderEnvironment");
    ASSERT_TRUE(render);
    EXPECT_TRUE(render->toolbarPanels()->itemById("RenderPanel")->controls());
    EXPECT_FALSE(ui->workspaces()->itemById("NoSuchWorkspace"));
    // An id without a control throws, so a mistyped id in a test can't pass for a click that did
    // nothing.
    EXPECT_THROW(app->user_interface_->click("nothing"), std::invalid_argument);

    // A control placed in a panel is found as well.
    auto definition = define("inPanel");
    CreatedAttacher created(log);
    definition->commandCreated()->add(&created);
    render->toolbarPanels()->itemById("RenderPanel")->controls()->addCommand(definition);
    app->user_interface_->click("inPanel");
    EXPECT_EQ(log, (std::vector<std::string>{"created", "execute"}));
}

TEST_F(UserInterfaceTest, FileDialogsAnswerFromTheScriptAndAreRecorded) {
    // Answers are used up in order, one for each dialog shown: a path confirms and an empty
    // optional cancels. When none is left the dialog counts as cancelled, which the third dialog
    // checks.
    app->user_interface_->file_dialog_answers = {"/tmp/out/scene.nbs", std::nullopt};

    Ptr<core::FileDialog> chosen = ui->createFileDialog();
    chosen->filter("Nimbrel scene (*.nbs)");
    chosen->filterIndex(0);
    // The folder is stored exactly as given; the check further down finds the same text, with the
    // placeholder not expanded.
    chosen->initialDirectory("%CSIDL_MYDOCUMENTS%");
    chosen->initialFilename("Bracket v12");
    EXPECT_EQ(chosen->showSave(), core::DialogOK);
    EXPECT_EQ(chosen->filename(), "/tmp/out/scene.nbs");

    Ptr<core::FileDialog> cancelled = ui->createFileDialog();
    EXPECT_EQ(cancelled->showSave(), core::DialogCancel);
    EXPECT_EQ(cancelled->filename(), "");
    EXPECT_EQ(ui->createFileDialog()->showOpen(), core::DialogCancel) << "nothing scripted";

    // All dialogs are recorded, including the third, to which the test keeps no handle. Entry 0
    // holds what the add-in set, and `shown` tells saving from opening.
    const auto& dialogs = app->user_interface_->file_dialogs;
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0]->filter_, "Nimbrel scene (*.nbs)");
    EXPECT_EQ(dialogs[0]->initial_directory_, "%CSIDL_MYDOCUMENTS%");
    EXPECT_EQ(dialogs[0]->initial_filename_, "Bracket v12");
    EXPECT_EQ(dialogs[0]->shown, sim::Shown::Save);
    EXPECT_EQ(dialogs[2]->shown, sim::Shown::Open);

    // Makes createFileDialog return null, so that code calling it can be tested for a host that
    // gives no dialog.
    app->user_interface_->refuses_file_dialogs = true;
    EXPECT_FALSE(ui->createFileDialog());
}

TEST_F(UserInterfaceTest, MessageBoxesAreRecorded) {
    EXPECT_EQ(ui->messageBox("Live link failed."), core::DialogOK);
    // Replaces the default answer of OK. The host returns it as it stands and shows nothing.
    app->user_interface_->message_box_answer = core::DialogNo;
    EXPECT_EQ(ui->messageBox("Sure?", "Title", core::YesNoButtonType, core::WarningIconType),
              core::DialogNo);
    const auto& boxes = app->user_interface_->message_boxes;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Live link failed.");
    // The first call passed only a text, so these three values are the defaults: an empty title, a
    // single OK button and no icon.
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[0].buttons, core::OKButtonType);
    EXPECT_EQ(boxes[0].icon, core::NoIconIconType);
    EXPECT_EQ(boxes[1].title, "Title");
    EXPECT_EQ(boxes[1].buttons, core::YesNoButtonType);
    EXPECT_EQ(boxes[1].icon, core::WarningIconType);
}

} // namespace
