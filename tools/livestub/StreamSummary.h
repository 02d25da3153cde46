// What the stand-in renderer makes of one received scene stream.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace livestub {

struct TransferSummary {
    /// One line per attribute, load block (with its entries), camera, error directive, group and
    /// object, nested groups indented by two spaces, and a closing line with the totals.
    std::string text;
    /// Names of the top-level groups, in the order received.
    std::vector<std::string> model_sets;
};

/// Reads scene-file text with text or binary arrays; never fails: what it cannot read is skipped.
TransferSummary summarize_stream(std::string_view stream);

} // namespace livestub
