// Both commands in the host's progress dialog: what it shows, and a cancel at chosen steps.
#include "addin/CommandProgress.h"
#include "addin/ExportCommand.h"
#include "addin/RenderCommand.h"
#include "addin/ResponsiveLiveLink.h"
#include "convert/FusionExporter.h"
#include "importers/sceneapi/livelink/RepeatLinkFactory.h"
#include "livelink/fake_live_link.h"
#include "sim/SimApplication.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace nimbrel_test;
using adsk::core::Ptr;
using adsk::sim::SimProgressDialog;

namespace {

// An empty instance list stands for a host with no renderer running. render() puts as many of
// these as asked in front of the list that names one.
const std::string no_renderer = instances({});
// The 11 is the key under which render() scripts the scene answer, and 9001 matches the port that
// the fixture's LinkSceneApi is given, so the three have to change together.
const std::string renderer_on_9001 = instances({instance(7, 11, 9001)});
// The answer of a renderer that already holds the set "Bench". Clicks after the first pass it to
// render(); with the empty scene instead, the renderer would appear to have lost the model.
const std::string scene_with_bench =
    "<scene_info><scene><set name=\"Bench\"/></scene></scene_info>";

// A millimetre design: the root holds a body and places a part with a body of its own. Its
// meshes have a normal and texture coordinates per node, as the host's do.
class CommandProgressTest : public ::testing::Test {
protected:
    // The part gets 3 nodes and 1 triangle, the root's body 4 nodes and 2 triangles. With four
    // bytes a number that is 36 + 36 + 24 + 12 = 108 bytes for the part and 48 + 48 + 32 + 24 =
    // 152 for the body. The expected messages rest on these sums, so a change to either mesh
    // changes the 260 and 152 in the tests below.
    CommandProgressTest() {
        design = document->add_design(adsk::fusion::MillimeterDistanceUnits, "Bench");
        auto part = design->add_component("Part", 1, 1);
        part->add_body("Block")->add_face()->add_mesh({0, 0, 0, 1, 0, 0, 0, 1, 0},
                                                      {0, 0, 1, 0, 0, 1, 0, 0, 1},
                                                      {0, 0, 1, 0, 0, 1}, {0, 1, 2});
        design->root_->add_occurrence(part);
        design->root_->add_body("Top")->add_face()->add_mesh(
            {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1},
            {0, 0, 1, 0, 0, 1, 1, 1}, {0, 1, 2, 1, 3, 2});
    }

    // The simulated host's own counters and switches are reached through here. Its event count
    // runs on over all commands of a test, so a later command's events are numbered from where the
    // earlier one stopped.
    adsk::sim::SimUserInterface& ui() { return *application->user_interface_; }
    /// The one dialog the command made.
    SimProgressDialog& dialog() {
        // A test that runs a second command has to clear progress_dialogs first, or this check
        // sees two dialogs. It is an EXPECT because an ASSERT cannot return from a function that
        // yields a reference.
        EXPECT_EQ(ui().progress_dialogs.size(), 1u);
        return *ui().progress_dialogs.back();
    }

    // Queues the answer before running the command, since the file dialog opens and is answered
    // inside export_scene.
    void export_to(const std::filesystem::path& file) {
        ui().file_dialog_answers.push_back(file.string());
        export_scene(context, document);
    }

    /// One click: the renderer on 9001, whose scene is `scene_answer`, is listed after
    /// `lists_before` empty lists, so that the command starts one and waits for it.
    void render(int lists_before = 0, const std::string& scene_answer = empty_scene) {
        // The lists are served in order, so lists_before = 1 means that the first look finds
        // nothing and a later one finds the renderer.
        std::vector<std::optional<std::string>> lists(lists_before, no_renderer);
        lists.push_back(renderer_on_9001);
        ScriptedQueryApi query(log, std::move(lists), {{11, scene_answer}});
        // The link, query and factory are new for each click, while context and log belong to the
        // fixture. What an earlier click had confirmed therefore carries over to the next, and so
        // do its log entries unless the test clears them.
        FakeLiveLink services(log, &scene, &query, true, PortRange{});
        // Declared before the link and the factory that work through it, so that it is destroyed
        // after them.
        CommandProgress progress(context.user_interface, "Render in Nimbrel 7", document);
        // Wraps the plain link so that a pause between two looks for the renderer reports to the
        // progress dialog and can be cancelled.
        ResponsiveLiveLink responsive(services, progress);
        qor::RepeatLinkFactory factory(responsive, 3, 250);
        render_scene(context, document, factory, progress);
    }

