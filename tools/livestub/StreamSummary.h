// What the stand-in renderer makes of one received scene stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace livestub {

/// What a material block, or the definition it names, says.
struct ReceivedMaterial {
    std::string name;
    /// The values of the last "diffuse" colour and "texture" file its shaders set, as written.
    std::string diffuse;
    std::string texture;
};

/// A group or object block as received.
struct ReceivedNode {
    /// "group" or "object", after "define " or "modify " for those forms.
    std::string kind;
    std::string name;
    /// As written; empty when the block set none.
    std::string flags;
    std::string transform;
    uint64_t vertices = 0;
    uint64_t triangles = 0;
    ReceivedMaterial material;
    /// Of every geometry array's name and bytes, in order.
    uint64_t arrays_digest = 0;
    std::vector<std::unique_ptr<ReceivedNode>> children;
};

struct TransferSummary {
    /// One line per attribute, load block (with its entries), camera, error directive, group and
    /// object, nested groups indented by two spaces, and a closing line with the totals.
    std::string text;
    /// Names of the top-level groups, in the order received.
    std::vector<std::string> model_sets;
    /// The top-level group and object blocks.
    std::vector<std::unique_ptr<ReceivedNode>> roots;
    /// The import options' "import_up_vector" and "meter_scale" as written; empty when not given.
    std::string up_vector;
    std::string meter_scale;
};

/// Double quotes around the text, with its double quotes and backslashes escaped.
std::string quoted(std::string_view text);

/// Reads scene-file text with text or binary arrays; never fails: what it cannot read is skipped.
TransferSummary summarize_stream(std::string_view stream);

} // namespace livestub
