// Live update end to end: the add-in library loaded into the in-memory host, its check box
// switched on, edits made as the host makes them (commands that terminate), and the stand-in
// renderers receiving what the add-in sends by itself while the host idles. Real time: the quiet
// interval is the add-in's own (0.5 s).
#include "AddinHost.h"
#include "RendererTransfers.h"
#include "StubState.h"
#include "livelink/registry_install.h"
#include "platform/environment.h"
#include "sim/DesignFile.h"
#include "support/scratch_dir.h"
#include "support/thread_count.h"
#include "support/user_settings_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const fs::path gearbox_design =
    fs::path(NIMBREL_SOURCE_DIR) / "tests/fixtures/designs/gearbox.json";
// Must equal the id under which the add-in registers its custom event: one test fires it by hand,
// and with another text the checks that nothing is registered would pass for no reason.
const char* const update_event_id = "nimBrel7LiveUpdateDue";
// A copy of the add-in's interval that never reaches it: changing this value only changes how long
// the tests wait and which gap between edits they accept.
constexpr auto quiet_interval = 500ms;

// Gives each test its own installation, renderer state folder and freshly loaded add-in. A test
// makes edits through ui() and then idles the host; idle_for() both lets the host deliver events
// and collects the transfers, so an edit that is not followed by idling stays pending.
class LiveUpdate : public ::testing::Test {
protected:
    // The registry and both environment variables are set before the add-in is loaded, and the
    // watch exists before anything can be sent. EXPECT is used because GoogleTest's ASSERT macros
    // return from the function, which a constructor does not allow.
    LiveUpdate() {
        EXPECT_TRUE(livestub::write_registry_file(registry_file, scratch.path() / "resources"));
        nimbrel_test::install_registry_file(registry_file);
        platform::set_environment_variable("NIMBREL_LIVESTUB_IDLE_SECONDS", "120");
        state = livestub::state_folder();
        platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", state.string());
        watch = std::make_unique<TransferWatch>(state);
        host = std::make_unique<AddinHost>(FUSIONSIM_ADDIN_LIBRARY);
        adsk::sim::load_design_file(application(), gearbox_design);
    }
    // The add-in is unloaded first, so it cannot start another renderer after the running ones
    // have been listed. Members would be destroyed only after this body, hence the explicit reset.
    ~LiveUpdate() override {
        host.reset();
        for (const livestub::RendererInfo& renderer : livestub::running_renderers(state)) {
            EXPECT_TRUE(livestub::stop_renderer(state, renderer.process_id, 10000));
        }
    }

    adsk::sim::SimApplication& application() { return host->application(); }
    adsk::sim::SimUserInterface& ui() { return *application().user_interface_; }
    // Returns the live object, so a change made through the reference is what the next transfer
    // sees. Needs an active document whose first product is a design; an unknown name throws,
    // which fails the test at once.
    adsk::sim::SimComponent& component(const std::string& name) {
        auto& document = *application().active_document_;
        auto* design = dynamic_cast<adsk::sim::SimDesign*>(document.products_->items[0].get());
        for (const auto& made : design->components) {
            if (made->name_ == name) {
                return *made;
            }
        }
        throw std::invalid_argument("no component " + name);
    }
    // Searched anew on every call rather than kept, since a restart of the add-in may replace the
    // definition. Null means that the add-in has no such control at the moment.
    adsk::sim::SimCheckBoxControlDefinition* check_box() {
        for (const auto& definition : ui().command_definitions_->items) {
            if (definition->id_ == live_update_control_id) {
                return definition->check_box();
            }
        }
        return nullptr;
    }
    bool live_update_registered() { return application().custom_events.count(update_event_id); }

    /// Idles for the time, collecting what the renderers received meanwhile.
    std::vector<ReceivedTransfer> idle_for(Clock::duration duration) {
        // The cast is needed because the steady clock may count in finer units than milliseconds,
        // and such a duration does not convert implicitly.
        application().idle_for(std::chrono::duration_cast<std::chrono::milliseconds>(duration));
        return watch->new_transfers();
    }
    /// Idles until a transfer came, or a time far longer than one takes.
    std::vector<ReceivedTransfer> idle_until_a_transfer() {
        std::vector<ReceivedTransfer> transfers;
        // Looks every 50 ms and stops at the first slice that brought something. A second transfer
        // arriving later is not in the result, so tests that demand exactly one idle on
        // afterwards. After 20 s the result is empty and the caller's check fails.
        for (const auto give_up = Clock::now() + 20s;
             transfers.empty() && Clock::now() < give_up;) {
            transfers = idle_for(50ms);
        }
        return transfers;
    }
    /// Clicks the check box on and waits for the full send that switching on makes.
    void switch_on() {
        host->click(live_update_control_id);
        ASSERT_TRUE(check_box()->checked_);
        // Collecting this first transfer also takes it off the watch, so whatever a test counts
        // afterwards comes from its own edits.
        ASSERT_EQ(idle_until_a_transfer().size(), 1u);
    }

