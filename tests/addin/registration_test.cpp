// Starting and stopping the add-in in the in-memory host: where the controls go, what they carry,
// and what survives a second start or a stop.
#include "Core/Application/Document.h"
#include "addin/AddinLifecycle.h"
#include "addin/CommandHandlers.h"
#include "convert/FusionExporter.h"
#include "livelink/registry_fixture.h"
#include "sim/SimApplication.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/sim_meshes.h"
#include "support/user_settings_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace adsk;
using core::Ptr;

namespace {

// Each id names both a command definition and the control made from it, so one constant finds
// either. Render has two ids because its toolbar control and its panel control each have their own
// definition.
const char* const toolbar_render_id = "nimBrel7RenderCommandOnQATCPP";
const char* const panel_render_id = "nimBrel7RenderCommandOnPanelCPP";
const char* const panel_export_id = "nimBrel7ExportCommandOnPanelCPP";
const char* const panel_live_update_id = "nimBrel7LiveUpdateCommandOnPanelCPP";
const char* const render_tooltip = "This command transfers the current scene to Nimbrel 7. Click "
                                   "again to update the scene with any changes.";

/// The item of the in-memory host's list with the id; null when there is none.
template <class List> auto item_with_id(const Ptr<List>& list, const std::string& id) {
    // Default constructed, so it is the null result. Having the list's own element type also gives
    // both return statements the one type that `auto` needs.
    typename std::decay_t<decltype(list->items)>::value_type none;
    for (const auto& item : list->items) {
        if (item && item->id_ == id) {
            return item;
        }
    }
    return none;
}

// Keeps the order of the list, so comparing the result with a vector checks the placement of the
// controls as well as their presence.
std::vector<std::string> ids_of(const Ptr<sim::SimToolbarControls>& controls) {
    std::vector<std::string> ids;
    for (const auto& control : controls->items) {
        ids.push_back(control->id_);
    }
    return ids;
}

/// Arguments of a host that fails with something that is not a std::exception.
class ArgumentsThatThrowAnInt final
    : public sim::Object<core::CommandCreatedEventArgs, core::EventArgs> {
public:
    // Both accessors throw, so the test does not depend on which one a handler reads first.
    core::Ptr<core::Event> firingEvent() const override { throw 7; }
    core::Ptr<core::Command> command() const override { throw 7; }
};

// Gives each test an installed host of its own, and stops the add-in afterwards. The helpers look
// things up in that host on each call, so they see the state after the latest start or stop, and
// they dereference what they find without a check: the toolbar, workspace, panel or definition
// must exist.
class RegistrationTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the host still exists during the stop. It also
    // covers tests that an ASSERT ended early, which keeps a started add-in from reaching the next
    // test.
    ~RegistrationTest() override { stop_addin(); }

    sim::SimUserInterface& ui() { return *app->user_interface_; }
    Ptr<sim::SimToolbarControls> toolbar_controls() {
        return item_with_id(ui().toolbars_, "QAT")->controls_;
    }
    Ptr<sim::SimToolbarControls> render_panel_controls() {
        auto workspace = item_with_id(ui().workspaces_, "FusionRenderEnvironment");
        return item_with_id(workspace->panels_, "RenderPanel")->controls_;
    }
    Ptr<sim::SimCommandDefinition> definition(const std::string& id) {
        return item_with_id(ui().command_definitions_, id);
    }
    // Counts the handlers on the definition's created event. Two of them would make one click set
    // its command up twice, so the tests expect exactly one after any number of starts.
    size_t handlers_of(const std::string& id) {
        return definition(id)->command_created_->handler_count();
    }

    // Declared before the host, so it is in place before the host is built and goes away after it.
    nimbrel_test::OwnUserSettingsFolder settings_folder_;
    sim::InstalledApplication app;
};

