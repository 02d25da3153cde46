// Call lines of the test doubles: a call with its arguments and result, counts, the log as text.
#include "support/CallLog.h"

#include <algorithm>

namespace nimbrel_test {

void record_call(CallLog& log, std::string_view operation,
                 const std::vector<std::string>& arguments, std::string_view result) {
    std::string line(operation);
    line += '(';
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i) {
            line += ", ";
        }
        line += arguments[i];
    }
    line += ')';
    if (!result.empty()) {
        line += " -> ";
        line += result;
    }
    log.push_back(std::move(line));
}

size_t count_of(const CallLog& log, std::string_view call) {
    // Whole lines are compared: "f()" does not count "f() -> 1".
    return static_cast<size_t>(std::count(log.begin(), log.end(), call));
}

std::string log_text(const CallLog& log) {
    std::string text;
    for (const std::string& line : log) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace nimbrel_test
