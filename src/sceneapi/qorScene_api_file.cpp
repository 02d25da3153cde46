/*
 * Turns scene calls into scene-file text as they arrive. Begin and end methods write a block's
 * braces and move level_, while write_value picks the form of a value from its type code. Text
 * goes through write to the output or, while an anonymous shader is open, into that shader's
 * captured text; number arrays make the same choice themselves. The caller fetches a captured text
 * with current_shader and places it with assign_shader, link_shader or as an attribute value.
 * Begin and end calls must pair up, and format_buffer_ must be written out before a helper that
 * refills it runs.
 */
#include "sceneapi/qorScene_api_file.h"
#include "sceneapi/number_format.h"
#include "sceneapi/scene_file_stamps.h"
#include "sceneapi/value_codes.h"
#include "sceneapi/value_encoding.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qor {

/// Captured text of one anonymous shader. `raw` marks text that holds bytes written with an
/// explicit length (hexadecimal, binary blocks): it is placed byte for byte, never re-indented.
struct qorShaderText {
    std::string bytes;
    bool raw = false;
};

namespace {

static_assert(std::endian::native == std::endian::little,
              "binary blocks copy little-endian items straight from memory");

constexpr unsigned binary_arrays_bit = 0x2;
constexpr unsigned no_indentation_bit = 0x400000;

using value_encoding::load;

// True when text cannot stand between plain quotes: a quote or line break inside would upset the
// quoted form, and bytes from 0x80 up are treated the same way. Empty text stays quoted.
bool needs_hex(std::string_view text) {
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte such as 0xE9 would be negative and
        // fail the comparison with 0x80.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '"' || byte >= 0x80) {
            return true;
        }
    }
    return false;
}

std::string_view text_or_empty(const char* text) {
    return text ? std::string_view(text) : "";
}

void append_decimal(std::string& out, int32_t value) {
    char digits[number_format::max_length];
    out.append(digits, number_format::decimal(digits, value));
}

void append_unsigned(std::string& out, uint32_t value) {
    char digits[number_format::max_length];
    out.append(digits, number_format::unsigned_decimal(digits, value));
}

// Takes the top of a state stack, or `empty` when nothing was saved, so an end call without its
// begin does not pop an empty vector, which would be undefined.
template <typename T> T pop_or(std::vector<T>& stack, T empty) {
    if (stack.empty()) {
        return empty;
    }
    // The copy must be a real T: for vector<bool>, back() gives a proxy into storage that pop_back
    // then removes.
    T top = stack.back();
    stack.pop_back();
    return top;
}

} // namespace

qorScene_api_file::qorScene_api_file(std::FILE* stream, bool binary_arrays, unsigned format_threads)
    : binary_arrays_(binary_arrays), output_(stream, format_threads) {
    format_buffer_.reserve(1024);
    indent_buffer_.reserve(1024);
}

// Defaulted here, not in the header, because destroying shader_texts_ needs the complete
// qorShaderText.
qorScene_api_file::~qorScene_api_file() = default;

// mode_ starts as 0x400001, which contains the bit, so text is not indented until set_mode clears
// it.
bool qorScene_api_file::indentation_on() const {
    return (mode_ & no_indentation_bit) == 0;
}

// Sends text to the captured shader or to the output. One raw piece marks the whole captured text
// as raw for good, and that later decides how write_shader_text places it.
void qorScene_api_file::write(std::string_view text, bool raw) {
    if (capture_) {
        // A capture without a shader to hold it (pop_shader restored none) has nowhere to go.
        if (current_shader_) {
            current_shader_->bytes.append(text);
            current_shader_->raw = current_shader_->raw || raw;
        }
    } else {
        output_.write(text);
    }
}

void qorScene_api_file::write_indented(std::string_view text) {
    write_indented_at(text, level_);
}

// Puts `level` spaces before each line of text. At level 2, "a\nb\n" becomes "  a\n  b\n": nothing
// follows the final line feed, since the next piece brings its own indentation. The text must not
// point into indent_buffer_, which is overwritten first.
void qorScene_api_file::write_indented_at(std::string_view text, int level) {
    if (!indentation_on() || level <= 0) {
        write(text);
        return;
    }
    const auto spaces = static_cast<size_t>(level);
    std::string& out = indent_buffer_;
    out.assign(spaces, ' ');
    for (size_t start = 0; start < text.size();) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            out.append(text.substr(start));
            break;
        }
        out.append(text.substr(start, newline + 1 - start));
        start = newline + 1;
        if (start < text.size()) {
            out.append(spaces, ' ');
        }
    }
    write(out);
}