TEST_F(RegistrationTest, PlacesTheRenderControlOnTheToolbarAndTheOthersInTheRenderPanel) {
    ASSERT_TRUE(start_addin());

    EXPECT_EQ(ids_of(toolbar_controls()), std::vector<std::string>{toolbar_render_id});
    EXPECT_EQ(ids_of(render_panel_controls()),
              (std::vector<std::string>{panel_render_id, panel_live_update_id, panel_export_id}));
    for (const auto& controls : {toolbar_controls(), render_panel_controls()}) {
        for (const auto& control : controls->items) {
            EXPECT_TRUE(control->visible_) << control->id_;
            // Live update is the one control placed relative to another: its position id is the
            // panel's render control and `before` is false, which puts it between render and
            // export. The others carry an empty position id with `before` true.
            const bool beside_render = control->id_ == panel_live_update_id;
            EXPECT_EQ(control->position_id, beside_render ? panel_render_id : "") << control->id_;
            EXPECT_EQ(control->before, !beside_render) << control->id_;
        }
    }
    // Live update is a check box, not a plain button. The assert has to come before the
    // dereference on the next line.
    sim::SimCheckBoxControlDefinition* check_box = definition(panel_live_update_id)->check_box();
    ASSERT_TRUE(check_box);
    EXPECT_FALSE(check_box->checked_) << "off at first";

    // One row for each definition, so a wrong text or folder is reported by itself. Live update
    // expects an empty folder, as it has no icons of its own.
    struct Expected {
        const char *id, *name, *tooltip, *folder;
    };
    for (const Expected& expected : {
             Expected{toolbar_render_id, "Render in Nimbrel 7", render_tooltip,
                      "./resources/render_command"},
             Expected{panel_render_id, "Render in Nimbrel 7", render_tooltip,
                      "./resources/render_command"},
             Expected{panel_export_id, "Export to Nimbrel .nbs",
                      "This command exports the current scene to a Nimbrel .nbs file.",
                      "./resources/export_command"},
             Expected{panel_live_update_id, "Live update in Nimbrel 7",
                      "While checked, every change to the design goes to Nimbrel 7 by itself, "
                      "shortly after the edit, and Nimbrel's camera follows the view.",
                      ""},
         }) {
        auto made = definition(expected.id);
        ASSERT_TRUE(made) << expected.id;
        EXPECT_EQ(made->name_, expected.name);
        EXPECT_EQ(made->tooltip_, expected.tooltip);
        EXPECT_EQ(made->resource_folder_, expected.folder);
        EXPECT_EQ(made->command_created_->handler_count(), 1u) << expected.id;
    }
}

TEST_F(RegistrationTest, StartingAgainWithoutAStopLeavesTheControlsAsTheyAre) {
    ASSERT_TRUE(start_addin());
    // The hidden state serves as a marker. A control that was removed and made again would be
    // visible, as the placement test shows, so finding it still hidden later proves that the
    // second start kept the same control.
    toolbar_controls()->items[0]->visible_ = false; // the user hid it
    ASSERT_TRUE(start_addin());

    EXPECT_EQ(ids_of(toolbar_controls()), std::vector<std::string>{toolbar_render_id});
    EXPECT_EQ(ids_of(render_panel_controls()),
              (std::vector<std::string>{panel_render_id, panel_live_update_id, panel_export_id}));
    EXPECT_FALSE(toolbar_controls()->items[0]->visible_);
    // Four controls, four definitions. A second start that registered its commands again would
    // show here even if the controls looked right.
    EXPECT_EQ(ui().command_definitions_->items.size(), 4u);
    for (const char* id :
         {toolbar_render_id, panel_render_id, panel_export_id, panel_live_update_id}) {
        EXPECT_EQ(handlers_of(id), 1u) << id;
    }
}

TEST_F(RegistrationTest, AControlThatWasRemovedComesBackOnItsExistingDefinitionWithOneHandler) {
    ASSERT_TRUE(start_addin());
    // Removes only the control; its definition stays registered with the handler from the first
    // start. The second start has to reuse that definition and must not attach another handler to
    // it.
    toolbar_controls()->items.clear();
    ASSERT_TRUE(start_addin());

    EXPECT_EQ(ids_of(toolbar_controls()), std::vector<std::string>{toolbar_render_id});
    EXPECT_EQ(ui().command_definitions_->items.size(), 4u);
    EXPECT_EQ(handlers_of(toolbar_render_id), 1u);
    EXPECT_EQ(handlers_of(panel_render_id), 1u);
}