    /// An export that kept or replaced the file leaves it alone in the folder, with no temporary
    /// one.
    long files_in_scratch() const {
        // The braces make a default directory_iterator, which is the end iterator, so the distance
        // is the number of entries.
        return std::distance(std::filesystem::directory_iterator(scratch.path()), {});
    }

    // Equal neighbours pass, because a step may change the message without moving the bar. The
    // first check has to be an ASSERT: it leaves this helper before back() is called on an empty
    // vector.
    static void expect_rising_to_the_maximum(const std::vector<int>& values) {
        ASSERT_FALSE(values.empty());
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()))
            << ::testing::PrintToString(values);
        EXPECT_EQ(values.back(), CommandProgress::maximum);
    }

    // Members are built in this order: the document comes from the application, the context takes
    // its interface, and the scene link keeps the log declared above it.
    adsk::sim::InstalledApplication application;
    Ptr<adsk::sim::SimDocument> document = application->add_document("Bench v2");
    Ptr<adsk::sim::SimDesign> design;
    FusionExporter context{application->user_interface_, application.application};
    ScratchDir scratch;
    CallLog log;
    LinkSceneApi scene{log, {9001}};
};

TEST_F(CommandProgressTest, ExportShowsItsStepsWithTheirCounts) {
    export_to(scratch.path() / "bench.nbs");

    SimProgressDialog& shown = dialog();
    EXPECT_EQ(shown.title_, "Export to Nimbrel .nbs");
    EXPECT_EQ(shown.delay_, 1);
    EXPECT_EQ(shown.minimum_, 0);
    EXPECT_EQ(shown.maximum_, CommandProgress::maximum);
    EXPECT_TRUE(shown.isCancelButtonShown());
    // Each byte count is one array further. The part's arrays add 36, 12, 24 and 36 to reach 108,
    // then those of the root's body add 48, 24, 32 and 48 to reach 260. The part comes first
    // although the root is the parent.
    EXPECT_EQ(shown.messages, (std::vector<std::string>{
                                  "Converting components: 0 of 2",
                                  "Converting components: 1 of 2",
                                  "Converting components: 2 of 2",
                                  "Writing: 0 of 260 bytes",
                                  "Writing: 36 of 260 bytes",
                                  "Writing: 48 of 260 bytes",
                                  "Writing: 72 of 260 bytes",
                                  "Writing: 108 of 260 bytes",
                                  "Writing: 156 of 260 bytes",
                                  "Writing: 180 of 260 bytes",
                                  "Writing: 212 of 260 bytes",
                                  "Writing: 260 of 260 bytes",
                                  "Saving the file",
                              }));
    expect_rising_to_the_maximum(shown.values);
    EXPECT_EQ(shown.shows, 1);
    EXPECT_EQ(shown.hides, 1);
    EXPECT_FALSE(shown.isShowing());
    EXPECT_GE(ui().events_processed, 7) << "every step lets the host process events";
}

TEST_F(CommandProgressTest, RenderShowsConnectingThenItsStepsWithTheirCounts) {
    render();

    SimProgressDialog& shown = dialog();
    EXPECT_EQ(shown.title_, "Render in Nimbrel 7");
    EXPECT_EQ(shown.delay_, 1);
    EXPECT_TRUE(shown.isCancelButtonShown());
    // Nothing was confirmed before this click, so it sends the same 260 bytes that an export
    // writes.
    EXPECT_EQ(shown.messages, (std::vector<std::string>{
                                  "Connecting to Nimbrel",
                                  "Converting components: 0 of 2",
                                  "Converting components: 1 of 2",
                                  "Converting components: 2 of 2",
                                  "Sending: 0 of 260 bytes",
                                  "Sending: 36 of 260 bytes",
                                  "Sending: 48 of 260 bytes",
                                  "Sending: 72 of 260 bytes",
                                  "Sending: 108 of 260 bytes",
                                  "Sending: 156 of 260 bytes",
                                  "Sending: 180 of 260 bytes",
                                  "Sending: 212 of 260 bytes",
                                  "Sending: 260 of 260 bytes",
                                  "Waiting for Nimbrel to confirm",
                              }));
    expect_rising_to_the_maximum(shown.values);
    EXPECT_EQ(shown.hides, 1);
    EXPECT_EQ(count_of(log, "disconnect()"), 1u);
}