void qorScene_api_file::append_indentation(std::string& out) const {
    if (indentation_on() && level_ > 0) {
        out.append(static_cast<size_t>(level_), ' ');
    }
}

// Writes text in quotes, or as xX and hexadecimal digits without quotes when needs_hex says so:
// the three characters a"b become xX612262. Null is written as an empty quoted text. `at_level`
// indents only the quoted form.
void qorScene_api_file::write_quoted(const char* text, bool at_level) {
    const std::string_view s = text_or_empty(text);
    if (needs_hex(s)) {
        write_hex("xX", reinterpret_cast<const unsigned char*>(s.data()), s.size());
        return;
    }
    // The quoted text holds no line feed, so indenting it only puts spaces in front.
    if (at_level && indentation_on() && level_ > 0) {
        indent_buffer_.assign(static_cast<size_t>(level_), ' ');
        write(indent_buffer_);
    }
    write("\"");
    write(s);
    write("\"");
}

// Writes the prefix and two lowercase digits for each byte, high half first, so 0x4F gives 4f.
// With length 0 only the prefix is written and `bytes` is not read, so it may be null.
void qorScene_api_file::write_hex(std::string_view prefix, const unsigned char* bytes,
                                  size_t length) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(prefix);
    hex.reserve(prefix.size() + 2 * length);
    for (size_t i = 0; i < length; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0xF];
    }
    write(hex, true);
}

// `count` is in items of the kind, not in bytes or array elements. Header and data go out as raw,
// so a capture holding them is never re-indented. With count 0 the header stands alone and `items`
// may be null.
void qorScene_api_file::write_binary_block(char kind, const void* items, size_t count) {
    const auto header = value_encoding::binary_header(kind, static_cast<uint32_t>(count));
    write(std::string_view(header.data(), header.size()), true);
    if (count > 0) {
        write(std::string_view(static_cast<const char*>(items),
                               count * value_encoding::binary_item_size(kind)),
              true);
    }
}

void qorScene_api_file::write_shader_text(shader_text text, int level) {
    if (!text) {
        return;
    }
    // Binary data may contain the byte 0x0A, which indenting would take for a line feed and follow
    // with spaces, damaging the block. Raw text therefore ignores `level`.
    if (text->raw) {
        write(text->bytes, true);
    } else {
        write_indented_at(text->bytes, level);
    }
}

void qorScene_api_file::flush_format_buffer() {
    write(format_buffer_);
    format_buffer_.clear();
}

// Writes one value without separator or line feed, which are left to the caller. A null value, an
// unknown code or a scalar that append_scalar refuses writes nothing. Scalars overwrite
// format_buffer_, so callers must have written out whatever they had put there.
void qorScene_api_file::write_value(int type, const void* value) {
    if (!value) {
        return;
    }
    if (type & value_code::array) {
        write_array(type, value);
        return;
    }
    const value_code::description* code = value_code::describe(type);
    if (!code) {
        return;
    }
    switch (code->scalar) {
    case value_code::text_form::quoted:
        // For a text_pointer code `value` addresses a pointer to the text; for the other quoted
        // codes it addresses the characters themselves.
        write_quoted(code->kind == value_code::element_kind::text_pointer
                         ? load<const char*>(value)
                         : static_cast<const char*>(value));
        return;
    case value_code::text_form::shader_text:
        write_shader_text(load<shader_text>(value), 2);
        return;
    default:
        format_buffer_.clear();
        if (value_encoding::append_scalar(format_buffer_, *code, value)) {
            flush_format_buffer();
        }
    }
}