TEST_F(RegistrationTest, StopTakesOutEverythingStartPutIn) {
    // A command that belongs to the host, added before the start, so that a stop which simply
    // cleared the lists would be caught.
    auto native = ui().command_definitions_->append("NativeCommand", "n", "t", "f");
    auto native_control = toolbar_controls()->addCommand(native, "", true);
    ASSERT_TRUE(start_addin());
    // Both are held before the stop. Afterwards the definition is gone from the list, so a lookup
    // by id would give null and neither its validity nor its handler count could be read.
    auto toolbar_definition = definition(toolbar_render_id);
    auto toolbar_event = toolbar_definition->command_created_;

    ASSERT_TRUE(stop_addin());

    EXPECT_EQ(ids_of(toolbar_controls()), std::vector<std::string>{"NativeCommand"});
    EXPECT_TRUE(render_panel_controls()->items.empty());
    ASSERT_EQ(ui().command_definitions_->items.size(), 1u);
    EXPECT_EQ(ui().command_definitions_->items[0], native);
    EXPECT_FALSE(toolbar_definition->isValid());
    EXPECT_EQ(toolbar_event->handler_count(), 0u);
    // These are static pointers that a start fills. Left set after a stop, they would keep host
    // objects alive beyond the add-in.
    EXPECT_FALSE(FusionExporter::held_application);
    EXPECT_FALSE(FusionExporter::held_user_interface);
}

// The host keeps what an add-in leaves behind when it stops; a start after a stop must still give
// one working control of each command, each running its command once per click.
TEST_F(RegistrationTest, StopThenStartThenOneClickRunsEachCommandOnce) {
    app->add_document("Bracket v1")->add_design(adsk::fusion::MillimeterDistanceUnits, "Bracket");
    ASSERT_TRUE(start_addin());
    ASSERT_TRUE(stop_addin());
    ASSERT_TRUE(start_addin());

    for (const char* id : {toolbar_render_id, panel_render_id, panel_export_id}) {
        EXPECT_EQ(handlers_of(id), 1u) << id;
    }
    ui().click(panel_export_id); // the dialog is cancelled
    // One dialog for one click. A handler left over from the first start would have opened a
    // second one.
    EXPECT_EQ(ui().file_dialogs.size(), 1u);
    // Without an active document a click still creates its command but the command does nothing.
    // The handler count can then be read for all three ids without more dialogs, which is why the
    // count at the end is still one.
    app->active_document_ = nullptr;
    for (const char* id : {toolbar_render_id, panel_render_id, panel_export_id}) {
        SCOPED_TRACE(id);
        ui().click(id);
        // The newest command is the one this click created; one handler on its execute event means
        // one run.
        EXPECT_EQ(ui().commands.back()->execute_->handler_count(), 1u) << "runs once per click";
    }
    EXPECT_EQ(ui().file_dialogs.size(), 1u);
}

// The panels are created in the order given, so a case decides which one is last. `expected_panel`
// names the single panel that should receive all three controls.
struct LastWorkspaceCase {
    const char* label;
    std::vector<std::string> last_workspace_panels;
    std::string expected_panel;
};

class WithoutTheRenderWorkspace : public RegistrationTest,
                                  public testing::WithParamInterface<LastWorkspaceCase> {};

TEST_P(WithoutTheRenderWorkspace, ThePanelCommandsGoToTheLastWorkspace) {
    const LastWorkspaceCase& c = GetParam();
    // Built after the fixture's own host and installed in its place: the start below puts its
    // controls here.
    sim::InstalledApplication fresh;
    auto& workspaces = fresh->user_interface_->workspaces_->items;
    std::erase_if(workspaces, [](const auto& w) { return w->id_ == "FusionRenderEnvironment"; });
    // Appended after the render workspace was taken out, so it is the last one in the list and the
    // one the fallback should choose.
    auto last = fresh->user_interface_->workspaces_->append("OtherEnvironment");
    for (const auto& panel : c.last_workspace_panels) {
        last->panels_->append(panel);
    }

    ASSERT_TRUE(start_addin());

    // Goes through every panel, not just the expected one, so controls that land in two places
    // fail as well.
    for (const auto& panel : last->panels_->items) {
        EXPECT_EQ(
            ids_of(panel->controls_),
            panel->id_ == c.expected_panel
                ? (std::vector<std::string>{panel_render_id, panel_live_update_id, panel_export_id})
                : std::vector<std::string>{})
            << panel->id_;
    }
    // The first workspace left must stay empty, which tells a fallback to the last workspace from
    // one to the first.
    for (const auto& panel : workspaces.front()->panels_->items) {
        EXPECT_TRUE(panel->controls_->items.empty()) << panel->id_;
    }
    // `fresh` is destroyed at the end of this body, before the fixture's destructor runs its own
    // stop, so the add-in has to let go of it here.
    stop_addin();
}

