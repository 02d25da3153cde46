// The render command end to end: the add-in library loaded into the in-memory host, the live
// library loaded from the installation the registry names, and stand-in renderer processes that
// the add-in finds or starts. Every renderer a test starts is stopped when the test ends.
#include "AddinHost.h"
#include "RendererTransfers.h"
#include "StubState.h"
#include "livelink/registry_install.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "sim/DesignFile.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using adsk::core::Ptr;

namespace {

// The golden texts describe what this design produces, so editing it means updating them too.
const fs::path gearbox_design =
    fs::path(NIMBREL_SOURCE_DIR) / "tests/fixtures/designs/gearbox.json";

/// The identification the add-in sends, which names this process, replaced by a fixed text.
std::string without_process_id(std::string summary) {
    // The id is written in lower-case hex without padding: process 6699 gives "Fusion 360,
    // 0x1a2b". The whole quoted entry is searched for, so the same digits elsewhere in the summary
    // stay untouched. If it is absent, the failure is recorded and the text is returned unchanged.
    std::ostringstream hex;
    hex << std::hex << platform::current_process_id();
    const std::string expected = "\"process identifier\" \"Fusion 360, 0x" + hex.str() + "\"";
    const size_t at = summary.find(expected);
    EXPECT_NE(at, std::string::npos) << "no identification of this process in\n" << summary;
    if (at != std::string::npos) {
        summary.replace(at, expected.size(),
                        "\"process identifier\" \"Fusion 360, <this process>\"");
    }
    return summary;
}

// Each test changes the design or the surroundings between clicks and compares what arrived with a
// golden text. A click sends before it returns, so no idling is needed here. Several tests share
// one golden file on purpose: equal text shows that two different situations lead to the same kind
// of transfer.
class RenderCommand : public ::testing::Test {
protected:
    RenderCommand() {
        // An ASSERT cannot stand in a constructor, so a failure here is only recorded and the test
        // goes on.
        EXPECT_TRUE(livestub::write_registry_file(registry_file, scratch.path() / "resources"));
        use_registry(registry_file);
        // A renderer that outlives a crashed test still goes away on its own.
        platform::set_environment_variable("NIMBREL_LIVESTUB_IDLE_SECONDS", "120");
        state = livestub::state_folder();
        // The renderers the add-in starts may not see this process's registry.
        platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", state.string());
        // Made before the add-in is loaded, so that it misses no transfer.
        watch = std::make_unique<TransferWatch>(state);
        host = std::make_unique<AddinHost>(FUSIONSIM_ADDIN_LIBRARY);
        adsk::sim::load_design_file(host->application(), gearbox_design);
    }
    ~RenderCommand() override {
        // Unloading comes before the listing: an add-in that is still loaded could start a
        // renderer that the loop below would not see.
        host.reset();
        for (const livestub::RendererInfo& renderer : livestub::running_renderers(state)) {
            EXPECT_TRUE(livestub::stop_renderer(state, renderer.process_id, 10000));
        }
    }

    // Replaces whichever installation was in force, so a test can call it again to put the add-in
    // before a different one.
    void use_registry(const fs::path& file) { nimbrel_test::install_registry_file(file); }
    adsk::sim::SimApplication& application() { return host->application(); }
    adsk::sim::SimDocument& document() { return *application().active_document_; }
    // Looks in the active document, so the same name gives another object after the active
    // document has changed. An unknown name throws and ends the test.
    adsk::sim::SimComponent& component(const std::string& name) {
        auto* design = dynamic_cast<adsk::sim::SimDesign*>(document().products_->items[0].get());
        for (const auto& made : design->components) {
            if (made->name_ == name) {
                return *made;
            }
        }
        throw std::invalid_argument("no component " + name);
    }

