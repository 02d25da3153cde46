// The progress dialog over one command: its steps and shares, and the host's events while it shows.
#include "addin/CommandProgress.h"

#include "convert/FusionExporter.h"
#include "log/Log.h"
#include "sceneapi/qorSceneapi_oo.h"
#include <Core/Utils.h>

#include <algorithm>
#include <utility>

using adsk::core::Ptr;

namespace {

/// Seconds before the dialog appears.
constexpr int dialog_delay = 1;
constexpr int half = CommandProgress::maximum / 2;

/// The one place that asks the host to process its events.
void let_host_process_events() {
    adsk::doEvents();
}

// Scales done/total to 0..span, rounded down: 3 of 8 visits over a span of 500 gives 187. More
// done than announced counts as the total, so the bar cannot overshoot, and a total of zero gives
// the full span instead of a division by zero.
int share_of(uint64_t done, uint64_t total, int span) {
    return total == 0 ? span
                      : static_cast<int>(static_cast<double>(std::min(done, total)) /
                                         static_cast<double>(total) * span);
}

/// "35 of 80 MB", in the unit that suits the total, both amounts rounded alike.
std::string amounts(uint64_t done, uint64_t total) {
    // The total picks the unit for both amounts, so a few bytes done of 80 MB read as 0 MB instead
    // of switching to KB.
    const auto [unit, name] = total >= 1000000 ? std::pair<uint64_t, const char*>{1000000, "MB"}
                              : total >= 1000  ? std::pair<uint64_t, const char*>{1000, "KB"}
                                               : std::pair<uint64_t, const char*>{1, "bytes"};
    // A C++17 lambda cannot capture a structured binding by name, hence the copy. Adding half a
    // unit before dividing rounds to the nearest: 34,600,000 bytes become 35 MB.
    auto in_unit = [unit = unit](uint64_t bytes) {
        return std::to_string((bytes + unit / 2) / unit);
    };
    return in_unit(std::min(done, total)) + " of " + in_unit(total) + " " + name;
}

} // namespace

CommandProgress::CommandProgress(const Ptr<adsk::core::UserInterface>& user_interface,
                                 std::string title, Ptr<adsk::core::Document> document)
    : title_(std::move(title)), document_(std::move(document)) {
    if (user_interface) {
        dialog_ = user_interface->createProgressDialog();
    }
}

CommandProgress::~CommandProgress() {
    hide();
}

void CommandProgress::step(const std::string& message) {
    show_step(message, value_);
}

void CommandProgress::begin_conversion(size_t visits) {
    phase_ = Phase::converting;
    visits_ = visits;
    visits_done_ = 0;
    show_step(conversion_message(), value_);
}

void CommandProgress::component_visit() {
    // A visit reported outside the conversion phase must not count, or its message would replace
    // that of another step.
    if (phase_ != Phase::converting) {
        return;
    }
    ++visits_done_;
    move_to(share_of(visits_done_, visits_, half), conversion_message());
}

void CommandProgress::begin_output(const std::string& verb, uint64_t bytes) {
    phase_ = Phase::output;
    verb_ = verb;
    bytes_ = bytes;
    bytes_done_ = 0;
    // Output starts from the middle even when fewer visits came than announced or no conversion
    // ran; the maximum keeps the bar from moving back.
    show_step(output_message(), std::max(value_, half));
}

void CommandProgress::array_passed(uint64_t bytes) {
    if (phase_ != Phase::output) {
        return;
    }
    bytes_done_ += bytes;
    move_to(half + share_of(bytes_done_, bytes_, maximum - half), output_message());
}

void CommandProgress::finish(const std::string& message) {
    show_step(message, maximum);
}

void CommandProgress::hide() {
    if (dialog_ && shown_) {
        dialog_->hide();
    }
    shown_ = false;
}

void CommandProgress::keep_responsive() {
    // Events go first, so that the checks below see a cancel or a closed document that came with
    // them.
    let_host_process_events();
    if (dialog_ && shown_ && dialog_->wasCancelled()) {
        throw CommandCancelled();
    }
    // The host may have closed the document meanwhile; nothing of it can be read any more.
    if (document_ && !document_->isValid()) {
        throw DesignClosed();
    }
}

void CommandProgress::show_step(const std::string& message, int value) {
    if (dialog_ && !shown_) {
        dialog_->isCancelButtonShown(true);
        shown_ = dialog_->show(title_, message, 0, maximum, dialog_delay);
        // A newly shown dialog starts at 0, and value_ follows it. The parameter is a copy, so
        // when a step after hide() passes value_, the bar still returns to where it was through
        // the progressValue call below.
        value_ = 0;
    } else if (dialog_ && shown_) {
        dialog_->message(message);
    }
    if (dialog_ && shown_ && value > value_) {
        dialog_->progressValue(value);
    }
    // Kept up to date even without a dialog, because move_to compares against it to decide when to
    // process events.
    value_ = std::max(value_, value);
    keep_responsive();
}

// Only a step that moves the bar is shown and processes events, so that a huge design makes at
// most a few thousand host calls for its progress.
void CommandProgress::move_to(int value, const std::string& message) {
    // With 10,000 visits the share grows by one per 20 visits, so from an empty bar only 500 of
    // the calls get past this test.
    if (value <= value_) {
        return;
    }
    value_ = value;
    if (dialog_ && shown_) {
        dialog_->message(message);
        dialog_->progressValue(value);
    }
    keep_responsive();
}

std::string CommandProgress::conversion_message() const {
    return "Converting components: " + std::to_string(visits_done_) + " of " +
           std::to_string(visits_);
}

std::string CommandProgress::output_message() const {
    return bytes_ == 0 ? verb_ : verb_ + ": " + amounts(bytes_done_, bytes_);
}

// The layer present now is the one watched to the end: the destructor clears through the same raw
// pointer, so that layer has to outlive this object, as does the context.
ProgressWatch::ProgressWatch(FusionExporter& context, CommandProgress& progress)
    : context_(context), layer_(context.object_layer.get()) {
    context_.build_progress = &progress;
    if (layer_) {
        layer_->set_output_progress(&progress);
    }
}

ProgressWatch::~ProgressWatch() {
    context_.build_progress = nullptr;
    if (layer_) {
        layer_->set_output_progress(nullptr);
    }
}

void note_failure(const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    SCENEAPI_LOG(logging::LogLevel::Error) << line;
}

void note_cancelled(const std::string& command) {
    SCENEAPI_LOG(logging::LogLevel::Info) << command << " cancelled by the user";
}
