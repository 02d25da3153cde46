// The progress dialog drawn on one terminal line, and Ctrl-C taken as its cancel.
#include "TerminalProgress.h"

#include "StubState.h"
#include "platform/clock.h"
#include "platform/terminal.h"

#include <algorithm>
#include <string>

namespace {

constexpr int bar_width = 30;

} // namespace

// Without a terminal, terminal_ is null and nothing is drawn, but cancel requests still work. A
// negative delay is raised to 0 before the cast, as -1 would turn into about 49 days.
TerminalProgress::TerminalProgress()
    : terminal_(platform::is_terminal(stderr) ? stderr : nullptr),
      event_ms_(static_cast<uint32_t>(
          std::max(0L, livestub::environment_number("NIMBREL_FUSIONSIM_EVENT_MS", 0)))) {
    platform::catch_interrupts();
}

void TerminalProgress::draw(const adsk::sim::SimProgressDialog& dialog) {
    if (!terminal_) {
        return;
    }
    const int range = dialog.maximum_ - dialog.minimum_;
    // An empty range counts as 0, avoiding a division by zero. For a range of 0 to 200 and value
    // 50, done is 0.25: 7 of 30 cells are filled and the label reads 25%.
    const double done =
        range > 0 ? static_cast<double>(dialog.value_ - dialog.minimum_) / range : 0.0;
    const int filled = static_cast<int>(done * bar_width);
    const std::string bar = std::string(filled, '#') + std::string(bar_width - filled, '.');
    // The closing escape sequence clears what a longer previous line left behind.
    std::fprintf(terminal_, "\r%s [%s] %3d%% %s%s\033[K", dialog.title_.c_str(), bar.c_str(),
                 static_cast<int>(done * 100), dialog.displayed_message().c_str(),
                 dialog.isCancelButtonShown() ? " (Ctrl-C cancels)" : "");
    std::fflush(terminal_);
    drawn_ = true;
}

void TerminalProgress::erase() {
    if (!terminal_ || !drawn_) {
        return;
    }
    std::fprintf(terminal_, "\r\033[K");
    std::fflush(terminal_);
    drawn_ = false;
}

void TerminalProgress::forget_cancel() {
    // A Ctrl-C pressed while no dialog showed (between two clicks) must not cancel the next one.
    platform::take_interrupt();
}

bool TerminalProgress::cancel_requested() {
    // Sleeping before the check lets this same call see a Ctrl-C pressed during the delay.
    if (event_ms_ > 0) {
        platform::sleep_ms(event_ms_);
    }
    return platform::take_interrupt();
}