// The binary form takes precedence when it is switched on and the code has one; otherwise numbers
// and strings are written as text. Null elements count as zero elements, so the brackets still
// appear with no data between them.
void qorScene_api_file::write_array(int type, const void* value) {
    auto array = load<array_value>(value);
    if (!array.elements) {
        array.count = 0;
    }
    // The table is looked up by element code, so the array bit has to be removed first.
    const value_code::description* code = value_code::describe(type & ~value_code::array);
    if (!code) {
        return;
    }
    if (binary_arrays_ && code->binary) {
        write_binary_array(*code, array);
    } else if (value_encoding::has_number_elements(*code)) {
        write_number_array(*code, array);
    } else if (code->elements == value_code::text_form::quoted) {
        write_string_array(*code, array);
    }
}

void qorScene_api_file::write_binary_array(const value_code::description& code,
                                           const array_value& array) {
    write("[ ");
    // Converts elements to items: 10 elements of 12 bytes with 4-byte items make 30 items.
    // Widening count to size_t first keeps the product from wrapping at 32 bits.
    write_binary_block(code.binary, array.elements,
                       size_t{array.count} * code.bytes /
                           value_encoding::binary_item_size(code.binary));
    write("] ");
}

void qorScene_api_file::write_number_array(const value_code::description& code,
                                           const array_value& array) {
    std::string indentation;
    append_indentation(indentation);
    write("[ ");
    // Outside a capture the elements go straight to output_, which formats them itself; inside one
    // they are formatted in place at the end of the shader's text.
    if (!capture_) {
        output_.write_elements(code, array.elements, array.count, indentation);
    } else if (current_shader_) {
        std::string& bytes = current_shader_->bytes;
        const size_t at = bytes.size();
        // The final length is unknown beforehand, so room is made for the longest case: 10
        // elements of at most 24 characters with 2 spaces of indentation reserve 260 bytes. `at`
        // is an offset because resizing may move the buffer.
        bytes.resize(at + size_t{array.count} *
                              (value_encoding::max_element_length(code) + indentation.size()));
        const char* end = value_encoding::format_elements(bytes.data() + at, code, array.elements,
                                                          0, array.count, array.count, indentation);
        // Cuts the unused reserve off; without this the text would end in zero bytes.
        bytes.resize(static_cast<size_t>(end - bytes.data()));
    }
    write("] ");
}

void qorScene_api_file::write_string_array(const value_code::description& code,
                                           const array_value& array) {
    write("[ ");
    // Packed codes follow one another as NUL-terminated texts; the others are pointers to texts.
    const char* packed = static_cast<const char*>(array.elements);
    for (uint32_t i = 0; i < array.count; ++i) {
        const char* text = packed;
        if (code.kind == value_code::element_kind::text_pointer) {
            text = load<const char*>(array.elements, i);
        } else {
            // Steps over the text and its NUL to the next one, so `count` must match the number of
            // packed texts.
            packed += std::strlen(packed) + 1;
        }
        write_quoted(text);
        write(i + 1 < array.count ? ",\n" : " \n");
    }
    write("] ");
}

// Saves what an opening shader changes; end_shader takes off one entry from each of the three
// stacks. Attributes inside a shader use the quoted, comma-ended form, hence false.
void qorScene_api_file::save_shader_state() {
    capture_stack_.push_back(capture_);
    shader_stack_.push_back(current_shader_);
    push_statement(false);
}

// Saves the attribute form of the enclosing block and sets the one for the new block; attribute
// shows the two forms. Each call needs a matching pop_statement.
void qorScene_api_file::push_statement(bool statement) {
    statement_stack_.push_back(statement_);
    statement_ = statement;
}

void qorScene_api_file::pop_statement() {
    statement_ = pop_or(statement_stack_, false);
}

void qorScene_api_file::reserved_void_op() {}

bool qorScene_api_file::begin_group(const char* name, bool instance) {
    write("\n");
    if (!instance) {
        write_indented("#define ");
    }
    write_indented("group ");
    write_quoted(name);
    write(" {\n");
    push_statement(true);
    ++level_;
    return true;
}

void qorScene_api_file::end_group() {
    // The level drops before the brace is written, so that the brace lines up with the block's
    // opening line. The other end methods that indent their brace keep the same order.
    --level_;
    write_indented("}\n");
    pop_statement();
}

bool qorScene_api_file::begin_object(const char* name, bool instance) {
    write_indented(instance ? "object " : "#define object ");
    write_quoted(name);
    write(" {\n");
    push_statement(true);
    ++level_;
    // Marks the object as open, which makes begin_options, begin_camera and begin_image return
    // false until end_object.
    top_block_ = TopBlock::object;
    return true;
}

