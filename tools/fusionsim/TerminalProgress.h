// The host's progress dialog as one line on a terminal, and Ctrl-C as its cancel button.
#pragma once

#include "sim/SimProgressDialog.h"

#include <cstdint>
#include <cstdio>

/// Draws on standard error when it is a terminal; a redirected standard error shows nothing.
/// Ctrl-C presses the cancel button of the dialog shown while the host processes events. With
/// NIMBREL_FUSIONSIM_EVENT_MS set, each event processing takes that many milliseconds, as on a
/// busy host, so that even a small design shows the bar.
class TerminalProgress final : public adsk::sim::ProgressPresenter {
public:
    TerminalProgress();

    void draw(const adsk::sim::SimProgressDialog& dialog) override;
    void erase() override;
    void forget_cancel() override;
    bool cancel_requested() override;

private:
    std::FILE* const terminal_;
    const uint32_t event_ms_;
    bool drawn_ = false;
};
