// What the stand-in renderer holds: per model set the tree of groups its transfers built, with
// the bodies of groups flagged unchanged kept by one of two rules.
#pragma once

#include "StreamSummary.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace livestub {

/// Where a renderer finds the bodies of a component group flagged unchanged (1).
enum class MergeRule {
    /// What it held at the same place: the parent's place, the name, and the ordinal among the
    /// parent's children of that name.
    same_place,
    /// What was last sent under that component name, in this model set.
    same_name,
};

/// $NIMBREL_LIVESTUB_MERGE_RULE: "same-place" (the default when unset) or "same-name".
MergeRule merge_rule_from_environment();
/// The variable's text for the rule.
const char* merge_rule_name(MergeRule rule);

class HeldModel {
public:
    explicit HeldModel(MergeRule rule) : rule_(rule) {}

    /// Takes in a transfer, also one cut short: each top-level group replaces the model set of
    /// its name. A component group flagged 32769 holds what it carries; one flagged 1 holds the
    /// groups it carries and the bodies the rule keeps for it. The bodies keep the up vector and
    /// meter scale of the transfer that brought them.
    void apply(const TransferSummary& transfer);
    void clear();

    /// Every model set in name order: a line `modelset "NAME"`, then its groups indented by two
    /// spaces per level, each with its flags and transform, and the objects with their material
    /// name, colour, texture, import options and a digest of their arrays.
    std::string dump() const;

private:
    struct Node {
        std::string line;
        /// As held: a component group's 32769 asks for a replacement and is held as 1.
        std::string flags;
        std::string name;
        std::vector<Node> children;
    };
    struct ModelSet {
        Node root;
        /// Per component name, the body groups last sent with it.
        std::map<std::string, std::vector<Node>> bodies_by_name;
    };

    Node merge(const ReceivedNode& received, const Node* held_at_place, ModelSet& model_set,
               const TransferSummary& transfer) const;
    static void print(const Node& node, int depth, std::string& out);

    MergeRule rule_;
    std::map<std::string, ModelSet> model_sets_;
};

/// The dump of what a renderer holds once it has read `scene_file` alone, from a fresh start. The
/// reader places each object definition's geometry in the objects that refer to it by id, and
/// each material definition in the objects that name it, so that a file written with definitions
/// dumps as the same file written in full.
std::string dump_of_scene_file(std::string_view scene_file);

/// The lines below `modelset "NAME"` in a dump; nothing when it holds no such model set.
std::optional<std::string> model_set_dump(std::string_view dump, std::string_view name);

} // namespace livestub