void qorScene_api_file::end_object() {
    pop_statement();
    --level_;
    top_block_ = TopBlock::none;
    write_indented("}\n");
}

bool qorScene_api_file::begin_geometry(const char* kind) {
    write_indented("geometry ");
    write_quoted(kind);
    write(" {\n");
    push_statement(false);
    ++level_;
    return true;
}

void qorScene_api_file::end_geometry() {
    --level_;
    write_indented("}\n");
    pop_statement();
}

bool qorScene_api_file::begin_animation(const char* name, const char* kind) {
    write_indented("animation ");
    write_quoted(name);
    write_indented(" ");
    write_quoted(kind);
    write(" {\n");
    push_statement(false);
    ++level_;
    return true;
}

void qorScene_api_file::end_animation() {
    --level_;
    write_indented("}\n");
    pop_statement();
}

// Leaves statement_ alone, so attributes inside keep the form of the enclosing block and end_load
// has nothing to pop. Lights, matrices and materials work the same way.
bool qorScene_api_file::begin_load(const char* module) {
    write_indented("load ");
    write_quoted(module);
    write(" {\n");
    ++level_;
    return true;
}

void qorScene_api_file::end_load() {
    --level_;
    write_indented("}\n");
}

// Opens an options, camera or image block, of which one can be open at a time. While one of them
// or an object is open it returns false and writes nothing. Capture and attribute form are set
// outright, not saved on the stacks.
bool qorScene_api_file::begin_top_block(TopBlock kind, std::string_view opening, const char* name) {
    if (top_block_ != TopBlock::none) {
        return false;
    }
    capture_ = false;
    statement_ = true;
    top_block_ = kind;
    if (name) {
        write_indented(opening);
        write_quoted(name);
        write(" {\n");
    } else {
        // Without a name the brace follows the keyword directly, as in "camera {", with no empty
        // quotes between.
        format_buffer_.assign(opening);
        format_buffer_ += "{\n";
        write_indented(format_buffer_);
    }
    ++level_;
    return true;
}

// Call this only after the matching begin returned true. The brace and level change depend on
// `kind`, but the state is reset in either case, so an end call for a refused block would make the
// open block's own end write no brace.
void qorScene_api_file::end_top_block(TopBlock kind) {
    if (top_block_ == kind) {
        --level_;
        write_indented("}\n");
    }
    statement_ = false;
    top_block_ = TopBlock::none;
}

bool qorScene_api_file::begin_options() {
    return begin_top_block(TopBlock::options, "\noptions ", nullptr);
}
void qorScene_api_file::end_options() {
    end_top_block(TopBlock::options);
}
bool qorScene_api_file::begin_camera(const char* name) {
    return begin_top_block(TopBlock::camera, "\ncamera ", name);
}
void qorScene_api_file::end_camera() {
    end_top_block(TopBlock::camera);
}
bool qorScene_api_file::begin_image() {
    return begin_top_block(TopBlock::image, "\nimage ", nullptr);
}
void qorScene_api_file::end_image() {
    end_top_block(TopBlock::image);
}

// The camera's opening text starts with a line feed, so the camera stands on the line below the
// directive.
bool qorScene_api_file::modify_camera(const char* name) {
    write_indented("#modify ");
    return begin_camera(name);
}

bool qorScene_api_file::begin_output(const char* a, const char* b, const char* c) {
    // Attributes of an output are quoted and comma-ended. end_output sets the flag to true instead
    // of restoring a saved value, so the enclosing block must use the statement form, as a camera
    // does.
    statement_ = false;
    write_indented("output ");
    write_quoted(a);
    write(" ");
    write_quoted(b);
    write(" ");
    write_quoted(c);
    write(" {\n");
    ++level_;
    return true;
}

void qorScene_api_file::end_output() {
    --level_;
    statement_ = true;
    write_indented("}\n");
}

bool qorScene_api_file::begin_light(const char* name) {
    write("\n");
    write_indented("light ");
    write_quoted(name);
    write(" {\n");
    ++level_;
    return true;
}