    /// Clicks the render control and returns the one transfer a renderer received.
    ReceivedTransfer render() {
        host->click(render_control_id);
        // Each transfer is handed out once, so this is what arrived since the last call. A test
        // that expects a failed or absent transfer has to collect it itself before calling
        // render() again.
        std::vector<ReceivedTransfer> transfers = watch->new_transfers();
        EXPECT_EQ(transfers.size(), 1u);
        // Looks at every box since the last clear, not just at this click's; this is why
        // render_failing() empties the list.
        EXPECT_TRUE(application().user_interface_->message_boxes.empty());
        // The empty value keeps a failed test running without reading the front of an empty list;
        // its text then fails the later comparisons.
        return transfers.empty() ? ReceivedTransfer{} : transfers.front();
    }
    size_t running_renderer_count() { return livestub::running_renderers(state).size(); }

    /// Clicks the render control and returns the one message box it showed.
    std::string render_failing() {
        auto& boxes = application().user_interface_->message_boxes;
        // Counted relative to the boxes already there, so an older message is not taken for the
        // new one. If none appeared, the result is an empty text.
        const size_t before = boxes.size();
        host->click(render_control_id);
        EXPECT_EQ(boxes.size(), before + 1);
        std::string text = boxes.size() > before ? boxes.back().text : "";
        boxes.clear();
        return text;
    }

