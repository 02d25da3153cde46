// The in-memory host's progress dialog: what it shows, its events and its cancel button.
#include "sim/SimProgressDialog.h"

namespace adsk::sim {

std::string SimProgressDialog::displayed_message() const {
    const int range = maximum_ - minimum_;
    // 100LL widens the product so that a large value cannot overflow int. Value 5 in the range 0
    // to 20 gives 25; a value past the maximum gives more than 100, and an empty or reversed range
    // gives 0.
    const int percent = range > 0 ? static_cast<int>(100LL * (value_ - minimum_) / range) : 0;
    std::string shown;
    for (size_t i = 0; i < message_.size(); ++i) {
        // A '%' at the end or before another character is copied as it stands: at 25 percent,
        // "%p%" becomes "25%".
        const char code = i + 1 < message_.size() && message_[i] == '%' ? message_[i + 1] : 0;
        if (code == 'p' || code == 'v' || code == 'm') {
            shown += std::to_string(code == 'p' ? percent : code == 'v' ? value_ : maximum_);
            ++i;
        } else {
            shown += message_[i];
        }
    }
    return shown;
}

bool SimProgressDialog::has_appeared() const {
    return showing_ && std::chrono::steady_clock::now() - shown_at >= std::chrono::seconds(delay_);
}

void SimProgressDialog::press_cancel() {
    if (showing_ && cancel_button_shown_) {
        cancelled_ = true;
    }
}

// The press is registered before drawing, so the presenter already sees the cancelled state. A
// pending press is used up here even when press_cancel ignores it.
void SimProgressDialog::process_events(bool cancel_pressed) {
    if (cancel_pressed || press_pending) {
        press_cancel();
    }
    press_pending = false;
    if (presenter && has_appeared()) {
        presenter->draw(*this);
    }
}

// Starts a new run of the dialog, but value_updates keeps counting across shows.
bool SimProgressDialog::show(const std::string& title, const std::string& message, int minimumValue,
                             int maximumValue, int delay) {
    title_ = title;
    message_ = message;
    minimum_ = minimumValue;
    maximum_ = maximumValue;
    value_ = minimumValue;
    delay_ = delay;
    showing_ = true;
    cancelled_ = false;
    shown_at = std::chrono::steady_clock::now();
    if (presenter) {
        presenter->forget_cancel();
    }
    messages.push_back(message);
    message_times.push_back(shown_at);
    values.push_back(value_);
    ++shows;
    return true;
}

bool SimProgressDialog::hide() {
    // Only a showing dialog is erased, while hides counts each call.
    if (showing_ && presenter) {
        presenter->erase();
    }
    showing_ = false;
    ++hides;
    return true;
}

bool SimProgressDialog::reset() {
    value_ = minimum_;
    values.push_back(value_);
    return true;
}

bool SimProgressDialog::progressValue(int value) {
    value_ = value;
    values.push_back(value);
    // With cancel_at_value_update 3, the third call sets press_pending, and cancelled_ stays false
    // until process_events. The count is raised before the comparison, so 0 does not match.
    if (++value_updates == cancel_at_value_update) {
        press_pending = true;
    }
    return true;
}

bool SimProgressDialog::message(const std::string& value) {
    message_ = value;
    messages.push_back(value);
    message_times.push_back(std::chrono::steady_clock::now());
    return true;
}

bool SimProgressDialog::title(const std::string& value) {
    title_ = value;
    return true;
}

bool SimProgressDialog::isCancelButtonShown(bool value) {
    cancel_button_shown_ = value;
    return true;
}

bool SimProgressDialog::cancelButtonText(const std::string& value) {
    cancel_button_text_ = value;
    return true;
}

bool SimProgressDialog::isBackgroundTranslucent(bool value) {
    translucent_ = value;
    return true;
}

} // namespace adsk::sim