TEST_F(CommandProgressTest, SecondRenderOfAnUnchangedDesignSendsNoGeometry) {
    render();
    ui().progress_dialogs.clear();
    // The renderer still has the set and the design is the same, so no array is left to send.
    render(0, scene_with_bench);
    // The last message is the wait for confirmation, so the sending step is the one before it.
    // With a total of zero bytes it shows no amounts at all.
    EXPECT_EQ(*(dialog().messages.end() - 2), "Sending");
    expect_rising_to_the_maximum(dialog().values);
}

TEST_F(CommandProgressTest, WaitingForAStartedRendererKeepsTheHostResponsive) {
    // One empty list makes the command start a renderer and pause once before it looks again.
    render(1);
    // A 250 ms pause slept in slices, the host processing events after each.
    EXPECT_EQ(count_of(log, "pause(100)"), 2u);
    EXPECT_EQ(count_of(log, "pause(50)"), 1u);
    EXPECT_EQ(dialog().messages.front(), "Connecting to Nimbrel");
    EXPECT_EQ(count_of(log, "connect(localhost, 9001, 4) -> true"), 1u);
}

// The count announced first is the number of visits the build makes: none below a hidden
// occurrence, every level below a visible one, none for a product that is not a design, one per
// placement.
TEST_F(CommandProgressTest, ConversionCountIsTheNumberOfComponentVisits) {
    // The seven visits are the root, Part, Nested, Inside nested, Hidden itself, Part again at its
    // second placement, and the root of the second design. "Under hidden" and the drawing add
    // none.
    auto nested = design->add_component("Nested");
    nested->add_occurrence(design->add_component("Inside nested"));
    design->root_->add_occurrence(nested);
    auto hidden = design->add_component("Hidden");
    hidden->add_occurrence(design->add_component("Under hidden"));
    design->root_->add_occurrence(hidden)->visible_ = false;
    auto part = design->components.front();
    design->root_->add_occurrence(part);
    document->add_drawing();
    document->add_design(adsk::fusion::MillimeterDistanceUnits, "Second");

    export_to(scratch.path() / "bench.nbs");

    const auto& messages = dialog().messages;
    EXPECT_EQ(messages.front(), "Converting components: 0 of 7");
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Converting components: 7 of 7"),
              messages.end());
    // A build that made more visits than were announced would run past the total, which this
    // message would reveal.
    EXPECT_EQ(std::find(messages.begin(), messages.end(), "Converting components: 8 of 7"),
              messages.end());
}

// Both amounts in the unit that the total picks, rounded half up alike; more than the total shows
// as the total.
TEST_F(CommandProgressTest, OutputAmountsAreShownInTheUnitOfTheTotal) {
    // The pairs sit on either side of a limit. 999 bytes stay bytes while 1000 become 1 KB; 499 of
    // 1000 rounds down to 0 and 500 up to 1. A total of 999999 is still counted in KB and rounds
    // to 1000 KB, and only 1000000 switches to MB.
    const struct {
        uint64_t done;
        uint64_t total;
        const char* shown;
    } cases[] = {
        {500, 999, "Writing: 500 of 999 bytes"},
        {499, 1000, "Writing: 0 of 1 KB"},
        {500, 1000, "Writing: 1 of 1 KB"},
        {1499, 3000, "Writing: 1 of 3 KB"},
        {1500, 3000, "Writing: 2 of 3 KB"},
        {999499, 999999, "Writing: 999 of 1000 KB"},
        {999500, 999999, "Writing: 1000 of 1000 KB"},
        {499999, 1000000, "Writing: 0 of 1 MB"},
        {500000, 1000000, "Writing: 1 of 1 MB"},
        {2499999, 5000000, "Writing: 2 of 5 MB"},
        {2500000, 5000000, "Writing: 3 of 5 MB"},
        {7000, 5000, "Writing: 5 of 5 KB"},
        {0, 0, "Writing"},
    };
    for (const auto& c : cases) {
        CommandProgress progress(application->user_interface_, "Export to Nimbrel .nbs", nullptr);
        progress.begin_output("Writing", c.total);
        progress.array_passed(c.done);
        // Each case makes a dialog of its own, so the newest is read here directly; dialog() would
        // fail from the second case on.
        EXPECT_EQ(ui().progress_dialogs.back()->messages.back(), c.shown)
            << c.done << " of " << c.total << " bytes";
    }
}

