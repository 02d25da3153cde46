/*
 * Rewrites scene text so that definitions disappear and their content stands where it is named.
 * The text is parsed into a tree of blocks and statement lines, Expansion changes that tree in
 * place, and write() prints it with fresh indentation. Expansion takes two passes: it first
 * collects and removes all top-level object and material definitions, then walks the rest and puts
 * deep copies in place of instances and references. Because collecting ends before resolving
 * begins, a definition may stand after its first use.
 */
#include "ExpandedScene.h"

#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <utility>
#include <vector>

namespace livestub {

namespace {

struct Block;

/// A statement line, or a block when `block` is set.
struct Entry {
    // Empty when `block` is set; the block's own header is printed instead.
    std::string line;
    std::shared_ptr<Block> block;
};

struct Block {
    std::string header; ///< the opening line without its brace
    std::vector<Entry> entries;
};

/// A copy of its own, down to the innermost block, since resolving changes what it holds.
std::vector<Entry> deep_copy(const std::vector<Entry>& entries) {
    std::vector<Entry> copy;
    for (const Entry& entry : entries) {
        copy.push_back({entry.line, nullptr});
        if (entry.block) {
            copy.back().block = std::make_shared<Block>();
            copy.back().block->header = entry.block->header;
            copy.back().block->entries = deep_copy(entry.block->entries);
        }
    }
    return copy;
}

// compare() stops at the end of a text shorter than the prefix, which then simply does not match.
bool starts_with(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Carriage returns go too, so files with either kind of line end read alike. A blank line has to
// return early, as substr would throw at npos.
std::string trimmed(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

/// The file's top level as a block without header.
Block parse(std::string_view scene_file) {
    Block top;
    // The blocks being filled, innermost last. The pointers stay valid while the entry lists grow,
    // because each nested block lives on the heap.
    std::vector<Block*> open{&top};
    std::istringstream lines{std::string(scene_file)};
    for (std::string raw; std::getline(lines, raw);) {
        std::string line = trimmed(raw);
        // An array goes on until its closing bracket, however many lines that takes.
        if (line.find('[') != std::string::npos && line.find(']') == std::string::npos)
            for (std::string more;
                 line.find(']') == std::string::npos && std::getline(lines, more);)
                line.append(" ").append(trimmed(more));
        if (line.empty() || starts_with(line, "//"))
            continue;
        if (line == "}") {
            // The top level is never popped, so a surplus closing brace is ignored and open.back()
            // always exists.
            if (open.size() > 1)
                open.pop_back();
            continue;
        }
        // Blank lines were skipped above, so back() has a character to look at.
        if (line.back() == '{') {
            auto block = std::make_shared<Block>();
            block->header = trimmed(line.substr(0, line.size() - 1));
            open.back()->entries.push_back({{}, block});
            open.push_back(block.get());
            continue;
        }
        open.back()->entries.push_back({line, nullptr});
    }
    return top;
}

class Expansion {
public:
    explicit Expansion(Block& top) {
        std::vector<Entry> kept;
        for (Entry& entry : top.entries) {
            if (entry.block && starts_with(entry.block->header, "#define object ")) {
                define_object(*entry.block);
                continue;
            }
            if (entry.block && starts_with(entry.block->header, "#define material ")) {
                // The key is the header without "#define ", which is just how a reference line
                // reads: `#define material "red"` is found by the line `material "red"`. Of two
                // definitions with one name the later counts for all references.
                materials_[entry.block->header.substr(std::string_view("#define ").size())] =
                    entry.block->entries;
                continue;
            }
            kept.push_back(std::move(entry));
        }
        top.entries = std::move(kept);
        resolve(top);
    }

private:
    // Id and geometry may come in either order. A definition without geometry is not recorded, and
    // instances of it end up marked unresolved.
    void define_object(const Block& definition) {
        std::string id;
        std::shared_ptr<Block> geometry;
        for (const Entry& entry : definition.entries) {
            if (!entry.block && starts_with(entry.line, "id "))
                id = entry.line.substr(3);
            if (entry.block && starts_with(entry.block->header, "geometry "))
                geometry = entry.block;
        }
        if (geometry)
            objects_[id] = geometry;
    }

    // An entry is replaced before the walk descends into it, so references inside inserted content
    // are resolved as well. Replacing happens in place and leaves the list's length alone, which
    // the running loop depends on.
    void resolve(Block& block) {
        const bool object = starts_with(block.header, "object ");
        for (Entry& entry : block.entries) {
            if (object && entry.block && entry.block->header == "geometry \"instance\"")
                entry.block = instance_geometry(*entry.block);
            else if (object && !entry.block && starts_with(entry.line, "material "))
                entry = material_reference(entry.line);
            if (entry.block)
                resolve(*entry.block);
        }
        // Only now is the content complete, so the numbering comes after the loop.
        if (starts_with(block.header, "material "))
            renumber_shaders(block);
    }

    std::shared_ptr<Block> instance_geometry(const Block& instance) {
        // The whole line has to match, comma included: `"id" 7,` looks up the object stored under
        // the text 7.
        static const std::regex id_entry(R"re("id" (-?\d+),)re");
        std::smatch id;
        for (const Entry& entry : instance.entries)
            if (!entry.block && std::regex_match(entry.line, id, id_entry))
                if (auto found = objects_.find(id[1].str()); found != objects_.end())
                    return std::make_shared<Block>(
                        Block{found->second->header, deep_copy(found->second->entries)});
        // Copies the block, so that the mark in the header does not touch the block passed in.
        auto unresolved = std::make_shared<Block>(instance);
        unresolved->header += " unresolved";
        return unresolved;
    }

    Entry material_reference(const std::string& line) {
        auto found = materials_.find(line);
        if (found == materials_.end())
            return {line + " unresolved", nullptr};
        auto block = std::make_shared<Block>();
        block->header = line;
        block->entries = deep_copy(found->second);
        // An empty line with a block set turns the one-line reference into a written-out material.
        return {{}, block};
    }

    /// Shader numbers restart at 1 in each material, so that a material written once reads as
    /// the same material written in each object.
    static void renumber_shaders(Block& material) {
        static const std::regex definition(R"(#define shader (\d+) (.*))");
        static const std::regex reference(
            R"(((?:surface|shadow|volume|reflection map) |.* ! )(\d+)(,?))");
        // Every definition gets its new number before any line is rewritten, since a shader may
        // refer to one defined further down. Shaders written as 7 and then 4 become 1 and 2, and
        // `"color" ! 4,` turns into `"color" ! 2,`.
        std::map<std::string, std::string> numbers;
        std::smatch match;
        for (Entry& entry : material.entries)
            if (entry.block && std::regex_match(entry.block->header, match, definition)) {
                const std::string number = std::to_string(numbers.size() + 1);
                numbers[match[1].str()] = number;
                entry.block->header = "#define shader " + number + " " + match[2].str();
            }
        // A number without a definition in this material is left as it stands.
        auto renumber = [&](std::string& line) {
            if (std::regex_match(line, match, reference))
                if (auto found = numbers.find(match[2].str()); found != numbers.end())
                    line = match[1].str() + found->second + match[3].str();
        };
        // Reaches the material's own lines and those directly inside its blocks, not deeper ones.
        for (Entry& entry : material.entries) {
            if (!entry.block)
                renumber(entry.line);
            else
                for (Entry& inner : entry.block->entries)
                    if (!inner.block)
                        renumber(inner.line);
        }
    }

    std::map<std::string, std::shared_ptr<Block>> objects_;
    /// By the reference line that names them: material "name".
    std::map<std::string, std::vector<Entry>> materials_;
};

void write(const Block& block, int depth, std::string& out) {
    const std::string indentation(2 * depth, ' ');
    for (const Entry& entry : block.entries) {
        if (!entry.block) {
            out += indentation + entry.line + "\n";
            continue;
        }
        // Puts back the brace that parse() cut from the header.
        out += indentation + entry.block->header + " {\n";
        write(*entry.block, depth + 1, out);
        out += indentation + "}\n";
    }
}

} // namespace

std::string expanded_scene(std::string_view scene_file) {
    Block top = parse(scene_file);
    // The constructor does all the work on `top`; the object itself is not needed afterwards.
    Expansion{top};
    std::string out;
    write(top, 0, out);
    return out;
}

} // namespace livestub
