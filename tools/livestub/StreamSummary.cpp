// A received scene stream read back as its tree of groups and objects, with array digests.
#include "StreamSummary.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace livestub {

namespace {

// Kind matters as much as value: the bare word flags is a statement, while the quoted text "flags"
// is a parameter name, and Reader tells them apart by kind alone.
struct Token {
    enum Kind { word, text, open, close, array };
    Token(Kind kind, std::string value) : kind(kind), value(std::move(value)) {}

    Kind kind;
    std::string value;
    /// For arrays: the number of items, that is numbers of a text array or words of a binary one.
    uint64_t items = 0;
    /// For arrays: of their items (and binary blocks) in order, whatever the spaces and line
    /// breaks between them, so that an array reads the same at any indentation.
    uint64_t digest = 0;
    /// For "#error" and "#print": the message, which is written without quoting.
    std::string message;
    // Blanks are dropped while tokenizing, so this is what lets Reader put the lines together
    // again.
    bool starts_line = false;
};

constexpr uint64_t fnv_offset = 0xcbf29ce484222325ull;

/// FNV-1a, continued from `digest`.
uint64_t fnv1a(uint64_t digest, std::string_view bytes) {
    for (char c : bytes) {
        // Through uint8_t, since a negative char would be sign-extended and change all the high
        // bits.
        digest ^= uint8_t(c);
        digest *= 0x100000001b3ull;
    }
    return digest;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Works on the caller's text without copying it, so that text has to outlive the tokenizer; the
// tokens own their strings and may be kept longer.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view input) : in_(input) {}

    std::optional<Token> next() {
        bool new_line = skip_blanks();
        if (at_ >= in_.size()) {
            return std::nullopt;
        }
        Token token = read();
        // The first token of the input starts a line although no line feed came before it.
        token.starts_line = new_line || first_;
        first_ = false;
        return token;
    }

private:
    /// True when a line feed or a comment line was passed.
    bool skip_blanks() {
        bool new_line = false;
        while (at_ < in_.size()) {
            char c = in_[at_];
            if (c == '\n') {
                new_line = true;
                ++at_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
                ++at_;
            } else if (in_.substr(at_, 2) == "//") {
                size_t end = in_.find('\n', at_);
                // Stops on the line feed, not behind it, so the next turn of the loop sees it and
                // reports the new line.
                at_ = end == std::string_view::npos ? in_.size() : end;
            } else {
                break;
            }
        }
        return new_line;
    }

    static bool ends_word(char c) {
        return std::strchr(" \t\r\n,{}[]\"", c) != nullptr || c == '\0';
    }

    Token read() {
        char c = in_[at_];
        if (c == '{' || c == '}') {
            ++at_;
            return Token(c == '{' ? Token::open : Token::close, std::string(1, c));
        }
        if (c == '[') {
            return read_array();
        }
        if (c == '"') {
            // A text runs to the next double quote with no escapes looked at, and an unclosed one
            // takes the rest of the input. In that case at_ ends one past the size, which the >=
            // test in next() allows for.
            size_t end = in_.find('"', at_ + 1);
            if (end == std::string_view::npos) {
                end = in_.size();
            }
            Token token{Token::text, std::string(in_.substr(at_ + 1, end - at_ - 1))};
            at_ = end + 1;
            return token;
        }
        size_t start = at_;
        while (at_ < in_.size() && !ends_word(in_[at_])) {
            ++at_;
        }
        std::string_view word = in_.substr(start, at_ - start);
        // A name written in hexadecimal becomes an ordinary text token: xX4142 reads the same as
        // "AB".
        if (word.substr(0, 2) == "xX") {
            return Token(Token::text, decode_hex(word.substr(2)));
        }
        Token token{Token::word, std::string(word)};
        // Taken straight from the input, because a message may hold quotes and braces that would
        // otherwise be read as tokens.
        if (word == "#error" || word == "#print") {
            token.message = read_message();
        }
        return token;
    }

    /// The rest of the line without its enclosing double quotes.
    std::string read_message() {
        // Takes what lies between the first and the last quote, so quotes inside survive: `"no "x"
        // found"` gives `no "x" found`. at_ is left on the line feed, so the token after the
        // message still starts a line.
        size_t end = in_.find('\n', at_);
        if (end == std::string_view::npos) {
            end = in_.size();
        }
        std::string_view line = in_.substr(at_, end - at_);
        at_ = end;
        size_t open = line.find('"');
        size_t close = line.rfind('"');
        // Also covers a line with a single quote, where both searches find the same one.
        if (open == std::string_view::npos || close <= open) {
            return std::string(line);
        }
        return std::string(line.substr(open + 1, close - open - 1));
    }

    static std::string decode_hex(std::string_view digits) {
        std::string bytes;
        // An odd last digit is ignored, and a pair that is not hexadecimal ends the decoding with
        // the bytes gathered so far.
        for (size_t i = 0; i + 1 < digits.size(); i += 2) {
            int high = hex_digit(digits[i]);
            int low = hex_digit(digits[i + 1]);
            if (high < 0 || low < 0) {
                break;
            }
            bytes.push_back(char(high * 16 + low));
        }
        return bytes;
    }

    /// A binary block is skipped by its count, since its bytes may look like anything.
    Token read_array() {
        Token token{Token::array, "["};
        token.digest = fnv_offset;
        ++at_;
        while (at_ < in_.size()) {
            while (at_ < in_.size() && std::strchr(" \t\r\n,", in_[at_])) {
                ++at_;
            }
            if (at_ >= in_.size()) {
                break;
            }
            if (in_[at_] == ']') {
                ++at_;
                break;
            }
            // A binary block has eight bytes in front: three marker bytes, one for the kind and
            // four for the count. Fewer than eight bytes left cannot be such a block.
            if (in_.substr(at_, 3) == "\x01\x02\x03" && at_ + 8 <= in_.size()) {
                char kind = in_[at_ + 3];
                uint32_t count = 0;
                // Copied bytewise, as the count may lie at any address; it is taken in the
                // machine's own byte order.
                std::memcpy(&count, in_.data() + at_ + 4, 4);
                // Computed in 64 bits, so that a large count cannot wrap around. A count of 3
                // spans 24 bytes for kind r and 12 for any other.
                uint64_t size = uint64_t(count) * (kind == 'r' ? 8 : 4);
                // A block cut off by the end of the input is read as far as it goes, though items
                // still grows by the announced count.
                const size_t end = size_t(std::min<uint64_t>(in_.size(), at_ + 8 + size));
                // The block's leading bytes are part of the digest, so the same numbers sent as
                // text give another digest.
                token.digest = fnv1a(token.digest, in_.substr(at_, end - at_));
                at_ = end;
                token.items += count;
                continue;
            }
            size_t start = at_;
            if (in_[at_] == '"') {
                size_t end = in_.find('"', at_ + 1);
                at_ = end == std::string_view::npos ? in_.size() : end + 1;
            } else {
                while (at_ < in_.size() && !ends_word(in_[at_])) {
                    ++at_;
                }
                // An opening bracket or a brace ends a word and is handled nowhere else in this
                // loop; it is taken as an item of its own, or the loop would stand still.
                if (at_ == start) {
                    ++at_;
                }
            }
            ++token.items;
            // The comma closes each item, so that 1 23 and 12 3 do not come to the same digest.
            token.digest = fnv1a(fnv1a(token.digest, in_.substr(start, at_ - start)), ",");
        }
        return token;
    }

    std::string_view in_;
    size_t at_ = 0;
    bool first_ = true;
};

using Node = ReceivedNode;

struct Totals {
    uint64_t groups = 0;
    uint64_t objects = 0;
    uint64_t triangles = 0;
};

// Prints a node before its children and adds to the totals on the way. Kinds with a prefix count
// as well, so a "define object" adds its triangles to the sum.
void print_node(const Node& node, int depth, std::string& out, Totals& totals) {
    out.append(size_t(depth) * 2, ' ');
    out += node.kind + " " + quoted(node.name);
    if (!node.flags.empty()) {
        out += " flags " + node.flags;
    }
    if (node.kind.ends_with("object")) {
        out += " vertices " + std::to_string(node.vertices) + " triangles " +
               std::to_string(node.triangles);
        ++totals.objects;
        totals.triangles += node.triangles;
    } else {
        ++totals.groups;
    }
    out += "\n";
    for (const auto& child : node.children) {
        print_node(*child, depth + 1, out, totals);
    }
}

// Texts are quoted again, so the joined line still shows which parts were words. An array appears
// only as its opening bracket. Pass 1 as `from` to leave out the keyword.
std::string join(const std::vector<Token>& tokens, size_t from) {
    std::string line;
    for (size_t i = from; i < tokens.size(); ++i) {
        if (!line.empty()) {
            line += ' ';
        }
        const Token& token = tokens[i];
        line += token.kind == Token::text ? quoted(token.value) : token.value;
    }
    return line;
}

/// Reads line by line: a line ending in "{" opens a block, a line starting with "}" closes one.
class Reader {
public:
    // Good for one stream per Reader, since the results are moved out of the members at the end.
    TransferSummary read(std::string_view stream) {
        Tokenizer tokenizer(stream);
        std::vector<Token> line;
        while (std::optional<Token> token = tokenizer.next()) {
            // A line is known to be complete only when the next one starts.
            if (token->starts_line && !line.empty()) {
                take_line(line);
            }
            if (token->starts_line) {
                line.clear();
            }
            bool ends_block_header = token->kind == Token::open;
            line.push_back(std::move(*token));
            // An opening brace ends the line at once, so a statement behind it on the same line is
            // taken on its own.
            if (ends_block_header) {
                take_line(line);
                line.clear();
            }
        }
        // No further token follows the last line, so it is handled here; this also picks up the
        // last piece of a stream cut short.
        if (!line.empty()) {
            take_line(line);
        }

        TransferSummary summary;
        Totals totals;
        summary.text = head_;
        // Nodes join the tree when their block opens, so blocks left unclosed are listed too.
        // Printing has to come before the move of roots_ below.
        for (const auto& node : roots_) {
            print_node(*node, 0, summary.text, totals);
            if (node->kind == "group" || node->kind == "define group") {
                summary.model_sets.push_back(node->name);
            }
        }
        summary.text += "total groups " + std::to_string(totals.groups) + " objects " +
                        std::to_string(totals.objects) + " triangles " +
                        std::to_string(totals.triangles) + "\n";
        summary.roots = std::move(roots_);
        summary.up_vector = std::move(up_vector_);
        summary.meter_scale = std::move(meter_scale_);
        return summary;
    }

private:
    // An open block, with pointers for what its statements describe, each null where it does not
    // apply. They stay valid while lists grow: nodes are held by unique_ptr, and materials live in
    // a node or in a map, whose values do not move.
    struct Block {
        std::string keyword;
        /// The object whose geometry refers to a definition by its id.
        Node* instance_of = nullptr;
        Node* node = nullptr;
        /// The material this block and the shaders in it describe.
        ReceivedMaterial* material = nullptr;
    };

