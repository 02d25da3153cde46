// The stand-in renderer's held model: transfers merged under a rule, and its canonical dump.
#include "HeldModel.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace livestub {

namespace {

constexpr std::string_view changed_component_flags = "32769";
constexpr std::string_view unchanged_component_flags = "1";

// Tells nested component groups from bodies: any child with other flags, or with none, counts as a
// body in merge().
bool is_component_group(std::string_view flags) {
    return flags == changed_component_flags || flags == unchanged_component_flags;
}

std::string hex(uint64_t value) {
    // Sixteen digits and the terminator fit; the zero padding gives every digest the same width.
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

MergeRule merge_rule_from_environment() {
    const char* text = std::getenv("NIMBREL_LIVESTUB_MERGE_RULE");
    // Any text other than "same-name", a misspelt one included, selects same_place.
    return text && std::string_view(text) == merge_rule_name(MergeRule::same_name)
               ? MergeRule::same_name
               : MergeRule::same_place;
}

const char* merge_rule_name(MergeRule rule) {
    return rule == MergeRule::same_name ? "same-name" : "same-place";
}

void HeldModel::apply(const TransferSummary& transfer) {
    for (const auto& root : transfer.roots) {
        // The kind includes a "define " or "modify " prefix, so only plain groups become model
        // sets.
        if (root->kind != "group") {
            continue;
        }
        ModelSet& model_set = model_sets_[root->name];
        // The new tree is built apart from the held one, because merge() still reads the old root
        // while it works. For a name not seen before that root is an empty node.
        Node merged = merge(*root, &model_set.root, model_set, transfer);
        model_set.root = std::move(merged);
    }
}

void HeldModel::clear() {
    model_sets_.clear();
}

// Walks the received tree and the held tree side by side. held_at_place is null where nothing was
// held at that place; the held tree is only read, while the model set's bodies_by_name is updated
// on the way.
HeldModel::Node HeldModel::merge(const ReceivedNode& received, const Node* held_at_place,
                                 ModelSet& model_set, const TransferSummary& transfer) const {
    Node node;
    node.name = received.name;
    node.flags = received.flags == changed_component_flags ? std::string(unchanged_component_flags)
                                                           : received.flags;
    // Also takes in "define object". An object ends the walk: its line says everything that is
    // kept of it.
    if (received.kind.ends_with("object")) {
        node.line = received.kind + " " + quoted(received.name) + " material " +
                    quoted(received.material.name) + " diffuse " + received.material.diffuse +
                    " texture " + quoted(received.material.texture) + " up " + transfer.up_vector +
                    " meter_scale " + transfer.meter_scale + " arrays " +
                    hex(received.arrays_digest);
        return node;
    }
    node.line = received.kind + " " + quoted(received.name);
    if (!node.flags.empty()) {
        node.line += " flags " + node.flags;
    }
    if (!received.transform.empty()) {
        node.line += " transform " + received.transform;
    }

    // The keys point into the received names, which outlive this map.
    std::map<std::string_view, uint32_t> ordinals;
    for (const auto& child : received.children) {
        // The child's place: its name and how many siblings of that name came before it.
        const uint32_t ordinal = ordinals[child->name]++;
        const Node* held_child = nullptr;
        if (held_at_place) {
            uint32_t seen = 0;
            for (const Node& candidate : held_at_place->children) {
                // The ordinal is compared only for candidates of the right name, since && skips
                // the count otherwise. For children A, B, A the second A has ordinal 1, so the
                // first held A is passed over and the second is taken.
                if (candidate.name == child->name && seen++ == ordinal) {
                    held_child = &candidate;
                    break;
                }
            }
        }
        node.children.push_back(merge(*child, held_child, model_set, transfer));
    }

    // Recorded under both rules, after the children are merged. The clear matters for a component
    // sent without bodies: a later unchanged group of that name must not bring back older ones.
    if (received.flags == changed_component_flags) {
        std::vector<Node>& bodies = model_set.bodies_by_name[received.name];
        bodies.clear();
        for (const Node& child : node.children) {
            if (!is_component_group(child.flags)) {
                bodies.push_back(child);
            }
        }
    } else if (received.flags == unchanged_component_flags) {
        // Kept bodies follow the groups just received. If the place held body B and component C
        // and the transfer carries only C, the result is C, then B. Nested components that were
        // not sent again are dropped.
        if (rule_ == MergeRule::same_place) {
            if (held_at_place) {
                for (const Node& child : held_at_place->children) {
                    if (!is_component_group(child.flags)) {
                        node.children.push_back(child);
                    }
                }
            }
        } else if (auto kept = model_set.bodies_by_name.find(received.name);
                   kept != model_set.bodies_by_name.end()) {
            node.children.insert(node.children.end(), kept->second.begin(), kept->second.end());
        }
    }
    return node;
}

void HeldModel::print(const Node& node, int depth, std::string& out) {
    out.append(size_t(depth) * 2, ' ');
    out += node.line;
    out += '\n';
    for (const Node& child : node.children) {
        print(child, depth + 1, out);
    }
}

std::string HeldModel::dump() const {
    std::string out;
    for (const auto& [name, model_set] : model_sets_) {
        out += "modelset " + quoted(name) + "\n";
        // The root's own line is left out, as the heading already names it.
        for (const Node& child : model_set.root.children) {
            print(child, 1, out);
        }
    }
    return out;
}

std::string dump_of_scene_file(std::string_view scene_file) {
    // Starting empty under same_place, a group flagged unchanged finds nothing held and gets no
    // bodies, even if the file sent some under the same name elsewhere.
    HeldModel model(MergeRule::same_place);
    model.apply(summarize_stream(scene_file));
    return model.dump();
}

std::optional<std::string> model_set_dump(std::string_view dump, std::string_view name) {
    const std::string header = "modelset " + quoted(name) + "\n";
    size_t at = 0;
    // Moves from line start to line start, so the heading cannot match in the middle of a line.
    while (at < dump.size() && dump.substr(at, header.size()) != header) {
        const size_t end = dump.find('\n', at);
        at = end == std::string_view::npos ? dump.size() : end + 1;
    }
    if (at >= dump.size()) {
        return std::nullopt;
    }
    at += header.size();
    // The search starts at the line feed ending the heading, so a set directly followed by another
    // gives an empty string, not nullopt. The + 1 keeps the last line's own line feed.
    size_t end = dump.find("\nmodelset ", at - 1);
    end = end == std::string_view::npos ? dump.size() : end + 1;
    return std::string(dump.substr(at, end - at));
}

} // namespace livestub