void qorScene_api_file::end_light() {
    --level_;
    write_indented("}\n");
}

bool qorScene_api_file::begin_accel(const char* name) {
    write_indented("\naccel ");
    write_quoted(name);
    write(" {\n");
    push_statement(false);
    ++level_;
    return true;
}

void qorScene_api_file::end_accel() {
    --level_;
    write_indented("}\n");
    pop_statement();
}

// `type` must be a scalar code that describe knows, because its result is used unchecked. The
// callers here pass the fixed codes matrix and double3.
void qorScene_api_file::write_statement(std::string_view keyword, int type, const void* value) {
    format_buffer_.assign(keyword);
    value_encoding::append_scalar(format_buffer_, *value_code::describe(type), value);
    format_buffer_ += '\n';
    write_indented(format_buffer_);
}

void qorScene_api_file::transform(const double* m) {
    write_statement("transform ", value_code::matrix, m);
}

void qorScene_api_file::set_transform(const double* m) {
    write_statement("set transform ", value_code::matrix, m);
}

void qorScene_api_file::scale(const double& x, const double& y, const double& z) {
    const double xyz[] = {x, y, z};
    write_statement("scale ", value_code::double3, xyz);
}

void qorScene_api_file::rotate(const double& x, const double& y, const double& z) {
    const double xyz[] = {x, y, z};
    write_statement("rotate ", value_code::double3, xyz);
}

void qorScene_api_file::translate(const double& x, const double& y, const double& z) {
    const double xyz[] = {x, y, z};
    write_statement("translate ", value_code::double3, xyz);
}

bool qorScene_api_file::begin_matrix(const char* name) {
    write_indented("#define matrix ");
    write_quoted(name);
    write(" {\n");
    ++level_;
    return true;
}

void qorScene_api_file::end_matrix() {
    --level_;
    write_indented("}\n");
}

bool qorScene_api_file::begin_material(const char* name, bool instance) {
    if (!instance) {
        write_indented("\n#define ");
    }
    write_indented("material ");
    write_quoted(name);
    write(" {\n");
    ++level_;
    return true;
}

bool qorScene_api_file::use_material(const char* name) {
    write_indented("material ");
    write_quoted(name);
    write("\n");
    return true;
}

void qorScene_api_file::end_material() {
    --level_;
    write_indented("}\n");
}

// Writes the role word and separator. A role outside 0 to 3 is announced by a comment line in the
// scene and handled as 0, which also keeps the index inside `words`.
void qorScene_api_file::write_role(int role, std::string_view separator) {
    static constexpr std::string_view words[] = {"surface", "shadow", "volume", "reflection map"};
    if (role < 0 || role > 3) {
        write_indented("// assuming surface shader\n");
        role = 0;
    }
    format_buffer_.assign(words[role]);
    format_buffer_ += separator;
    write_indented(format_buffer_);
}

void qorScene_api_file::assign_shader(int role, shader_text text) {
    // Checked before the role is written, so that no role word is left standing without a shader.
    if (!text) {
        return;
    }
    write_role(role, " ");
    write_shader_text(text, level_);
    write_indented("\n");
}

void qorScene_api_file::assign_shader_id(int role, int shader_id) {
    write_role(role, "");
    // write_role has just used format_buffer_, so the number is assembled only now. Role 1 with id
    // 7 gives "shadow 7" and a line feed.
    format_buffer_.assign(1, ' ');
    append_decimal(format_buffer_, shader_id);
    format_buffer_ += '\n';
    write(format_buffer_);
}

// A named shader goes to the output even when opened inside a capture, because capture_ is
// switched off until its end_shader. An anonymous one gets a new text of its own, starting at
// level 0 so that it can be indented later to suit the place where it is used.
bool qorScene_api_file::begin_shader(const char* name, const char* type) {
    save_shader_state();
    if (name) {
        capture_ = false;
        write_indented("#define shader ");
        write_quoted(name);
        write(" ");
        write_quoted(type);
        write(" {\n");
        ++level_;
        return true;
    }
    // Texts are kept until the writer is destroyed, so a handle stays usable after end_shader.
    // Each has its own allocation, so handles survive growth of the vector.
    shader_texts_.push_back(std::make_unique<qorShaderText>());
    current_shader_ = shader_texts_.back().get();
    // Only anonymous shaders save the level; end_shader pops it only while capturing, which keeps
    // this stack in step.
    indent_stack_.push_back(level_);
    capture_ = true;
    level_ = 0;
    write_quoted(type);
    write(" {\n");
    level_ = 1;
    return true;
}