    void take_line(const std::vector<Token>& line) {
        const Token& first = line.front();
        // A closing brace with nothing open is ignored.
        if (first.kind == Token::close) {
            if (!open_.empty()) {
                open_.pop_back();
            }
            return;
        }
        if (line.back().kind == Token::open) {
            return open_block(line);
        }
        take_statement(line);
    }

    void open_block(const std::vector<Token>& line) {
        size_t at = 0;
        std::string prefix;
        // `#define object "box" {` gives the prefix "define ", the keyword object and the name
        // box, and the node's kind becomes "define object".
        if (line[0].kind == Token::word &&
            (line[0].value == "#define" || line[0].value == "#modify")) {
            prefix = line[0].value.substr(1) + " ";
            at = 1;
        }
        std::string keyword =
            at < line.size() && line[at].kind == Token::word ? line[at].value : "";
        std::string name =
            at + 1 < line.size() && line[at + 1].kind == Token::text ? line[at + 1].value : "";
        Block block{keyword};
        if (keyword == "geometry" && name == "instance") {
            block.instance_of = innermost_node();
        }
        if (keyword == "material") {
            Node* object = innermost_node();
            // Only a material written directly in the node's own block becomes its material. One
            // at top level is a definition, and one elsewhere gets no target of its own.
            if (object && !open_.empty() && open_.back().node == object) {
                object->material = ReceivedMaterial{name, "", ""};
                block.material = &object->material;
            } else if (open_.empty()) {
                ReceivedMaterial& defined = definitions_[name];
                // Emptied first, so a second definition of the same name does not keep the colour
                // or texture of the first.
                defined = ReceivedMaterial{name, "", ""};
                block.material = &defined;
            }
        } else if (keyword == "group" || keyword == "object") {
            auto node = std::make_unique<Node>();
            node->kind = prefix + keyword;
            node->name = name;
            // Taken before the move below empties `node`.
            block.node = node.get();
            Node* parent = innermost_node();
            (parent ? parent->children : roots_).push_back(std::move(node));
        } else if (open_.empty() &&
                   (keyword == "load" || keyword == "camera" || keyword == "options")) {
            head_ += prefix + keyword;
            if (!name.empty()) {
                head_ += ' ';
                head_ += quoted(name);
            }
            head_ += '\n';
        }
        // Every block is pushed, also one of no interest here, since each closing brace takes off
        // exactly one.
        open_.push_back(std::move(block));
    }

