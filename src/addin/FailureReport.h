// How a command's failure reaches the user: a message box, never an exception into the host.
#pragma once

#include <exception>
#include <string>

/// Turns a failure's reason into the text the user sees, such as render_failure_text.
using FailureText = std::string (*)(const std::string& reason);

/// The reason an exception gives; the host's missing-object error, which has no text of its
/// own, is named as such.
std::string reason_of(const std::exception& error);

/// The system's reason, on a line of its own after the text of the failure; empty when it gave
/// none.
std::string explanation_of(const std::exception& error);

/// Writes the text to the log as one line and shows it in the host's message box, with the user
/// interface the add-in holds or else the application's; no box when there is neither.
void show_failure(const std::string& text) noexcept;

/// Runs `work`; an exception that leaves it is shown as `failure_text` of its reason. What
/// happens to an exception that enters the host from a handler is undocumented: every handler
/// runs its work through here. False when a failure was shown.
template <class Work> bool reporting_failures(FailureText failure_text, Work&& work) noexcept {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        show_failure(failure_text(reason_of(error)) + explanation_of(error));
    } catch (...) {
        show_failure(failure_text("An unknown error occurred."));
    }
    return false;
}
