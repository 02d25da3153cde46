// A day of edits with one renderer, checked as a property: the add-in loaded into the in-memory
// host, the stand-in renderers it finds or starts, and after each confirmed click a comparison of
// what the renderer holds with what a renderer just started holds after a full send of the same
// design.
#pragma once

#include "AddinHost.h"
#include "DesignText.h"
#include "HeldModel.h"
#include "RendererTransfers.h"
#include "support/scratch_dir.h"
#include "support/user_settings_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel_test {

class LiveSession {
public:
    /// Renderers of this session keep the bodies of unchanged groups by `rule`. One renderer runs
    /// from the start, holding nothing.
    explicit LiveSession(livestub::MergeRule rule);
    /// Stops every renderer the session's state folders list.
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    adsk::sim::SimApplication& application() { return host_->application(); }
    /// Opens the design as the active document; one of the same name stands for an edited
    /// version of the same document.
    void load(const DesignText& design);

    struct Click {
        /// The renderer confirmed a transfer, and nothing was shown or cancelled.
        bool confirmed = false;
        /// The message box it showed, if any.
        std::string message;
        bool cancelled = false;
    };
    /// Clicks the render control; with `cancel_at_value_update` the user presses cancel during
    /// that update of the progress bar (1 for the first).
    Click click(int cancel_at_value_update = 0);

    /// Clicks the live update check box, which must then be checked. The choice is remembered in
    /// the session's own settings folder.
    void switch_live_update_on();
    /// An edit of the design loaded last, as the host reports one (a command of its own
    /// terminates), then the host idles for `idle`.
    void edit(std::chrono::milliseconds idle);
    /// Idles as the host does until live update has sent by itself: until a transfer came and
    /// then none for `settle`, or a time far past any transfer. Reported as a click, the last
    /// transfer counting as the confirmed one.
    Click idle_until_updated(std::chrono::milliseconds settle);

    /// The fault every running renderer of the session plays from now on (livestub's fault
    /// file); empty for none.
    void set_fault(std::string_view fault);
    /// Closes every renderer of the session, as a user closing the renderer's window would.
    void close_renderers();

    /// Whether the model set that the renderer of the last confirmed click holds equals what a
    /// renderer just started holds after a full send of the active document as it is now; on a
    /// mismatch, a line diff from the fresh send to what the renderer holds.
    ::testing::AssertionResult holds_what_a_full_send_gives();

    const std::filesystem::path& state() const { return state_; }

private:
    struct Transfer {
        int64_t renderer_process_id = 0;
        int number = 0;
    };
    /// The model set and the dump of what the renderer held right after the transfer.
    static std::pair<std::string, std::string> held_after(const std::filesystem::path& state,
                                                          const Transfer& transfer);
    void start_reference_renderer();
    /// What the user was shown since the message box count was `boxes`.
    Click shown_since(size_t boxes);

    ScratchDir scratch_{"nimbrel-live-session"};
    OwnUserSettingsFolder settings_folder_;
    std::filesystem::path state_;
    std::filesystem::path reference_state_;
    std::unique_ptr<TransferWatch> watch_;
    std::unique_ptr<TransferWatch> reference_watch_;
    std::unique_ptr<AddinHost> host_;
    std::optional<Transfer> last_confirmed_;
};

/// One click of a session: what happens before it, and what it should report.
struct LiveStep {
    std::string label;
    std::function<void(LiveSession&)> before_click;
    /// Whether the click should be confirmed; nothing: either may happen.
    std::optional<bool> confirms = true;
    int cancel_at_value_update = 0;
};

/// Runs the steps in a new session under the rule, and after every confirmed click checks that
/// the renderer holds what a full send gives. `context` names the sequence in failures.
void check_live_steps(livestub::MergeRule rule, const std::vector<LiveStep>& steps,
                      const std::string& context = "");

} // namespace nimbrel_test