    nimbrel_test::ScratchDir scratch{"nimbrel-e2e"};
    // Initialised from scratch, which therefore has to be declared above it.
    const fs::path registry_file = scratch.path() / "nimbrel.reg";
    fs::path state;
    std::unique_ptr<TransferWatch> watch;
    std::unique_ptr<AddinHost> host;
};

TEST_F(RenderCommand, FirstClickStartsARendererAndSendsEverythingWithCameraAndEnvironmentAdjusted) {
    // Without this, a renderer left over from elsewhere could be found and used, and the count of
    // 1 below would not show that the click started one.
    ASSERT_EQ(running_renderer_count(), 0u);

    ReceivedTransfer first = render();

    EXPECT_EQ(running_renderer_count(), 1u);
    EXPECT_EQ(first.number, 1);
    nimbrel_test::expect_golden("e2e/first_click.txt", without_process_id(first.summary));
}

TEST_F(RenderCommand, AZUpHostAsksForUpVector2) {
    application().preferences_->general_->up_axis = adsk::core::ZUpModelingOrientation;

    const std::string summary = render().summary;

    // The line breaks and the indent pin the complete line, so a value such as 20 would not pass
    // for 2.
    EXPECT_NE(summary.find("\n  \"import_up_vector\" 2\n"), std::string::npos) << summary;
}

TEST_F(RenderCommand, SecondClickWithoutChangesSendsComponentGroupsOnlyAndKeepsTheCamera) {
    ReceivedTransfer first = render();
    ReceivedTransfer second = render();

    // The same process id shows that the running renderer was found again rather than replaced.
    EXPECT_EQ(second.renderer_process_id, first.renderer_process_id);
    EXPECT_EQ(running_renderer_count(), 1u);
    nimbrel_test::expect_golden("e2e/unchanged_click.txt", without_process_id(second.summary));
}

TEST_F(RenderCommand, AClickAfterChangingOneComponentSendsOnlyItsBodies) {
    // Sets the baseline: without a first full send, the next click would have nothing to compare
    // the shaft with.
    render();
    component("Shaft").physical_properties_->volume_ = 2.5;

    ReceivedTransfer changed = render();

    nimbrel_test::expect_golden("e2e/changed_shaft_click.txt", without_process_id(changed.summary));
}

TEST_F(RenderCommand, ABodyMovedWithinItsComponentSendsItsBodiesThoughTheMeasuresStay) {
    adsk::sim::SimComponent& shaft = component("Shaft");
    adsk::sim::SimBody& body = *shaft.bodies_->items[0];
    // The centre and the box are given known values before the baseline click, so that the later
    // difference is exactly one step along x: centre 0.2 to 1.2, box 0 to 0.5 becoming 1 to 1.5.
    shaft.physical_properties_->center_of_mass_ = adsk::sim::Triple{0.2, 0.2, 1.5};
    body.bounding_box_ = {{0, 0, 0}, {0.5, 0.5, 3}};
    render();

    // Moved 1 cm along x: area, volume, appearances and visibility are all as they were.
    shaft.physical_properties_->center_of_mass_ = adsk::sim::Triple{1.2, 0.2, 1.5};
    body.bounding_box_ = {{1, 0, 0}, {1.5, 0.5, 3}};
    ReceivedTransfer moved = render();

    // Same golden text as for a changed volume: a moved body has to be treated as just as much of
    // a change.
    nimbrel_test::expect_golden("e2e/changed_shaft_click.txt", without_process_id(moved.summary));
}

TEST_F(RenderCommand, AnExportBetweenTwoClicksDoesNotDisturbThem) {
    render();
    const fs::path exported = scratch.path() / "gearbox.nbs";
    // Queued before the click, because the export asks for its file name while the click is
    // running.
    application().user_interface_->file_dialog_answers.push_back(exported.string());
    host->click(export_control_id);
    ASSERT_TRUE(fs::exists(exported));
    EXPECT_TRUE(watch->new_transfers().empty());

    ReceivedTransfer after_export = render();

    // The unchanged form shows that the export neither marked components as sent nor made the
    // add-in forget what the renderer has.
    nimbrel_test::expect_golden("e2e/unchanged_click.txt",
                                without_process_id(after_export.summary));
}

TEST_F(RenderCommand, ANewVersionOfTheDocumentIsStillAnUpdate) {
    ReceivedTransfer first = render();
    // The version at the end of the name does not count towards the document's identity: "Gearbox
    // v4" stays with its renderer, whereas "Gearbox housing v3" in the next test goes to another.
    document().name_ = "Gearbox v4";

    ReceivedTransfer second = render();

    EXPECT_EQ(second.renderer_process_id, first.renderer_process_id);
    nimbrel_test::expect_golden("e2e/unchanged_click.txt", without_process_id(second.summary));
}

TEST_F(RenderCommand, ARenamedDocumentGoesInFullToAnotherRenderer) {
    ReceivedTransfer first = render();
    document().name_ = "Gearbox housing v3";

    ReceivedTransfer renamed = render();

    // The first renderer's scene is no longer empty, so a second one is started.
    EXPECT_NE(renamed.renderer_process_id, first.renderer_process_id);
    // The first renderer keeps running with its scene; the rename leaves it alone.
    EXPECT_EQ(running_renderer_count(), 2u);
    nimbrel_test::expect_golden("e2e/renamed_click.txt", without_process_id(renamed.summary));
}

TEST_F(RenderCommand, AClosedRendererMeansAFullSendToANewOne) {
    ReceivedTransfer first = render();
    // Has to succeed before going on, since a renderer still running would simply be updated.
    ASSERT_TRUE(livestub::stop_renderer(state, first.renderer_process_id, 10000));

    ReceivedTransfer again = render();

    EXPECT_NE(again.renderer_process_id, first.renderer_process_id);
    nimbrel_test::expect_golden("e2e/first_click.txt", without_process_id(again.summary));
}

TEST_F(RenderCommand, AComponentShownAgainReachesARendererThatGotTheDocumentWhileItWasHidden) {
    // The shaft is placed inside a drive that the root places.
    auto* design = dynamic_cast<adsk::sim::SimDesign*>(document().products_->items[0].get());
    auto drive = design->add_component("Drive", 1, 1);
    drive->add_occurrence(Ptr<adsk::sim::SimComponent>(&component("Shaft"), false));
    // Takes out the last occurrence in the root, the shaft's own, leaving the drive as the only
    // way to it. Done before the drive is placed, as it would otherwise remove the drive.
    design->root_->occurrences_->items.pop_back();
    auto drive_occurrence = design->root_->add_occurrence(drive);
    ReceivedTransfer first = render();
    // Hidden after the first click has sent the shaft, so the add-in has already seen its bodies
    // once.
    drive_occurrence->visible_ = false;
    render();

    document().name_ = "Gearbox housing v3";
    // The second renderer gets the document while the drive is hidden and so never receives the
    // shaft's bodies.
    ReceivedTransfer renamed = render();
    EXPECT_NE(renamed.renderer_process_id, first.renderer_process_id);
    drive_occurrence->visible_ = true;
    // The shaft itself has not changed since the first click. Its bodies go out only if the add-in
    // keeps track of what each renderer holds, not merely of what it has ever sent.
    ReceivedTransfer shown = render();

    EXPECT_EQ(shown.renderer_process_id, renamed.renderer_process_id);
    EXPECT_NE(shown.summary.find("      group \"Shaft\" flags 32769\n"), std::string::npos)
        << shown.summary;
    EXPECT_NE(shown.summary.find("object \"Shaft body\""), std::string::npos) << shown.summary;
}

TEST_F(RenderCommand, ADocumentWithTheSameComponentNamesDoesNotStandInForTheFirst) {
    // Keeps the first document alive while the spare one is active, so that it can be made active
    // again later.
    Ptr<adsk::sim::SimDocument> first_document = application().active_document_;
    ReceivedTransfer first = render();
    adsk::sim::load_design_file(application(), gearbox_design);
    document().name_ = "Spare gearbox";
    // Gives the spare's shaft the volume that the first document's shaft receives further down. If
    // sent states were kept by component name alone, that later change would look already sent.
    component("Shaft").physical_properties_->volume_ = 2.5;
    ReceivedTransfer spare = render();
    EXPECT_NE(spare.renderer_process_id, first.renderer_process_id);

    // The first document's shaft is now what the spare's was when it was sent.
    application().active_document_ = first_document;
    component("Shaft").physical_properties_->volume_ = 2.5;
    ReceivedTransfer changed = render();

    EXPECT_EQ(changed.renderer_process_id, first.renderer_process_id);
    // The first renderer still held the old shaft, so its bodies must be in this transfer.
    nimbrel_test::expect_golden("e2e/changed_shaft_click.txt", without_process_id(changed.summary));
}

// One way for a renderer to spoil a transfer. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores and must be unique; the fault is the text handed to
// set_fault().
struct RendererFault {
    const char* name;
    const char* fault;
    /// Whether the renderer still records what it read in full.
    bool recorded;
};

// GoogleTest finds this through the argument's namespace and prints the fault in reports instead
// of the bytes of the struct.
void PrintTo(const RendererFault& fault, std::ostream* out) {
    *out << fault.fault;
}

class RenderCommandFault : public RenderCommand,
                           public ::testing::WithParamInterface<RendererFault> {};

TEST_P(RenderCommandFault, AnUnconfirmedTransferIsReportedAndTheNextClickSendsEverythingAgain) {
    // Short, so that the renderer that never answers ends the click soon.
    platform::set_environment_variable("NIMBREL_LIVESTUB_ACKNOWLEDGE_MS", "500");
    // Starts the renderer and gives it a good first transfer. The shorter time has to be set
    // before this click, as a started process gets its environment at the start.
    ReceivedTransfer first = render();
    // Gives the failing transfer a real change to lose.
    component("Shaft").physical_properties_->volume_ = 2.5;
    // Set only after the good transfer, so the failure hits a renderer that already holds the
    // scene.
    ASSERT_TRUE(livestub::set_fault(state, first.renderer_process_id, GetParam().fault));

    const auto start = std::chrono::steady_clock::now();
    const std::string message = render_failing();
    // A bound against a hang, not a speed limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    EXPECT_EQ(message, "Live link failed. Reason: \"The renderer did not confirm that it received "
                       "the scene, so it may not show the latest design. Render again to send the "
                       "changes once more.\"");
    // Where the renderer read everything, its record is collected here; otherwise render() below
    // would count two transfers. The first two faults break off the reading and leave none.
    EXPECT_EQ(watch->new_transfers().size(), GetParam().recorded ? 1u : 0u);
    ASSERT_TRUE(livestub::set_fault(state, first.renderer_process_id, ""));
    ReceivedTransfer again = render();
    platform::set_environment_variable("NIMBREL_LIVESTUB_ACKNOWLEDGE_MS", "");