// In the first case RenderPanel sits in the middle, so neither taking the first panel nor taking
// the last one would pass. In the second no panel has that id, and the last one is expected.
INSTANTIATE_TEST_SUITE_P(RegistrationTest, WithoutTheRenderWorkspace,
                         testing::Values(LastWorkspaceCase{"its render panel",
                                                           {"First", "RenderPanel", "Last"},
                                                           "RenderPanel"},
                                         LastWorkspaceCase{
                                             "else its last panel", {"First", "Last"}, "Last"}),
                         nimbrel_test::LabelName());

class WithoutAWorkspaceOrPanel : public RegistrationTest,
                                 public testing::WithParamInterface<bool> {};

TEST_P(WithoutAWorkspaceOrPanel, OnlyTheToolbarControlIsPlaced) {
    // True removes all workspaces; false keeps them but empties each one's panel list. Both leave
    // the panel commands with nowhere to go, and the start still succeeds.
    const bool no_workspace = GetParam();
    sim::InstalledApplication fresh;
    auto& workspaces = fresh->user_interface_->workspaces_->items;
    if (no_workspace) {
        workspaces.clear();
    } else {
        for (const auto& workspace : workspaces) {
            workspace->panels_->items.clear();
        }
    }

    EXPECT_TRUE(start_addin());

    auto qat = item_with_id(fresh->user_interface_->toolbars_, "QAT");
    EXPECT_EQ(ids_of(qat->controls_), std::vector<std::string>{toolbar_render_id});
    // Only the toolbar render definition. The panel commands must not leave definitions behind
    // when there is no panel to show them in.
    EXPECT_EQ(fresh->user_interface_->command_definitions_->items.size(), 1u);
    stop_addin();
}

INSTANTIATE_TEST_SUITE_P(RegistrationTest, WithoutAWorkspaceOrPanel, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "no_workspace" : "no_panel";
                         });

TEST_F(RegistrationTest, AMissingQuickAccessToolbarFailsBeforeAnyPanelCommand) {
    std::erase_if(ui().toolbars_->items, [](const auto& t) { return t->id_ == "QAT"; });

    // A missing toolbar is thrown, unlike a host with no toolbar list at all, where the start
    // returns false. The empty panel on the next line shows that the toolbar is dealt with before
    // the panel.
    EXPECT_THROW(start_addin(), std::exception);
    EXPECT_TRUE(render_panel_controls()->items.empty());
}

// `spoil` is a plain function pointer, so the case lambdas cannot capture and get the host's parts
// as arguments.
struct UnhookedCase {
    const char* label;
    void (*spoil)(sim::SimUserInterface&, sim::SimToolbarControls& panel);
    std::vector<std::string> expected_panel;
};

class UnhookedPanelRenderCommand : public RegistrationTest,
                                   public testing::WithParamInterface<UnhookedCase> {};

// The export command is added only once the panel's render command is in place with its handler.
// When that fails, the start still returns true, but neither an export control nor an export
// definition may appear.
TEST_P(UnhookedPanelRenderCommand, KeepsTheExportCommandOut) {
    const UnhookedCase& c = GetParam();
    sim::InstalledApplication fresh;
    auto render_ws = item_with_id(fresh->user_interface_->workspaces_, "FusionRenderEnvironment");
    auto panel = item_with_id(render_ws->panels_, "RenderPanel");
    c.spoil(*fresh->user_interface_, *panel->controls_);

    EXPECT_TRUE(start_addin());

    EXPECT_EQ(ids_of(panel->controls_), c.expected_panel);
    EXPECT_FALSE(fresh->user_interface_->command_definitions_->itemById(panel_export_id));
    stop_addin();
}

INSTANTIATE_TEST_SUITE_P(
    RegistrationTest, UnhookedPanelRenderCommand,
    testing::Values(UnhookedCase{"definition without created event",
                                 [](sim::SimUserInterface& ui, sim::SimToolbarControls&) {
                                     // Registers the definition under the render id before the
                                     // start. The start reuses an existing definition, and this
                                     // one has no created event to attach a handler to.
                                     auto made = ui.command_definitions_->append(panel_render_id,
                                                                                 "n", "t", "f");
                                     made->command_created_ = nullptr;
                                 },
                                 {}},
                    UnhookedCase{"panel refuses controls",
                                 [](sim::SimUserInterface&, sim::SimToolbarControls& panel) {
                                     // Here the definition can be made as usual; it is placing its
                                     // control that fails.
                                     panel.refuses_additions = true;
                                 },
                                 {}}),
    nimbrel_test::LabelName());