    void take_statement(const std::vector<Token>& line) {
        const Token& first = line.front();
        // Checked before anything else, so an error is reported at whatever depth it appears.
        if (first.kind == Token::word && first.value == "#error") {
            head_ += "error " + quoted(first.message) + "\n";
            return;
        }
        if (open_.empty()) {
            if (first.kind == Token::word && first.value == "attribute") {
                head_ += join(line, 0) + "\n";
            }
            return;
        }
        // The branches look mostly at the innermost block, and the first that fits takes the line.
        // A set block.node means the statement stands directly in a group or object, not in a
        // block inside it.
        Block& block = open_.back();
        if (block.keyword == "load" && open_.size() == 1) {
            head_ += "  " + join(line, 0) + "\n";
            // Kept as joined text, not as numbers; a later line of the same name replaces the
            // earlier one.
            if (first.kind == Token::text && line.size() > 1 && first.value == "import_up_vector") {
                up_vector_ = join(line, 1);
            }
            if (first.kind == Token::text && line.size() > 1 && first.value == "meter_scale") {
                meter_scale_ = join(line, 1);
            }
        } else if (block.node && block.node->kind == "define object" && first.kind == Token::word &&
                   first.value == "id" && line.size() > 1) {
            // The definition's id is a bare word here, while the instance below names it with a
            // quoted "id".
            defined_objects_[line[1].value] = block.node;
        } else if (block.instance_of && first.kind == Token::text && first.value == "id" &&
                   line.size() > 1) {
            // The renderer places the definition's geometry; the object keeps its own material.
            if (auto defined = defined_objects_.find(line[1].value);
                defined != defined_objects_.end()) {
                // The values are copied at this moment, so the definition and its arrays have to
                // come earlier in the stream than the instance.
                block.instance_of->vertices = defined->second->vertices;
                block.instance_of->triangles = defined->second->triangles;
                block.instance_of->arrays_digest = defined->second->arrays_digest;
            }
        } else if (block.node && first.kind == Token::word && first.value == "transform") {
            block.node->transform = join(line, 1);
        } else if (block.node && first.kind == Token::word && first.value == "material" &&
                   line.size() > 1 && line[1].kind == Token::text) {
            // Looked up and copied when the line is read. A material not defined by then keeps its
            // name, with colour and texture empty.
            auto defined = definitions_.find(line[1].value);
            block.node->material = defined != definitions_.end()
                                       ? defined->second
                                       : ReceivedMaterial{line[1].value, "", ""};
        } else if (ReceivedMaterial* material = innermost_material();
                   material && first.kind == Token::text && line.size() > 1) {
            // A `!` hands the value to another shader, so there is no colour to note: `"diffuse"
            // 0.8 0.2 0.2` stores 0.8 0.2 0.2, while `"diffuse" ! 2` leaves diffuse as it was.
            if (first.value == "diffuse" && line[1].kind == Token::word && line[1].value != "!") {
                material->diffuse = join(line, 1);
            } else if (first.value == "texture" && line[1].kind == Token::text) {
                material->texture = line[1].value;
            }
        } else if (block.node && first.kind == Token::word && first.value == "flags" &&
                   line.size() > 1) {
            block.node->flags = line[1].value;
        } else if (block.keyword == "geometry" && first.kind == Token::text && line.size() > 1 &&
                   line[1].kind == Token::array) {
            if (Node* object = innermost_node()) {
                // Name and content digest are chained in stream order, so renaming, changing or
                // reordering arrays gives another digest.
                object->arrays_digest = fnv1a(object->arrays_digest, first.value);
                object->arrays_digest =
                    fnv1a(object->arrays_digest,
                          std::string_view(reinterpret_cast<const char*>(&line[1].digest), 8));
                if (first.value == "vertices") {
                    // Three items make one vertex or one triangle, so an array of 24 numbers adds
                    // 8. Further arrays of the same name add up.
                    object->vertices += line[1].items / 3;
                } else if (first.value == "triangles") {
                    object->triangles += line[1].items / 3;
                }
            }
        }
    }