    nimbrel_test::ScratchDir scratch{"nimbrel-live"};
    // Member initialisers run before the constructor body, so this is in place when the add-in
    // loads and the remembered check box state belongs to this test.
    nimbrel_test::OwnUserSettingsFolder settings;
    const fs::path registry_file = scratch.path() / "nimbrel.reg";
    fs::path state;
    std::unique_ptr<TransferWatch> watch;
    // Declared last and therefore destroyed first, before the folders and the watch.
    std::unique_ptr<AddinHost> host;
};

TEST_F(LiveUpdate, TenEditsCloserThanTheQuietIntervalGiveOneTransferOfTheLast) {
    switch_on();
    // Records whether the edits really came close together. If the thread was held for 500 ms or
    // more, a transfer in between is correct behaviour and the counts prove nothing.
    Clock::duration longest_gap{};
    std::vector<ReceivedTransfer> during;
    Clock::time_point last = Clock::now();
    for (int edit = 1; edit <= 10; ++edit) {
        // Only the tenth edit changes the shaft, so its group appears in the expected form only if
        // the transfer took the design as it was after the last edit.
        if (edit == 10) {
            component("Shaft").physical_properties_->volume_ = 2.5;
        }
        ui().edit();
        const Clock::time_point now = Clock::now();
        longest_gap = std::max(longest_gap, now - last);
        last = now;
        for (ReceivedTransfer& transfer : idle_for(50ms)) {
            during.push_back(std::move(transfer));
        }
    }
    std::vector<ReceivedTransfer> after = idle_until_a_transfer();
    // 800 ms more, longer than a whole quiet interval, so that a surplus second transfer would
    // show up in the count.
    for (ReceivedTransfer& transfer : idle_for(quiet_interval + 300ms)) {
        after.push_back(std::move(transfer));
    }

    ASSERT_FALSE(after.empty());
    EXPECT_NE(after.back().summary.find("group \"Shaft\" flags 32769"), std::string::npos)
        << after.back().summary;
    EXPECT_TRUE(ui().message_boxes.empty());
    // The checks above hold on a slow machine too; the two counts below do not, so they are
    // skipped rather than failed.
    if (longest_gap >= quiet_interval) {
        GTEST_SKIP() << "the machine held this thread for "
                     << std::chrono::duration_cast<std::chrono::milliseconds>(longest_gap).count()
                     << " ms between two edits, longer than the quiet interval";
    }
    EXPECT_TRUE(during.empty());
    EXPECT_EQ(after.size(), 1u);
}

TEST_F(LiveUpdate, AnEditWhileACommandDialogIsOpenWaitsUntilItCloses) {
    switch_on();
    component("Shaft").physical_properties_->volume_ = 2.5;
    ui().edit();
    // Started without idling after the edit, so the update is still pending when the dialog opens.
    ASSERT_TRUE(ui().start_command("FilletCommand"));

    EXPECT_TRUE(idle_for(3 * quiet_interval).empty()) << "sent while the dialog was open";
    // Cancelling the dialog must not drop the earlier edit, which is still owed a transfer.
    ui().end_command(adsk::core::CancelledTerminationReason);
    const std::vector<ReceivedTransfer> after = idle_until_a_transfer();

    ASSERT_FALSE(after.empty());
    EXPECT_NE(after.back().summary.find("group \"Shaft\" flags 32769"), std::string::npos);
}

// The host delivers any event while a command lets it process them: a due update among them
// waits for the command to end, and a click during an automatic transfer does nothing.
TEST_F(LiveUpdate, NoTransferStartsInsideAnotherOfTheAddinsCommands) {
    switch_on();
    // Hooks the next event the host processes, which falls inside the click below, and fires the
    // update there. The hook's entry is gone once it has run, which the check after the click
    // relies on.
    ui().at_event[ui().events_processed + 1] = [&] {
        application().fireCustomEvent(update_event_id, "");
    };
    host->click(render_control_id);
    EXPECT_TRUE(ui().at_event.empty()) << "the update fell due during the click";
    // Read without idling, so only what was sent before the click returned is counted; the waiting
    // update gets its chance in the next line.
    EXPECT_EQ(watch->new_transfers().size(), 1u) << "the click's transfer alone";
    EXPECT_EQ(idle_until_a_transfer().size(), 1u) << "the update that waited";

    ui().edit();
    // The reverse case: the next event is processed during the automatic transfer, and the click
    // made there must not add a transfer of its own.
    ui().at_event[ui().events_processed + 1] = [&] { host->click(render_control_id); };
    EXPECT_EQ(idle_until_a_transfer().size(), 1u) << "the automatic transfer alone";
    EXPECT_TRUE(ui().at_event.empty()) << "the click came during the automatic transfer";
    EXPECT_TRUE(ui().message_boxes.empty());
}