    // The renderer may have taken in all, part or none of the failed transfer.
    EXPECT_EQ(again.renderer_process_id, first.renderer_process_id);
    // Compared with a text of its own: everything is sent again, but to a renderer that already
    // has a scene, unlike a first click.
    nimbrel_test::expect_golden("e2e/resent_click.txt", without_process_id(again.summary));
}

INSTANTIATE_TEST_SUITE_P(Faults, RenderCommandFault,
                         ::testing::Values(RendererFault{"DropsTheConnectionAfter300Bytes",
                                                         "drop-after-bytes 300", false},
                                           RendererFault{"ClosesAtOnce", "close-at-once", false},
                                           RendererFault{"NeverAcknowledges", "never-acknowledge",
                                                         true},
                                           RendererFault{"AnswersGarbage", "answer-garbage", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A renderer that cannot get going (a wrong BinName, a crash at start-up) is not waited for.
TEST_F(RenderCommand, RendererThatEndsAtOnceIsReportedWithItsExitCode) {
    std::string text = nimbrel_test::read_file(registry_file);
    // Absolute in the system's own form, as the stand-in's own executable is registered.
    const std::u8string child = fs::absolute(EXITING_CHILD).generic_u8string();
    // Copies the UTF-8 bytes one by one. The generic form uses forward slashes, so the path needs
    // no doubled backslashes in the registry file.
    const std::string escaped(child.begin(), child.end());
    // Matches the entry from its name to the closing quote on the same line and swaps the value;
    // all other entries stay, so the installation still counts as valid.
    text = std::regex_replace(text, std::regex("\"BinName\"=\"[^\"\n]*\""),
                              "\"BinName\"=\"" + escaped + "\"");
    const fs::path exiting_registry = scratch.path() / "exiting.reg";
    // Binary mode keeps the line endings of the text as they were read.
    std::ofstream(exiting_registry, std::ios::binary) << text;
    use_registry(exiting_registry);

    // The 3 is what the child program exits with, so the two have to be changed together.
    EXPECT_EQ(render_failing(),
              "Live link failed. Reason: \"Failed to connect. Nimbrel was started "
              "but ended at once (exit code 3)\"");
    EXPECT_EQ(running_renderer_count(), 0u);
}

TEST_F(RenderCommand, NoInstallationShowsTheReasonInAMessageBox) {
    const fs::path empty_registry = scratch.path() / "empty.reg";
    std::ofstream(empty_registry) << "Windows Registry Editor Version 5.00\n";
    use_registry(empty_registry);

    // Clicked directly rather than through render_failing(), which returns only the text and
    // clears the boxes, while the title, buttons and icon are checked here as well.
    host->click(render_control_id);

    const auto& boxes = application().user_interface_->message_boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Live link failed. Reason: \"Failed to connect. Could not get a scene api. Please "
              "check your Nimbrel installation.\n\"\nno valid installation of Nimbrel 7 to 8 in "
              "the registry (BinName, ResourceFolder)");
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[0].buttons, adsk::core::OKButtonType);
    EXPECT_EQ(boxes[0].icon, adsk::core::NoIconIconType);
    // With no installation found, the click must end before any renderer is started or reached.
    EXPECT_TRUE(watch->new_transfers().empty());
    EXPECT_EQ(running_renderer_count(), 0u);
}

} // namespace
