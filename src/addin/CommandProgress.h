// The host's progress dialog over one command, and the way a command is cancelled from it.
#pragma once

#include "convert/BuildProgress.h"
#include "sceneapi/OutputProgress.h"
#include <Core/CoreAll.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

class FusionExporter;
namespace qor {
class qorSceneapi_oo;
}

/// Leaves a command's work when the user pressed cancel; the command ends quietly.
class CommandCancelled final : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled by the user"; }
};

/// Leaves a command's work when its document was closed while the host processed events; the
/// command fails with this reason.
class DesignClosed final : public std::runtime_error {
public:
    DesignClosed() : std::runtime_error("The design was closed while the command ran.") {}
};

/// Shows a command's steps in the host's progress dialog, titled with the command's name. The
/// dialog appears a second after the first step, so that short commands show nothing, and is
/// hidden at the latest when the object goes. The bar's first half follows the component visits
/// of the scene build, its second half the geometry bytes passed to the scene API. Each step that
/// moves the bar lets the host process events, and then throws CommandCancelled once the user
/// pressed cancel and DesignClosed once the command's document is no longer valid.
class CommandProgress final : public BuildProgress, public qor::OutputProgress {
public:
    static constexpr int maximum = 1000;

    /// Without a user interface, or when it gives no dialog, the command runs without one.
    /// `document` is the one the command works on; null for none to watch.
    CommandProgress(const adsk::core::Ptr<adsk::core::UserInterface>& user_interface,
                    std::string title, adsk::core::Ptr<adsk::core::Document> document);
    ~CommandProgress();
    CommandProgress(const CommandProgress&) = delete;
    CommandProgress& operator=(const CommandProgress&) = delete;

    /// A step that does not move the bar, such as connecting.
    void step(const std::string& message);
    /// The scene build of `visits` component visits begins.
    void begin_conversion(size_t visits);
    void component_visit() override;
    /// `verb` ("Writing", "Sending") `bytes` of geometry begins.
    void begin_output(const std::string& verb, uint64_t bytes);
    void array_passed(uint64_t bytes) override;
    /// The last step, the one that keeps the result (the file replaced, the transfer confirmed):
    /// the bar at its maximum with `message`. A cancel before it still counts.
    void finish(const std::string& message);
    /// Hides the dialog; harmless when hidden or never shown.
    void hide();

    /// Lets the host process events; throws CommandCancelled once the user pressed cancel, and
    /// DesignClosed once the document is no longer valid.
    void keep_responsive();

private:
    enum class Phase { starting, converting, output };

    void show_step(const std::string& message, int value);
    void move_to(int value, const std::string& message);
    std::string conversion_message() const;
    std::string output_message() const;

    adsk::core::Ptr<adsk::core::ProgressDialog> dialog_;
    const std::string title_;
    const adsk::core::Ptr<adsk::core::Document> document_;
    bool shown_ = false;
    int value_ = 0;
    Phase phase_ = Phase::starting;
    size_t visits_ = 0;
    size_t visits_done_ = 0;
    std::string verb_;
    uint64_t bytes_ = 0;
    uint64_t bytes_done_ = 0;
};

/// Tells the progress of the context's scene build and of what its current object layer passes
/// on, for the lifetime of this object.
class ProgressWatch {
public:
    ProgressWatch(FusionExporter& context, CommandProgress& progress);
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

private:
    FusionExporter& context_;
    qor::qorSceneapi_oo* layer_;
};

/// Writes the log line that says the user cancelled the command.
void note_cancelled(const std::string& command);

/// Writes the text of a failure's message box to the log, as one line.
void note_failure(const std::string& text);

/// Runs `work`; a cancel ends it quietly: the dialog is hidden and the log notes it under the
/// command's name.
template <class Work>
void unless_cancelled(CommandProgress& progress, const std::string& command, Work&& work) {
    try {
        work();
    } catch (const CommandCancelled&) {
        progress.hide();
        note_cancelled(command);
    }
}