struct SpoiledHost {
    const char* label;
    void (*spoil)(sim::SimApplication&);
};

class HostWithoutWhatRegistrationNeeds : public RegistrationTest,
                                         public testing::WithParamInterface<SpoiledHost> {};

TEST_P(HostWithoutWhatRegistrationNeeds, IsRefused) {
    sim::InstalledApplication fresh;
    // Taken before the host is spoiled, so the toolbars can still be examined in the case that
    // clears the application's own pointer to the user interface.
    auto ui = fresh->user_interface_;
    GetParam().spoil(*fresh);
    EXPECT_FALSE(start_addin());
    // The toolbar list is null in one of the cases, so it is checked before the loop.
    if (ui && ui->toolbars_) {
        // A refused start must place nothing, even where a toolbar was there to use. With no
        // workspace list the toolbar stays empty, whereas an empty workspace list still gets the
        // toolbar control.
        for (const auto& toolbar : ui->toolbars_->items) {
            EXPECT_TRUE(toolbar->controls_->items.empty());
        }
    }
    // A stop must also be harmless after a start that was refused; its result is not checked.
    stop_addin();
}

INSTANTIATE_TEST_SUITE_P(
    RegistrationTest, HostWithoutWhatRegistrationNeeds,
    testing::Values(
        SpoiledHost{"no user interface",
                    [](sim::SimApplication& a) { a.user_interface_ = nullptr; }},
        SpoiledHost{
            "no command definitions",
            [](sim::SimApplication& a) { a.user_interface_->command_definitions_ = nullptr; }},
        SpoiledHost{"no toolbars",
                    [](sim::SimApplication& a) { a.user_interface_->toolbars_ = nullptr; }},
        SpoiledHost{"no workspaces",
                    [](sim::SimApplication& a) { a.user_interface_->workspaces_ = nullptr; }}),
    nimbrel_test::LabelName());

TEST_F(RegistrationTest, NoHostApplicationIsRefused) {
    // Leaves no host installed while the fixture's object still exists, so the stop in the
    // fixture's destructor also runs without a host.
    adsk::host::installApplication(nullptr);
    EXPECT_FALSE(start_addin());
}

TEST_F(RegistrationTest, ClickingBeforeADocumentIsActiveDoesNothing) {
    ASSERT_TRUE(start_addin());
    for (const char* id : {toolbar_render_id, panel_render_id, panel_export_id}) {
        ui().click(id);
    }
    // No dialog means that no export ran; no message box means that the missing document is not
    // reported as an error.
    EXPECT_TRUE(ui().file_dialogs.empty());
    EXPECT_TRUE(ui().message_boxes.empty());
}

// `exports` selects the expected trace of a click: true gives one file dialog and no message box,
// false no dialog and one box.
struct ControlCase {
    const char* label;
    const char* id;
    bool exports;
};

class EachControl : public RegistrationTest, public testing::WithParamInterface<ControlCase> {};

