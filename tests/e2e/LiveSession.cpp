// The live session: clicks on the loaded add-in, each confirmed one checked against a full send.
#include "LiveSession.h"

#include "StreamSummary.h"
#include "StubState.h"
#include "livelink/registry_install.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "sim/DesignFile.h"
#include "support/golden.h"

namespace fs = std::filesystem;

namespace nimbrel_test {

namespace {

// Drives the loaded add-in through clicks, edits and idle time, and compares what its renderer
// holds with the result of a fresh full send. Two state folders, each with its own watch, keep the
// tested renderers apart from the reference renderer, and NIMBREL_LIVESTUB_STATE selects the one
// in use. click and idle_until_updated note the last confirmed transfer, which
// holds_what_a_full_send_gives needs as its starting point. check_live_steps runs a list of steps
// through one session in this way.
constexpr int renderer_wait_ms = 30000;
/// The model set a fresh send goes to: no document of the tests has this name, so no renderer
/// holds it and the add-in's memory of the tested model set stays untouched.
constexpr const char* reference_document = "Fresh reference send";

/// Starts a renderer on the state folder and waits until it is listed; its process id.
int64_t start_renderer(const fs::path& state, bool keeps_nothing) {
    // The renderer takes its settings from the environment it is started with, so the variables
    // are set before the start and the state folder is put back after it.
    const std::optional<std::string> previous =
        platform::environment_variable("NIMBREL_LIVESTUB_STATE");
    platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", state.string());
    platform::set_environment_variable("NIMBREL_LIVESTUB_KEEPS_NOTHING", keeps_nothing ? "1" : "");
    // Taken before the start, because the new renderer is recognised by a rise in the count: with
    // one already listed, the wait is for two.
    const size_t before = livestub::running_renderers(state).size();
    EXPECT_TRUE(bool(platform::StartedProcess::start(livestub::renderer_executable().wstring())));
    // Cleared at once, or a renderer that the add-in starts later would inherit it and forget its
    // transfers too.
    platform::set_environment_variable("NIMBREL_LIVESTUB_KEEPS_NOTHING", "");
    platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", previous.value_or(""));
    // Adds up the sleeps, not the time that passed: 30000 / 20 allows 1500 looks at the list, and
    // the time each look takes comes on top.
    for (int waited = 0; waited < renderer_wait_ms; waited += 20) {
        std::vector<livestub::RendererInfo> running = livestub::running_renderers(state);
        if (running.size() > before) {
            return running.back().process_id;
        }
        platform::sleep_ms(20);
    }
    ADD_FAILURE() << "no renderer came up on " << state;
    return 0;
}

} // namespace

LiveSession::LiveSession(livestub::MergeRule rule) {
    const fs::path registry = scratch_.path() / "nimbrel.reg";
    EXPECT_TRUE(livestub::write_registry_file(registry, scratch_.path() / "resources"));
    install_registry_file(registry);
    // A renderer that outlives a crashed test still goes away on its own.
    platform::set_environment_variable("NIMBREL_LIVESTUB_IDLE_SECONDS", "120");
    platform::set_environment_variable("NIMBREL_LIVESTUB_MERGE_RULE",
                                       livestub::merge_rule_name(rule));
    // A renderer that never answers ends its click soon, one that is slow under load still not.
    platform::set_environment_variable("NIMBREL_LIVESTUB_ACKNOWLEDGE_MS", "3000");
    state_ = livestub::state_folder();
    reference_state_ = scratch_.path() / "reference";
    fs::create_directories(reference_state_);
    // The renderers the add-in starts may not see this process's registry.
    platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", state_.string());
    // Started here, the renderer is found at once instead of after the add-in's wait.
    start_renderer(state_, false);
    watch_ = std::make_unique<TransferWatch>(state_);
    reference_watch_ = std::make_unique<TransferWatch>(reference_state_);
    // Loaded last, so that the add-in meets the registry file, the environment and a listed
    // renderer from its first moment, and both watches exist before it can send.
    host_ = std::make_unique<AddinHost>(FUSIONSIM_ADDIN_LIBRARY);
}

LiveSession::~LiveSession() {
    // The add-in goes first, so that it can neither send to a renderer nor start another while the
    // lists below are being worked through.
    host_.reset();
    for (const fs::path& state : {state_, reference_state_}) {
        for (const livestub::RendererInfo& renderer : livestub::running_renderers(state)) {
            EXPECT_TRUE(livestub::stop_renderer(state, renderer.process_id, 10000));
        }
    }
    platform::set_environment_variable("NIMBREL_LIVESTUB_MERGE_RULE", "");
    platform::set_environment_variable("NIMBREL_LIVESTUB_ACKNOWLEDGE_MS", "");
}

void LiveSession::load(const DesignText& design) {
    adsk::sim::load_design_text(application(), design.json(), "design of " + design.document);
}

// Message boxes pile up over the session, so a new one shows as a count above the given one.
// Progress dialogs have no such mark, and callers must clear them before they act. A result of
// confirmed means here that nothing was shown or cancelled; callers still have to match it with
// the transfers.
LiveSession::Click LiveSession::shown_since(size_t boxes) {
    adsk::sim::SimUserInterface& ui = *application().user_interface_;
    Click click;
    if (ui.message_boxes.size() > boxes) {
        click.message = ui.message_boxes.back().text;
    }
    for (const auto& dialog : ui.progress_dialogs) {
        click.cancelled = click.cancelled || dialog->wasCancelled();
    }
    click.confirmed = click.message.empty() && !click.cancelled;
    return click;
}

LiveSession::Click LiveSession::click(int cancel_at_value_update) {
    adsk::sim::SimUserInterface& ui = *application().user_interface_;
    const size_t boxes = ui.message_boxes.size();
    ui.progress_dialogs.clear();
    ui.cancel_at_value_update = cancel_at_value_update;
    host_->click(render_control_id);
    // Reset so that a cancel this click never reached does not strike a later one.
    ui.cancel_at_value_update = 0;

    Click click = shown_since(boxes);
    // Fetched even for a click that was not confirmed, or its transfers would be counted with
    // those of the next click.
    const std::vector<ReceivedTransfer> transfers = watch_->new_transfers();
    if (click.confirmed) {
        EXPECT_EQ(transfers.size(), 1u) << "a confirmed click is one transfer";
        if (transfers.size() == 1) {
            last_confirmed_ = Transfer{transfers[0].renderer_process_id, transfers[0].number};
        } else {
            // With no transfer or several, the click is reported as unconfirmed, and
            // last_confirmed_ stays at the earlier transfer.
            click.confirmed = false;
        }
    }
    return click;
}

void LiveSession::switch_live_update_on() {
    host_->click(live_update_control_id);
    const adsk::core::Ptr<adsk::core::CheckBoxControlDefinition> check_box =
        application()
            .userInterface()
            ->commandDefinitions()
            ->itemById(live_update_control_id)
            ->controlDefinition();
    // Read back from the host's own definition, so a click that leaves the box unchecked fails
    // here and not in some later wait for an update.
    EXPECT_TRUE(check_box && check_box->isChecked());
}

// Does not look at the watch: a transfer sent during this idle time is left for the next call that
// reads it. A following click() would count it along with its own and fail.
void LiveSession::edit(std::chrono::milliseconds idle) {
    application().user_interface_->edit();
    application().idle_for(idle);
}

LiveSession::Click LiveSession::idle_until_updated(std::chrono::milliseconds settle) {
    adsk::sim::SimUserInterface& ui = *application().user_interface_;
    const size_t boxes = ui.message_boxes.size();
    ui.progress_dialogs.clear();
    std::vector<ReceivedTransfer> transfers;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(30);
    Clock::time_point last_seen = Clock::now();
    // Ends on a new message box, after 30 seconds, or once transfers have stopped for the settle
    // time, which does not run before the first one. With a settle time of 500 ms and transfers
    // seen at 1.0 s and 1.3 s, the loop ends at about 1.8 s.
    while (Clock::now() < give_up && ui.message_boxes.size() == boxes &&
           (transfers.empty() || Clock::now() - last_seen < settle)) {
        application().idle_for(std::chrono::milliseconds(20));
        for (ReceivedTransfer& transfer : watch_->new_transfers()) {
            transfers.push_back(std::move(transfer));
            last_seen = Clock::now();
        }
    }
    Click update = shown_since(boxes);
    // Running out of time also leaves no message and no cancelled dialog, so without a transfer it
    // would pass for a confirmed update.
    if (update.confirmed && transfers.empty()) {
        update.confirmed = false;
    }
    if (update.confirmed) {
        // Several transfers are fine here, unlike in click(). The last one counts, as it carries
        // the latest state.
        last_confirmed_ = Transfer{transfers.back().renderer_process_id, transfers.back().number};
    }
    return update;
}

void LiveSession::set_fault(std::string_view fault) {
    // Set per process id, so a renderer started later needs another call. The reference renderer
    // is listed in the other folder and stays free of the fault.
    for (const livestub::RendererInfo& renderer : livestub::running_renderers(state_)) {
        EXPECT_TRUE(livestub::set_fault(state_, renderer.process_id, fault));
    }
}

void LiveSession::close_renderers() {
    for (const livestub::RendererInfo& renderer : livestub::running_renderers(state_)) {
        EXPECT_TRUE(livestub::stop_renderer(state_, renderer.process_id, 10000));
    }
}

// Takes the model set's name from the recorded stream of the transfer, then dumps that set from
// the model held after it. If a stream names several sets, the first is used. Both strings are
// empty when a file cannot be read or no set is named, and the dump alone is empty when the held
// model lacks the set, so callers must not take an empty dump for a match.
std::pair<std::string, std::string> LiveSession::held_after(const fs::path& state,
                                                            const Transfer& transfer) {
    const fs::path renderer = livestub::renderer_folder(state, transfer.renderer_process_id);
    const std::optional<std::string> stream =
        livestub::read_file(livestub::transfer_stream_path(renderer, transfer.number));
    const std::vector<std::string> model_sets =
        stream ? livestub::summarize_stream(*stream).model_sets : std::vector<std::string>{};
    const std::optional<std::string> held =
        livestub::read_file(livestub::held_model_path(renderer, transfer.number));
    if (model_sets.empty() || !held) {
        return {};
    }
    return {model_sets.front(), livestub::model_set_dump(*held, model_sets.front()).value_or("")};
}

void LiveSession::start_reference_renderer() {
    // Kept for later comparisons; another is started when none is listed any more.
    if (livestub::running_renderers(reference_state_).empty()) {
        start_renderer(reference_state_, true);
    }
}

::testing::AssertionResult LiveSession::holds_what_a_full_send_gives() {
    if (!last_confirmed_) {
        return ::testing::AssertionFailure() << "no click was confirmed";
    }
    const auto [model_set, held] = held_after(state_, *last_confirmed_);

    // The same design under another name, sent to a renderer of its own that forgets every
    // transfer once it has taken it in: each reaches it as a first send.
    start_reference_renderer();
    adsk::sim::SimDocument& document = *application().active_document_;
    const std::string name = document.name_;
    // The name and the state folder are changed for this one click and put back before the first
    // return below, so a failed reference send leaves the session as it was.
    document.name_ = reference_document;
    platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", reference_state_.string());
    adsk::sim::SimUserInterface& ui = *application().user_interface_;
    const size_t boxes = ui.message_boxes.size();
    // Goes to the host directly, because click() would read the other watch and replace
    // last_confirmed_, the very transfer under test.
    host_->click(render_control_id);
    platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", state_.string());
    document.name_ = name;
    const std::vector<ReceivedTransfer> fresh = reference_watch_->new_transfers();
    if (ui.message_boxes.size() != boxes || fresh.size() != 1) {
        return ::testing::AssertionFailure() << "the fresh send to the reference renderer failed";
    }
    const auto [fresh_model_set, fresh_held] =
        held_after(reference_state_, {fresh[0].renderer_process_id, fresh[0].number});

    // Two empty dumps are equal as well, but they mean that nothing could be read, so they must
    // not pass. The set names are left out of the comparison because the document was renamed for
    // the fresh send.
    if (held == fresh_held && !held.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the renderer's model set \"" << model_set
                                         << "\" differs from a fresh full send (- fresh, + held):\n"
                                         << line_diff(fresh_held, held);
}

void check_live_steps(livestub::MergeRule rule, const std::vector<LiveStep>& steps,
                      const std::string& context) {
    SCOPED_TRACE(context + " with renderers keeping bodies by " + livestub::merge_rule_name(rule));
    // One session serves all steps, so each click builds on what the renderer kept from the ones
    // before.
    LiveSession session(rule);
    for (size_t k = 0; k < steps.size(); ++k) {
        const LiveStep& step = steps[k];
        SCOPED_TRACE("click " + std::to_string(k + 1) + ": " + step.label);
        if (step.before_click) {
            step.before_click(session);
        }
        const LiveSession::Click click = session.click(step.cancel_at_value_update);
        // A step without an expectation skips this check, while false demands that the click is
        // not confirmed.
        if (step.confirms) {
            EXPECT_EQ(click.confirmed, *step.confirms) << click.message;
        }
        // Goes by what happened, not by what the step expected, so a click that may go either way
        // is still compared when it goes through. Changes from an unconfirmed click are first
        // checked at the next confirmed one.
        if (click.confirmed) {
            EXPECT_TRUE(session.holds_what_a_full_send_gives());
        }
        // A failed ASSERT inside before_click leaves just that function, so the loop has to stop
        // here itself. Failed EXPECTs do not end the sequence.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

} // namespace nimbrel_test