TEST_F(LiveUpdate, AViewThatStopsMovingIsSentWithoutAnEdit) {
    switch_on();
    // Five moves 20 ms apart last about 100 ms, well within one quiet interval, so they end in a
    // single transfer.
    for (int move = 0; move < 5; ++move) {
        application().move_camera();
        idle_for(20ms);
    }
    EXPECT_EQ(idle_until_a_transfer().size(), 1u);
}

TEST_F(LiveUpdate, SwitchingOffStopsTheTransfersAndIsRemembered) {
    switch_on();
    // The second click switches off. The edit and the camera move that follow would each have led
    // to a transfer before.
    host->click(live_update_control_id);
    ui().edit();
    application().move_camera();

    EXPECT_FALSE(check_box()->checked_);
    EXPECT_TRUE(idle_for(2 * quiet_interval).empty());
    EXPECT_FALSE(live_update_registered());
    EXPECT_EQ(ui().command_terminated_->handler_count(), 0u);
    EXPECT_EQ(application().camera_changed_->handler_count(), 0u);
    host->restart();
    EXPECT_FALSE(check_box()->checked_) << "off after a restart too";
}

TEST_F(LiveUpdate, StopWithAnUpdatePendingSendsNothingAndLeavesNoThreadBehind) {
    // Taken with the add-in loaded but live update still off, so a thread that switching on
    // creates is not part of the baseline.
    const size_t threads_before = nimbrel_test::thread_count();
    switch_on();
    ui().edit();

    host->unload();
    // Read straight after unloading, before any idling: the thread has to be gone when unload
    // returns. Fewer threads than before are accepted, since unloading may end others as well.
    const size_t threads_after = nimbrel_test::thread_count();

    EXPECT_TRUE(idle_for(2 * quiet_interval).empty());
    EXPECT_TRUE(application().custom_events.empty());
    EXPECT_EQ(ui().command_terminated_->handler_count(), 0u);
    EXPECT_EQ(application().document_activated_->handler_count(), 0u);
    EXPECT_EQ(application().camera_changed_->handler_count(), 0u);
    EXPECT_LE(threads_after, threads_before);
}

TEST_F(LiveUpdate, StopAndRunGiveOneHandlerEachAndOneTransferPerEdit) {
    switch_on();
    host->restart(); // remembered: on again, and the design is sent again
    EXPECT_EQ(idle_until_a_transfer().size(), 1u);

    ASSERT_TRUE(check_box());
    EXPECT_TRUE(check_box()->checked_);
    // A count of 2 here would mean that stopping left the old handler attached, and each edit
    // would then be noticed twice.
    EXPECT_EQ(ui().command_terminated_->handler_count(), 1u);
    EXPECT_EQ(application().document_activated_->handler_count(), 1u);
    EXPECT_EQ(application().camera_changed_->handler_count(), 1u);
    ASSERT_TRUE(live_update_registered());
    EXPECT_EQ(application().custom_events.at(update_event_id)->handler_count(), 1u);
    ui().edit();
    std::vector<ReceivedTransfer> transfers = idle_until_a_transfer();
    for (ReceivedTransfer& transfer : idle_for(quiet_interval + 300ms)) {
        transfers.push_back(std::move(transfer));
    }
    EXPECT_EQ(transfers.size(), 1u);
}

TEST_F(LiveUpdate, ARendererThatFailsShowsOneMessageAndSwitchesLiveUpdateOff) {
    switch_on();
    // The installation is gone: neither the renderer nor its library can be found.
    std::ofstream(registry_file, std::ios::trunc) << "Windows Registry Editor Version 5.00\n";
    // Rewriting the file is not enough; it is installed again so that the add-in sees the emptied
    // registry.
    nimbrel_test::install_registry_file(registry_file);
    for (const livestub::RendererInfo& renderer : livestub::running_renderers(state)) {
        ASSERT_TRUE(livestub::stop_renderer(state, renderer.process_id, 10000));
    }

    // Each edit gets 1.5 s, enough for an update to fall due. Only the first may fail with a
    // message, because live update is off for the other two.
    for (int edit = 0; edit < 3; ++edit) {
        ui().edit();
        idle_for(3 * quiet_interval);
    }

    ASSERT_EQ(ui().message_boxes.size(), 1u);
    const std::string& text = ui().message_boxes[0].text;
    // rfind with position 0 tests whether the text starts with this; the reason that follows is
    // left open.
    EXPECT_EQ(text.rfind("\"Live update in Nimbrel 7\" is off now; \"Render in Nimbrel 7\" sends "
                         "the changes when you click it.\n\nLive link failed. Reason: \"",
                         0),
              0u)
        << text;
    EXPECT_FALSE(check_box()->checked_);
    EXPECT_FALSE(live_update_registered());

    // The next click works as it always did.
    EXPECT_TRUE(livestub::write_registry_file(registry_file, scratch.path() / "resources"));
    nimbrel_test::install_registry_file(registry_file);
    host->click(render_control_id);
    EXPECT_EQ(watch->new_transfers().size(), 1u);
    EXPECT_EQ(ui().message_boxes.size(), 1u);
}

} // namespace