// The export asks for a file; a render, with no renderer installed, reports the failed link.
TEST_P(EachControl, RunsItsOwnCommand) {
    const ControlCase& c = GetParam();
    // Without a registry entry the renderer cannot be found, so a render fails on any machine and
    // its message box shows that it ran.
    nimbrel_test::use_no_registry();
    ASSERT_TRUE(start_addin());
    app->add_document("Bracket v1");
    ui().click(c.id);
    EXPECT_EQ(ui().file_dialogs.size(), c.exports ? 1u : 0u);
    EXPECT_EQ(ui().message_boxes.size(), c.exports ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(RegistrationTest, EachControl,
                         testing::Values(ControlCase{"toolbar render", toolbar_render_id, false},
                                         ControlCase{"panel render", panel_render_id, false},
                                         ControlCase{"panel export", panel_export_id, true}),
                         nimbrel_test::LabelName());

// Needed because the case struct names the fixture in its function types, while the fixture's base
// class needs the complete case struct.
class HandlerFailure;

// `spoil` runs after the start and after the document is made, then `act` triggers the failure.
// `shown` is a function because the expected text can contain a path that is known only once the
// fixture has made its scratch folder.
struct HandlerFailureCase {
    const char* label;
    std::function<void(HandlerFailure&)> spoil;
    std::function<void(HandlerFailure&)> act;
    std::function<std::string(const HandlerFailure&)> shown;
};

// Makes `ui` public, since the lambdas and free functions in the cases are not members and could
// not reach the protected one.
class HandlerFailure : public RegistrationTest,
                       public testing::WithParamInterface<HandlerFailureCase> {
public:
    using RegistrationTest::ui;

    /// A file in a folder that does not exist.
    std::string unopenable() const {
        return (scratch.path() / "missing folder" / "a.nbs").string();
    }

    // Kept as a member so that a case can damage the document that the command is about to read.
    Ptr<sim::SimDocument> document;
    nimbrel_test::ScratchDir scratch;
};

TEST_P(HandlerFailure, IsShownAndStaysOutOfTheHost) {
    ASSERT_TRUE(start_addin());
    document = app->add_document("Bracket v1");
    document->add_design(adsk::fusion::MillimeterDistanceUnits, "Bracket");
    const HandlerFailureCase& c = GetParam();
    c.spoil(*this);
    // The call comes from the host, so an exception must end inside the handler and turn into
    // exactly one message box.
    EXPECT_NO_THROW(c.act(*this));
    ASSERT_EQ(ui().message_boxes.size(), 1u);
    EXPECT_EQ(ui().message_boxes[0].text, c.shown(*this));
    EXPECT_EQ(ui().message_boxes[0].title, "");
    EXPECT_FALSE(ui().message_boxes[0].over_progress_dialog) << "the dialog is hidden first";
}

void click_export(HandlerFailure& t) {
    t.ui().click(panel_export_id);
}

void spoil_nothing(HandlerFailure&) {}

/// A text shown whatever the test's files are called.
std::function<std::string(const HandlerFailure&)> shows(std::string text) {
    // Captures the text by value, because the returned function is called long after the argument
    // is gone.
    return [text](const HandlerFailure&) { return text; };
}

INSTANTIATE_TEST_SUITE_P(
    RegistrationTest, HandlerFailure,
    testing::Values(
        HandlerFailureCase{
            "the file cannot be opened",
            [](HandlerFailure& t) { t.ui().file_dialog_answers.push_back(t.unopenable()); },
            click_export,
            [](const HandlerFailure& t) {
                // The path appears twice: once in quotes within the reason, then on a second line
                // before the system's error text. That text comes from strerror, so the test does
                // not depend on the platform's wording.
                return "Export failed. Reason: \"could not open file: \"" + t.unopenable() +
                       "\"\"\n" + t.unopenable() + ": " + std::strerror(ENOENT);
            }},
        HandlerFailureCase{
            "the host gives no product list",
            [](HandlerFailure& t) {
                // A file name has to be answered here; with a cancelled dialog the export would
                // end before it asked for the product list.
                t.ui().file_dialog_answers.push_back((t.scratch.path() / "b.nbs").string());
                t.document->products_ = nullptr;
            },
            click_export,
            shows("Export failed. Reason: \"The host did not give an object the command needs.\"")},
        HandlerFailureCase{"a created handler without event arguments", spoil_nothing,
                           [](HandlerFailure&) {
                               // Calls the handler directly, since a click in the host would
                               // supply arguments. The message starts with the failed live link,
                               // where the export handlers start theirs with the failed export.
                               RenderCommandCreatedHandler handler;
                               handler.notify(nullptr);
                           },
                           shows("Live link failed. Reason: \"The host did not give an object "
                                 "the command needs.\"")},
        HandlerFailureCase{"a failure that is not a std::exception", spoil_nothing,
                           [](HandlerFailure&) {
                               // The accessors throw the int 7, which a catch of std::exception
                               // lets through. Only a catch-all stops it, and with no message to
                               // read from an int the text is a general one.
                               ExportCommandCreatedHandler handler;
                               handler.notify(sim::make<ArgumentsThatThrowAnInt>());
                           },
                           shows("Export failed. Reason: \"An unknown error occurred.\"")}),
    nimbrel_test::LabelName());

class MessageBoxThatThrows : public RegistrationTest,
                             public testing::WithParamInterface<ControlCase> {};

// With nowhere left to report a failure to, the host still gets its thread back.
TEST_P(MessageBoxThatThrows, StaysOutOfTheHost) {
    nimbrel_test::use_no_registry();
    ASSERT_TRUE(start_addin());
    app->add_document("Bracket v1")->add_design(adsk::fusion::MillimeterDistanceUnits, "Bracket");
    nimbrel_test::ScratchDir scratch;
    // Makes the export fail, as the folder does not exist. The render opens no dialog and fails on
    // the missing registry entry instead, so both cases reach the message box.
    ui().file_dialog_answers.push_back((scratch.path() / "missing folder" / "a.nbs").string());
    // Set after the start, so that only the report of the click's failure is affected.
    ui().message_box_throws = true;
    EXPECT_NO_THROW(ui().click(GetParam().id));
    EXPECT_TRUE(ui().message_boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(RegistrationTest, MessageBoxThatThrows,
                         testing::Values(ControlCase{"export", panel_export_id, true},
                                         ControlCase{"render", toolbar_render_id, false}),
                         nimbrel_test::LabelName());

// A command lets the host process events while it works; a click then, on either command, must not
// start a second one on the same conversion context.
TEST_F(RegistrationTest, ASecondClickDuringARunningCommandDoesNothingAndTheFirstCompletes) {
    nimbrel_test::use_no_registry();
    ASSERT_TRUE(start_addin());
    // Gives the export something to write; the body's name is looked for in the file at the end.
    nimbrel_test::add_unit_triangle(
        app->add_document("Bracket v1")
            ->add_design(adsk::fusion::MillimeterDistanceUnits, "Bracket")
            ->root_->add_body("Plate")
            ->add_face());
    nimbrel_test::ScratchDir scratch;
    const auto file = scratch.path() / "bracket.nbs";
    ui().file_dialog_answers.push_back(file.string());
    // An answer for a nested export, so that one would leave a file to find instead of being
    // cancelled unnoticed.
    ui().file_dialog_answers.push_back((scratch.path() / "nested.nbs").string());
    for (const char* id : {panel_export_id, toolbar_render_id, panel_render_id}) {
        // The keys number the host's events. The size is read before the new entry is inserted, so
        // the three clicks get keys 1, 2 and 3 and come at separate events. `id` is captured by
        // value because the loop has ended when the clicks happen.
        ui().at_event[static_cast<int>(ui().at_event.size()) + 1] = [this, id] { ui().click(id); };
    }

    ui().click(panel_export_id);

    EXPECT_TRUE(ui().at_event.empty()) << "every click came while the export ran";
    EXPECT_EQ(ui().file_dialogs.size(), 1u) << "no nested export";
    // A render that ran would have failed on the missing registry entry and shown a box.
    EXPECT_TRUE(ui().message_boxes.empty()) << "no nested render";
    EXPECT_NE(nimbrel_test::read_file(file).find("group \"Plate\""), std::string::npos);
    // Checked before the last click, which may use the answer that is still waiting and create
    // this file.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "nested.nbs"));

    // The block on nested commands must end with the command that set it, or the add-in would
    // ignore clicks from here on.
    ui().click(panel_export_id);
    EXPECT_EQ(ui().file_dialogs.size(), 2u) << "once the command ended, a click runs again";
}

TEST_F(RegistrationTest, ADocumentClosedDuringACommandEndsItWithTheOldFileKept) {
    ASSERT_TRUE(start_addin());
    auto document = app->add_document("Bracket v1");
    document->add_design(adsk::fusion::MillimeterDistanceUnits, "Bracket");
    nimbrel_test::ScratchDir scratch;
    const auto file = scratch.path() / "bracket.nbs";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the export starts.
    std::ofstream(file) << "the user's scene";
    ui().file_dialog_answers.push_back(file.string());
    // Closes the document at the first event of the running export. Capturing by reference works
    // because the action runs inside the click below, while the locals exist.
    ui().at_event[1] = [&] { app->close_document(document); };

    ui().click(panel_export_id);

    EXPECT_EQ(nimbrel_test::read_file(file), "the user's scene");
    // Counts the entries of the scratch folder; the default-constructed iterator marks the end.
    // The one entry is the user's file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1)
        << "no temporary file is left behind";
    ASSERT_EQ(ui().message_boxes.size(), 1u);
    EXPECT_EQ(ui().message_boxes[0].text,
              "Export failed. Reason: \"The design was closed while the command ran.\"");
    EXPECT_FALSE(ui().message_boxes[0].over_progress_dialog);
}

// Each flag takes out one thing the handler needs: the command itself, or the execute event on it.
struct CreatedCase {
    const char* label;
    bool without_command;
    bool without_event;
};

class CreatedHandler : public testing::TestWithParam<CreatedCase> {};

TEST_P(CreatedHandler, AttachesItsExecutedHandlerOnlyToAWholeCommand) {
    const CreatedCase& c = GetParam();
    auto definition = sim::make<sim::SimCommandDefinition>("id", "name", "tip", "folder");
    auto command = sim::make<sim::SimCommand>(definition);
    // Held separately because one case sets the command's own pointer to null; the event can then
    // still be asked for its handlers.
    auto execute = command->execute_;
    auto args = sim::make<sim::SimCommandCreatedEventArgs>();
    args->command_ = command;
    if (c.without_command) {
        args->command_ = nullptr;
    }
    if (c.without_event) {
        command->execute_ = nullptr;
    }

    RenderCommandCreatedHandler handler;
    EXPECT_NO_THROW(handler.notify(args));

    // The condition covers both flags: if either is set 0 handlers are expected, otherwise 1.
    EXPECT_EQ(execute->handler_count(), c.without_command || c.without_event ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(CreatedHandler, CreatedHandler,
                         testing::Values(CreatedCase{"whole command", false, false},
                                         CreatedCase{"no command", true, false},
                                         CreatedCase{"no event", false, true}),
                         nimbrel_test::LabelName());

// `spoil` gets both the arguments and the command, since what is missing can be in either. `runs`
// is true only for the case that changes nothing.
struct ExecutedCase {
    const char* label;
    void (*spoil)(sim::SimCommandEventArgs&, sim::SimCommand&);
    bool runs;
};

// Not derived from the registration fixture, so the test makes its own host and has to stop the
// add-in itself before that host goes away.
class ExecutedHandler : public testing::TestWithParam<ExecutedCase> {};

TEST_P(ExecutedHandler, RunsOnlyForAWholeCommand) {
    const ExecutedCase& c = GetParam();
    sim::InstalledApplication app;
    ASSERT_TRUE(start_addin());
    // Needed even for the whole command: without an active document the export would do nothing,
    // and the cases could not be told apart.
    app->add_document("Bracket v1");
    auto definition = sim::make<sim::SimCommandDefinition>("id", "name", "tip", "folder");
    auto command = sim::make<sim::SimCommand>(definition);
    auto args = sim::make<sim::SimCommandEventArgs>();
    // Puts together by hand what the host would pass on a click, so that each part can be spoiled
    // alone.
    args->firing_event_ = command->execute_;
    args->command_ = command;
    c.spoil(*args, *command);

    NBExportCommandExecutedHandler handler;
    handler.notify(args);

    // The file dialog is the sign that the command ran; no answer is queued, so it is cancelled
    // and nothing is written.
    EXPECT_EQ(app->user_interface_->file_dialogs.size(), c.runs ? 1u : 0u);
    stop_addin();
}

INSTANTIATE_TEST_SUITE_P(
    ExecutedHandler, ExecutedHandler,
    testing::Values(ExecutedCase{"whole command",
                                 [](sim::SimCommandEventArgs&, sim::SimCommand&) {}, true},
                    ExecutedCase{"no firing event",
                                 [](sim::SimCommandEventArgs& a, sim::SimCommand&) {
                                     a.firing_event_ = nullptr;
                                 },
                                 false},
                    ExecutedCase{"no sender",
                                 [](sim::SimCommandEventArgs& a, sim::SimCommand&) {
                                     // The event exists but was made with a null sender, so a
                                     // check of the event alone is not enough.
                                     a.firing_event_ =
                                         sim::make<sim::SimCommandEvent>("OnExecute", nullptr);
                                 },
                                 false},
                    ExecutedCase{"sender is not a command",
                                 [](sim::SimCommandEventArgs& a, sim::SimCommand&) {
                                     auto event =
                                         sim::make<sim::SimCommandEvent>("OnExecute", nullptr);
                                     // The event names itself as its sender: an object that is
                                     // there but is not a command. A null check passes it, so the
                                     // handler has to test the type too.
                                     event->sender_ = event.get();
                                     a.firing_event_ = event;
                                 },
                                 false},
                    ExecutedCase{"command without inputs",
                                 [](sim::SimCommandEventArgs&, sim::SimCommand& command) {
                                     // The sender is a real command here, and only its list of
                                     // inputs is missing.
                                     command.inputs_ = nullptr;
                                 },
                                 false}),
    nimbrel_test::LabelName());

TEST(ExecutedHandler, WithNoHostAFailureEndsInTheHandler) {
    // Made without an installed host, and given null arguments. With a host, null arguments to a
    // created handler end in a message box.
    NBExportCommandExecutedHandler handler;
    EXPECT_NO_THROW(handler.notify(nullptr)) << "with no host to show it in, a failure ends there";
}

} // namespace