TEST_F(CommandProgressTest, ExportCancelledAtTheFirstStepWritesNothing) {
    const auto file = scratch.path() / "bench.nbs";
    // The stream is a temporary and closes the file at the end of the statement, before the export
    // tries to replace it.
    std::ofstream(file) << "the user's scene";
    context.build_scene(document);
    const auto sent = context.sent_states.size();
    // The first event comes with the first message, so the cancel is seen before any component has
    // been converted.
    ui().cancel_at_event = 1;

    export_to(file);

    EXPECT_EQ(read_file(file), "the user's scene");
    EXPECT_EQ(files_in_scratch(), 1);
    EXPECT_TRUE(ui().message_boxes.empty());
    EXPECT_EQ(context.sent_states.size(), sent);
    EXPECT_FALSE(dialog().isShowing());
    // A single message shows that the command stopped at once and did not run on to the writing
    // step.
    EXPECT_EQ(dialog().messages, std::vector<std::string>{"Converting components: 0 of 2"});
}

// Shared by the export and the render cases. The label names the case in the test's output.
struct CancelledStep {
    const char* label;
    int value_update; // the dialog's update at which the user cancels
    std::string last_message;
};

// The fixture is a plain Test, so the parameter comes in through WithParamInterface; TestWithParam
// would bring a second Test base.
class ExportCancelled : public CommandProgressTest,
                        public testing::WithParamInterface<CancelledStep> {};

TEST_P(ExportCancelled, LeavesTheFileAsItWasAndTheNextExportReplacesIt) {
    const auto file = scratch.path() / "bench.nbs";
    std::ofstream(file) << "the user's scene";
    // Counts changes of the bar's value instead of events, so a case can name a step without
    // knowing how many events went before.
    ui().cancel_at_value_update = GetParam().value_update;

    export_to(file);

    EXPECT_EQ(read_file(file), "the user's scene");
    EXPECT_EQ(files_in_scratch(), 1) << "no temporary file is left behind";
    EXPECT_TRUE(ui().message_boxes.empty());
    EXPECT_EQ(dialog().messages.back(), GetParam().last_message);
    EXPECT_FALSE(dialog().isShowing());

    // Zero switches the cancel off, so the second export runs to its end.
    ui().cancel_at_value_update = 0;
    ui().progress_dialogs.clear();
    export_to(file);
    // The body's group in the file proves that the cancelled export left nothing behind that
    // hinders a complete one.
    EXPECT_NE(read_file(file).find("group \"Top\""), std::string::npos);
    EXPECT_EQ(files_in_scratch(), 1);
}

// A message with a count of zero does not move the bar. Updates 1 and 2 are therefore the two
// components, update 3 is 36 bytes and update 4 is 48 bytes.
INSTANTIATE_TEST_SUITE_P(CommandProgressTest, ExportCancelled,
                         testing::Values(CancelledStep{"converting", 1,
                                                       "Converting components: 1 of 2"},
                                         CancelledStep{"writing", 4, "Writing: 48 of 260 bytes"}),
                         nimbrel_test::LabelName());

