// The progress dialog of the in-memory host: records what it showed, and is cancelled when the
// host's user interface presses its button while processing events.
#pragma once

#include "Core/UserInterface/ProgressDialog.h"
#include "sim/Object.h"

#include <chrono>
#include <string>
#include <vector>

namespace adsk::sim {

class SimProgressDialog;

/// What a person at the host sees of a progress dialog and does with it: fusionsim draws it on a
/// terminal and passes Ctrl-C on as a press on its cancel button.
class ProgressPresenter {
public:
    /// Called while the host processes events, for a dialog that has appeared.
    virtual void draw(const SimProgressDialog& dialog) = 0;
    /// Called when a dialog is hidden.
    virtual void erase() = 0;
    /// Called when a dialog is shown: a cancel asked for before is not this dialog's.
    virtual void forget_cancel() = 0;
    /// Called once each time the host processes events: whether the person asked to cancel since
    /// the last call.
    virtual bool cancel_requested() = 0;

protected:
    ~ProgressPresenter() = default;
};

class SimProgressDialog final : public Object<core::ProgressDialog> {
public:
    std::string title_, message_, cancel_button_text_ = "Cancel";
    int minimum_ = 0, maximum_ = 0, value_ = 0, delay_ = 0;
    bool cancel_button_shown_ = false, translucent_ = false, showing_ = false, cancelled_ = false;
    std::chrono::steady_clock::time_point shown_at;
    /// Draws it; not owned, null for none.
    ProgressPresenter* presenter = nullptr;
    /// The value update (1 for the first progressValue call) during which the user presses
    /// cancel; the host registers the press at its next event processing. 0: never.
    int cancel_at_value_update = 0;
    bool press_pending = false;

    /// Every message it was given, by show or message, in order, and when each came.
    std::vector<std::string> messages;
    std::vector<std::chrono::steady_clock::time_point> message_times;
    /// Every value it was given, by show (the minimum), progressValue or reset, in order.
    std::vector<int> values;
    int shows = 0;
    int hides = 0;
    int value_updates = 0;

    /// The message with "%p", "%v" and "%m" replaced.
    std::string displayed_message() const;
    /// Shown, and its delay has passed.
    bool has_appeared() const;
    /// What a press on the cancel button does: nothing unless the dialog and its button are
    /// shown.
    void press_cancel();
    /// The host's event processing while the dialog exists: registers a pending press, draws.
    void process_events(bool cancel_pressed);

    bool show(const std::string& title, const std::string& message, int minimumValue,
              int maximumValue, int delay) override;
    bool hide() override;
    bool reset() override;
    int progressValue() const override { return value_; }
    bool progressValue(int value) override;
    std::string message() const override { return message_; }
    bool message(const std::string& value) override;
    std::string title() const override { return title_; }
    bool title(const std::string& value) override;
    bool isCancelButtonShown() const override { return cancel_button_shown_; }
    bool isCancelButtonShown(bool value) override;
    std::string cancelButtonText() const override { return cancel_button_text_; }
    bool cancelButtonText(const std::string& value) override;
    bool isBackgroundTranslucent() const override { return translucent_; }
    bool isBackgroundTranslucent(bool value) override;
    bool isShowing() const override { return showing_; }
    bool wasCancelled() const override { return cancelled_; }
};

} // namespace adsk::sim