bool qorScene_api_file::begin_shader_id(const char* type, int shader_id) {
    save_shader_state();
    capture_ = false;
    format_buffer_.assign("#define shader ");
    append_decimal(format_buffer_, shader_id);
    format_buffer_ += ' ';
    format_buffer_ += text_or_empty(type);
    format_buffer_ += " {\n";
    write_indented(format_buffer_);
    ++level_;
    return true;
}

// Closes either kind of shader, telling them apart by capture_, which must therefore be read
// before it is restored at the end.
void qorScene_api_file::end_shader() {
    --level_;
    if (capture_) {
        // No line feed follows here: the place of use adds its own ending, a line feed in
        // assign_shader or a comma in link_shader.
        write_indented("}");
        level_ = pop_or(indent_stack_, 0);
    } else {
        write_indented("}\n");
    }
    pop_statement();
    // The saved shader is dropped, not restored, so current_shader still returns the text just
    // closed. For a shader nested in a captured one, call push_shader before begin_shader, and
    // after end_shader fetch the handle and call pop_shader; otherwise further captured text goes
    // to the inner shader.
    if (!shader_stack_.empty()) {
        shader_stack_.pop_back();
    }
    capture_ = pop_or(capture_stack_, false);
}

shader_text qorScene_api_file::current_shader() {
    return current_shader_;
}
void qorScene_api_file::push_shader() {
    shader_stack_.push_back(current_shader_);
}
void qorScene_api_file::pop_shader() {
    // The null is typed so that both arguments deduce the same T.
    current_shader_ = pop_or(shader_stack_, shader_text{nullptr});
}

// With statement_ set, the line is the bare name, the value and a line feed; otherwise it is the
// quoted name, the value and a comma. The name is written out before write_value, which reuses
// format_buffer_.
bool qorScene_api_file::attribute(const char* name, int type, const void* value) {
    if (statement_) {
        format_buffer_.assign(text_or_empty(name));
        format_buffer_ += ' ';
        write_indented(format_buffer_);
        write_value(type, value);
        write("\n");
    } else {
        write_quoted(name, true);
        write(" ");
        write_value(type, value);
        write(",\n");
    }
    return true;
}

bool qorScene_api_file::link_shader_id(const char* name, int shader_id) {
    write_quoted(name, true);
    format_buffer_.assign(" ! ");
    append_decimal(format_buffer_, shader_id);
    format_buffer_ += ",\n";
    write(format_buffer_);
    return true;
}

bool qorScene_api_file::link_shader(const char* name, shader_text text) {
    write_quoted(name, true);
    write(" ! ");
    // Re-indents the captured text, which began at level 0, to the current level; a raw text goes
    // in unchanged.
    write_shader_text(text, level_);
    write_indented(",\n");
    return true;
}

bool qorScene_api_file::begin_array(const char* name) {
    element_counter_ = 0;
    write_quoted(name, true);
    write(" [\n");
    ++level_;
    // Indenting an empty text writes just the spaces, so the first element or binary block starts
    // at the new level.
    write_indented("");
    accumulated_words_.clear();
    return true;
}

void qorScene_api_file::array_element(int type, const void* value) {
    if (!value) {
        return;
    }
    const value_code::description* code = value_code::describe(type);
    if (binary_arrays_ && code && code->accumulates) {
        // Gathers the element as 32-bit words instead of writing it, so that end_array can put the
        // whole array into one block; an element of 12 bytes adds three words.
        for (size_t i = 0; i < code->bytes / sizeof(uint32_t); ++i) {
            accumulated_words_.push_back(load<uint32_t>(value, i));
        }
        // One kind describes the whole block, and the last element sets it, so all gathered
        // elements of an array should share a kind.
        element_kind_ = code->binary;
        return;
    }
    // The separator is written before an element, not after, so the last one has no trailing
    // comma. With six to a line, the seventh element starts a new line; with two, the third does.
    if (element_counter_ > 0) {
        // Float triples stand two to a line, other elements six.
        const int per_line = type == value_code::float3 ? 2 : 6;
        if (element_counter_ % per_line == 0) {
            write(",\n");
            write_indented("");
        } else {
            write(", ");
        }
    }
    write_value(type, value);
    ++element_counter_;
}