// Until the file has replaced the user's, or the renderer has confirmed, a cancel still counts.
TEST_F(CommandProgressTest, CancelAtTheLastStepKeepsNothing) {
    const auto file = scratch.path() / "bench.nbs";
    export_to(file);
    // Nothing has processed events before this export, so the running count equals the events of
    // one export.
    const int per_export = ui().events_processed;
    std::ofstream(file) << "the user's scene";
    // The second export writes the same design and takes as many events as the first, so its last
    // event is number 2 * per_export. If the two runs differed in steps, the cancel would fall
    // elsewhere, which the message check below would show.
    ui().cancel_at_event = 2 * per_export;
    ui().progress_dialogs.clear();

    export_to(file);

    EXPECT_EQ(dialog().messages.back(), "Saving the file");
    EXPECT_EQ(read_file(file), "the user's scene");
    EXPECT_EQ(files_in_scratch(), 1);

    ui().cancel_at_event = 0;
    render();
    // A click that sends the changed root again, to count its steps.
    auto& body_name = design->root_->bodies_->items[0]->name_;
    body_name = "Renamed";
    const int before_render = ui().events_processed;
    render(0, scene_with_bench);
    // The measured click sends only the changed root. The cancelled one must do the same, hence a
    // second rename in place of a fresh render, which would have other steps.
    const int per_render = ui().events_processed - before_render;
    // A copy, because the cancelled render empties the map; its size shows below that there was
    // something to forget.
    const auto confirmed = context.confirmed_states;
    body_name = "Renamed again";
    // The switch compares with the running count, so the events of one click are added to those
    // already processed.
    ui().cancel_at_event = ui().events_processed + per_render;
    ui().progress_dialogs.clear();
    log.clear();

    render(0, scene_with_bench);

    EXPECT_EQ(dialog().messages.back(), "Waiting for Nimbrel to confirm");
    EXPECT_EQ(count_of(log, "disconnect()"), 1u);
    EXPECT_EQ(confirmed.size(), 1u);
    EXPECT_TRUE(context.confirmed_states.empty())
        << "the renderer may have taken it in: nothing it was told counts";
    EXPECT_TRUE(ui().message_boxes.empty());
}

TEST_F(CommandProgressTest, RenderCancelledAtTheFirstStepNeverConnects) {
    // Stands for what an earlier render left. It has to survive, since a click cancelled before
    // connecting has told the renderer nothing.
    context.sent_states.add(PlacementStates::top, "Earlier", 0, std::make_shared<ComponentState>());
    ui().cancel_at_event = 1;

    render();

    EXPECT_EQ(count_of(log, "connect(localhost, 9001, 4) -> true"), 0u);
    EXPECT_TRUE(ui().message_boxes.empty());
    EXPECT_EQ(context.sent_states.size(), 1u);
    EXPECT_NE(context.sent_states.find_path({{"Earlier", 0}}), nullptr);
    // No scene was built either, as the connection comes before the conversion.
    EXPECT_EQ(context.object_layer, nullptr);
    EXPECT_EQ(dialog().messages, std::vector<std::string>{"Connecting to Nimbrel"});
    EXPECT_EQ(dialog().hides, 1);
}

TEST_F(CommandProgressTest, RenderCancelledWhileWaitingForAStartedRendererStopsWaiting) {
    ui().cancel_at_event = 2; // during the first slice of the first pause

    // Five empty lists would allow more waiting than the cancel lets happen, so the test cannot
    // end because the renderer turned up.
    render(5);

    EXPECT_EQ(count_of(log, "launch(7, 8) -> true"), 1u);
    // One slice only: the cancel is noticed inside the pause, without sleeping the remaining 150
    // ms of it.
    EXPECT_EQ(count_of(log, "pause(100)"), 1u);
    EXPECT_EQ(count_of(log, "connect(localhost, 9001, 4) -> true"), 0u);
    EXPECT_TRUE(ui().message_boxes.empty());
    EXPECT_FALSE(dialog().isShowing());
}

class RenderCancelled : public CommandProgressTest,
                        public testing::WithParamInterface<CancelledStep> {};