    // Searches outwards, so a parameter inside a shader block counts for the material around it.
    ReceivedMaterial* innermost_material() const {
        for (auto block = open_.rbegin(); block != open_.rend(); ++block) {
            if (block->material) {
                return block->material;
            }
        }
        return nullptr;
    }

    // Searches outwards too: from a geometry block it finds the object around it, and null at top
    // level.
    Node* innermost_node() const {
        for (auto block = open_.rbegin(); block != open_.rend(); ++block) {
            if (block->node) {
                return block->node;
            }
        }
        return nullptr;
    }

    // The lines printed ahead of the tree: errors, attributes, load options and the names of
    // cameras and options blocks.
    std::string head_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Block> open_;
    std::map<std::string, ReceivedMaterial> definitions_;
    /// The object definitions by the id they were given.
    std::map<std::string, const Node*> defined_objects_;
    std::string up_vector_;
    std::string meter_scale_;
};

} // namespace

// Puts a backslash before quotes and backslashes, so a"b becomes "a\"b" and the closing quote
// stays recognisable. Headings in a dump are written and searched through this function, so both
// sides agree on the form.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

TransferSummary summarize_stream(std::string_view stream) {
    // A new Reader for each call, so definitions and ids from one stream do not reach the next.
    return Reader().read(stream);
}

} // namespace livestub