void qorScene_api_file::end_array() {
    // Words exist only while binary arrays were on; write them even if the mode changed since.
    if (!accumulated_words_.empty()) {
        write_binary_block(element_kind_, accumulated_words_.data(), accumulated_words_.size());
        accumulated_words_.clear();
    }
    // The bracket follows the last element on the same line, so the level is not needed here and
    // can drop afterwards.
    write(" ],\n");
    --level_;
}

int qorScene_api_file::int_query_a() {
    return 10;
}
int qorScene_api_file::int_query_b() {
    return 10;
}
int qorScene_api_file::reserved_int_op() {
    return 0;
}

void qorScene_api_file::user_attribute(const char* key, const char* value) {
    write_indented("attribute ");
    write_quoted(key);
    write(" ");
    write_quoted(value);
    write("\n");
}

// Text goes out without quotes or hexadecimal, but its lines are still indented to the current
// level. Null counts as empty text.
void qorScene_api_file::raw_text(const char* text) {
    write_indented(text_or_empty(text));
}

// Replaces both settings at once, including the binary choice given to the constructor: 0x2 means
// binary arrays with indentation, 0x400002 binary arrays without it, and 0 text arrays with it.
bool qorScene_api_file::set_mode(unsigned mode) {
    binary_arrays_ = (mode & binary_arrays_bit) != 0;
    mode_ = mode;
    return binary_arrays_;
}

void qorScene_api_file::version(int version) {
    format_buffer_.assign("version ");
    append_decimal(format_buffer_,
                   version == -1 ? scene_file_stamps::unspecified_format_version : version);
    format_buffer_ += "\n\n";
    write_indented(format_buffer_);
}

void qorScene_api_file::reserved_void_op2() {}

void qorScene_api_file::progress(const char* text, float fraction) {
    write_indented("progress ");
    write_quoted(text);
    char digits[number_format::max_length];
    format_buffer_.assign(1, ' ');
    format_buffer_.append(digits, number_format::fixed3(digits, fraction));
    format_buffer_ += "\n\n";
    write(format_buffer_);
}

void qorScene_api_file::icon(const unsigned char* bytes, int length) {
    write_indented("icon ");
    // A negative length has to become 0 before the cast, since size_t would turn it into a huge
    // count. Null or empty data leaves just the prefix.
    write_hex("bX", bytes, bytes && length > 0 ? static_cast<size_t>(length) : 0);
    write_indented("\n");
}

void qorScene_api_file::blob(const char* name, const unsigned char* bytes, int length) {
    format_buffer_.assign(text_or_empty(name));
    format_buffer_ += ' ';
    write_indented(format_buffer_);
    write_hex("bX", bytes, bytes && length > 0 ? static_cast<size_t>(length) : 0);
    write_indented("\n");
}

void qorScene_api_file::id(unsigned id) {
    format_buffer_.assign("id ");
    append_unsigned(format_buffer_, id);
    format_buffer_ += '\n';
    write_indented(format_buffer_);
}

void qorScene_api_file::flags(unsigned flags) {
    format_buffer_.assign("flags ");
    append_unsigned(format_buffer_, flags);
    format_buffer_ += '\n';
    write_indented(format_buffer_);
}

bool qorScene_api_file::reserved_bool_op2() {
    return false;
}

// Writes the render command into the scene text; no rendering takes place here.
bool qorScene_api_file::render() {
    write_indented("\nrender\n");
    return true;
}

// `keyword` must end with the opening quote, as both callers' keywords do, because only the
// closing one is added here.
void qorScene_api_file::write_directive(std::string_view keyword, const char* message) {
    write_indented(keyword);
    // Taken literally: the message is never used as a format.
    write_indented(text_or_empty(message));
    write("\"\n");
}

void qorScene_api_file::print(const char* message) {
    write_directive("#print \"", message);
}
void qorScene_api_file::error(const char* message) {
    write_directive("#error \"", message);
}

} // namespace qor
