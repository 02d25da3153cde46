// The one way test doubles record what was called of them: a line per call, in call order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel_test {

using CallLog = std::vector<std::string>;

/// Appends `operation(argument, argument)`, followed by ` -> result` when a result is given.
void record_call(CallLog& log, std::string_view operation,
                 const std::vector<std::string>& arguments = {}, std::string_view result = {});

/// How many lines are exactly `call`.
size_t count_of(const CallLog& log, std::string_view call);

/// The lines, each ended by a line feed.
std::string log_text(const CallLog& log);

} // namespace nimbrel_test