TEST_P(RenderCancelled, ForgetsWhatWasSentAndTheNextClickSendsEverything) {
    render();
    const auto confirmed = context.confirmed_states;
    // Without a confirmed transfer to begin with, the check for an empty map after the cancel
    // would prove nothing.
    ASSERT_EQ(confirmed.size(), 1u);
    // A changed body name makes the root differ from its confirmed state, so there is something to
    // send and a step to cancel.
    design->root_->bodies_->items[0]->name_ += "+";
    ui().progress_dialogs.clear();
    ui().cancel_at_value_update = GetParam().value_update;
    // Drops the first click's connect and disconnect, so the counts below belong to the cancelled
    // click alone.
    log.clear();

    render(0, scene_with_bench);

    EXPECT_EQ(count_of(log, "connect(localhost, 9001, 4) -> true"), 1u);
    EXPECT_EQ(count_of(log, "disconnect()"), 1u) << "the connection is closed";
    EXPECT_EQ(count_of(log, "release_live()"), 1u);
    EXPECT_TRUE(ui().message_boxes.empty());
    EXPECT_TRUE(context.confirmed_states.empty())
        << "the renderer may apply what it got: nothing it was told counts";
    EXPECT_EQ(dialog().messages.back(), GetParam().last_message);
    EXPECT_FALSE(dialog().isShowing());

    // The next click sends everything: the changed root with its body, and the part.
    ui().cancel_at_value_update = 0;
    ui().progress_dialogs.clear();
    render(0, scene_with_bench);
    // 260 and not 152 bytes: the unchanged part goes out again because its confirmed state was
    // dropped with the rest.
    EXPECT_EQ(*(dialog().messages.end() - 2), "Sending: 260 of 260 bytes");
}

// Only the changed root is sent, so the total is its 152 bytes. After two component updates the
// third is its first array, 4 nodes of 12 bytes, which gives 48.
INSTANTIATE_TEST_SUITE_P(CommandProgressTest, RenderCancelled,
                         testing::Values(CancelledStep{"converting", 1,
                                                       "Converting components: 1 of 2"},
                                         CancelledStep{"sending", 3, "Sending: 48 of 152 bytes"}),
                         nimbrel_test::LabelName());

// The host may close the document whenever it processes events; what the renderer got of the
// transfer by then may have been applied, so nothing it was told counts afterwards.
TEST_F(CommandProgressTest, RenderOfADocumentClosedWhileItRunsForgetsWhatWasSent) {
    render();
    ASSERT_EQ(context.confirmed_states.size(), 1u);
    design->root_->bodies_->items[0]->name_ += "+";
    // Runs at the third event of the coming click, by when the connection is open, as the
    // disconnect logged below shows.
    ui().at_event[ui().events_processed + 3] = [&] { application->close_document(document); };
    log.clear();

    // Unlike a cancel, which ends the command quietly, a closed document leaves render_scene as an
    // exception. The connection has to be closed and the states cleared on that way out too.
    EXPECT_THROW(render(0, scene_with_bench), DesignClosed);

    EXPECT_EQ(count_of(log, "disconnect()"), 1u) << "the connection is closed";
    EXPECT_TRUE(context.confirmed_states.empty());
}

TEST_F(CommandProgressTest, FailedConnectionHidesTheDialogBeforeTheMessageBox) {
    ScriptedQueryApi query(log, {no_renderer}, {});
    FakeLiveLink services(log, &scene, &query, false, PortRange{});
    // No pause and no ResponsiveLiveLink here: the test is only about the order of dialog and
    // message box.
    qor::RepeatLinkFactory factory(services, 2, 0);
    // Called without a progress object, the command makes its own dialog, which dialog() finds
    // below.
    render_scene(context, document, factory);

    ASSERT_EQ(ui().message_boxes.size(), 1u);
    EXPECT_FALSE(ui().message_boxes[0].over_progress_dialog);
    EXPECT_EQ(dialog().hides, 1);
}

TEST_F(CommandProgressTest, FailedExportHidesTheDialogBeforeTheErrorLeaves) {
    // An occurrence without a component makes the export fail with an exception.
    design->root_->add_occurrence(nullptr);
    EXPECT_THROW(export_to(scratch.path() / "bench.nbs"), std::exception);
    EXPECT_FALSE(dialog().isShowing());
}

TEST_F(CommandProgressTest, CommandsRunWithoutADialogWhenTheHostGivesNone) {
    // The commands have to take a missing dialog as nothing to report to, not as an error or a
    // cancel.
    ui().refuses_progress_dialogs = true;
    export_to(scratch.path() / "bench.nbs");
    EXPECT_NE(read_file(scratch.path() / "bench.nbs").find("group \"Top\""), std::string::npos);
    EXPECT_TRUE(ui().progress_dialogs.empty());
}

} // namespace
