// The text writer: blocks, statements, quoting and arrays of the scene file.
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
    // Filled by `write` while `capture_` is on, starting at level 0; `write_shader_text` adds the
    // indentation of the place where the text finally lands.
    std::string bytes;
    bool raw = false;
};

namespace {

static_assert(std::endian::native == std::endian::little,
              "binary blocks copy little-endian items straight from memory");

using value_encoding::load;

// The cast matters: where plain `char` is signed, a byte of 0x80 or more would be negative and the
// comparison would never hold. A UTF-8 "é" (C3 A9) therefore needs the hexadecimal form, while
// tabs and backslashes stay in quotes.
bool needs_hex(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '"' || byte >= 0x80) {
            return true;
        }
    }
    return false;
}

// Building a `string_view` from a null pointer is undefined, so null becomes the empty text here.
// A null name thus comes out as `""`.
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

// Copies the top out before removing it. An empty stack is left alone and gives `empty`, so a
// closing without its opening never touches `back()` of an empty vector.
template <typename T> T pop_or(std::vector<T>& stack, T empty) {
    if (stack.empty()) {
        return empty;
    }
    T top = stack.back();
    stack.pop_back();
    return top;
}

} // namespace

qorScene_api_file::qorScene_api_file(std::FILE* stream, bool binary_arrays, unsigned format_threads)
    : mode_(scene_mode::initial | (binary_arrays ? scene_mode::binary_arrays : 0)),
      output_(stream, format_threads) {
    // Both buffers keep their capacity when cleared or reassigned, so pieces up to this size need
    // no further allocation.
    format_buffer_.reserve(1024);
    indent_buffer_.reserve(1024);
}

// Defined here, not in the header, because deleting through `unique_ptr` needs `qorShaderText`
// complete. Destruction also frees the captured texts, which ends the life of each pointer
// `current_shader` has given out.
qorScene_api_file::~qorScene_api_file() = default;

// The error is read after the flush so that it covers the writes the flush itself makes. Captured
// text is not part of this: it stays in its `qorShaderText` until someone places it.
int qorScene_api_file::flush() {
    output_.flush();
    return output_.write_error();
}

bool qorScene_api_file::indentation_on() const {
    return (mode_ & scene_mode::no_indentation) == 0;
}

bool qorScene_api_file::binary_arrays() const {
    return (mode_ & scene_mode::binary_arrays) != 0;
}

// Usable on `format_buffer_` itself because the indented copy is built in `indent_buffer_`, a
// separate string.
void qorScene_api_file::flush_indented_format_buffer() {
    write_indented(format_buffer_);
    format_buffer_.clear();
}

// The gate between stream and capture: pieces go to the current shader's text while capturing,
// else to the output. Only `write_number_array` goes past it, and it repeats the same choice.
// `raw` has an effect only on captured text.
void qorScene_api_file::write(std::string_view text, bool raw) {
    if (capture_) {
        // A capture without a shader to hold it (pop_shader restored none) has nowhere to go.
        if (current_shader_) {
            current_shader_->bytes.append(text);
            // The mark is sticky: one hexadecimal or binary piece makes the whole text raw,
            // because indenting it later could insert spaces into the middle of those bytes.
            current_shader_->raw = current_shader_->raw || raw;
        }
    } else {
        output_.write(text);
    }
}

void qorScene_api_file::write_indented(std::string_view text) {
    write_indented_at(text, level_);
}

// Puts `level` spaces before each line. At level 2, "a\nb\n" becomes "  a\n  b\n", with nothing
// after the last line feed, and an empty text becomes just two spaces, which `begin_array` relies
// on. `text` must not point into `indent_buffer_`, which is overwritten before `text` is read.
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
        // No spaces after a final line feed: the next piece starts that line and brings its own
        // indentation.
        if (start < text.size()) {
            out.append(spaces, ' ');
        }
    }
    write(out);
}

// For text that does not pass through `write_indented`: `write_number_array` hands these spaces to
// the element formatter.
void qorScene_api_file::append_indentation(std::string& out) const {
    if (indentation_on() && level_ > 0) {
        out.append(static_cast<size_t>(level_), ' ');
    }
}

// Writes the text in quotes, or as `xX` and hexadecimal digits without quotes when `needs_hex`
// finds a byte that quotes can't carry: `a"b` becomes `xX612262`. `at_level` puts the level's
// spaces in front of the quoted form only.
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

// Two digits per byte, high half first, so 0x0A gives `0a`. A length of zero reads no bytes and
// leaves the prefix alone. The result is written as raw, which keeps a captured text that contains
// it from being indented.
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

// `count` is in items of `kind`, not in bytes, and goes into the header as 32 bits. Header and
// data are both raw: any of their bytes may equal a line feed, and indentation would then insert
// spaces into the data.
void qorScene_api_file::write_binary_block(char kind, const void* items, size_t count) {
    const auto header = value_encoding::binary_header(kind, static_cast<uint32_t>(count));
    write(std::string_view(header.data(), header.size()), true);
    if (count > 0) {
        write(std::string_view(static_cast<const char*>(items),
                               count * value_encoding::binary_item_size(kind)),
              true);
    }
}

// Places a finished text at `level`, the first line included. A raw text ignores the level, and
// when it is placed while another text is being captured, it makes that one raw too. Null writes
// nothing.
void qorScene_api_file::write_shader_text(shader_text text, int level) {
    if (!text) {
        return;
    }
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

// Writes one value without any separator. A null value or an unknown code writes nothing, yet
// `attribute` still writes the name and line ending around it. Scalars are built in
// `format_buffer_`, so a caller must have written out its own piece from that buffer first.
void qorScene_api_file::write_value(int type, const void* value) {
    if (!value) {
        return;
    }
    // The array bit is tested first because the remaining code describes one element, and `value`
    // then points at an `array_value` rather than at the element.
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
        // For a text pointer, `value` is the address of a `const char*`; for the other quoted
        // codes the characters start at `value` itself.
        write_quoted(code->kind == value_code::element_kind::text_pointer
                         ? load<const char*>(value)
                         : static_cast<const char*>(value));
        return;
    case value_code::text_form::shader_text:
        // A shader given as a value is placed at the fixed level 2, not at `level_`, unlike one
        // placed by `link_shader`.
        write_shader_text(load<shader_text>(value), 2);
        return;
    default:
        format_buffer_.clear();
        if (value_encoding::append_scalar(format_buffer_, *code, value)) {
            flush_format_buffer();
        }
    }
}

// Chooses the form in order: a binary block if the mode asks for it and the element code has a
// binary kind, else numbers as text, else quoted texts. An element code that fits none of these
// writes nothing, not even the brackets.
void qorScene_api_file::write_array(int type, const void* value) {
    auto array = load<array_value>(value);
    // Null elements count as an empty array whatever count came with them, so the writers below
    // never read through the null pointer.
    if (!array.elements) {
        array.count = 0;
    }
    const value_code::description* code = value_code::describe(type & ~value_code::array);
    if (!code) {
        return;
    }
    if (binary_arrays() && code->binary) {
        write_binary_array(*code, array);
    } else if (value_encoding::has_number_elements(*code)) {
        write_number_array(*code, array);
    } else if (code->elements == value_code::text_form::quoted) {
        write_string_array(*code, array);
    }
}

// Turns a count of elements into a count of items: 5 elements of 12 bytes with 4-byte items make 5
// * 12 / 4 = 15. Widening `count` to `size_t` first keeps the product from being computed in 32
// bits where `size_t` is larger.
void qorScene_api_file::write_binary_array(const value_code::description& code,
                                           const array_value& array) {
    write("[ ");
    write_binary_block(code.binary, array.elements,
                       size_t{array.count} * code.bytes /
                           value_encoding::binary_item_size(code.binary));
    write("] ");
}

// The elements go straight to `output_`, or are formatted in place at the end of the captured
// text, without a temporary string. The brackets take the normal way through `write`, so both land
// in the same place.
void qorScene_api_file::write_number_array(const value_code::description& code,
                                           const array_value& array) {
    std::string indentation;
    append_indentation(indentation);
    write("[ ");
    if (!capture_) {
        output_.write_elements(code, array.elements, array.count, indentation);
    } else if (current_shader_) {
        std::string& bytes = current_shader_->bytes;
        // An offset, not a pointer, because the `resize` below may move the characters.
        const size_t at = bytes.size();
        // Makes room for the longest possible result, each element at its greatest length plus one
        // indentation: 10 elements of at most 20 characters at level 2 get 10 * (20 + 2) = 220
        // bytes. The second `resize` cuts the text back to what was really written.
        bytes.resize(at + size_t{array.count} *
                              (value_encoding::max_element_length(code) + indentation.size()));
        const char* end = value_encoding::format_elements(bytes.data() + at, code, array.elements,
                                                          0, array.count, array.count, indentation);
        bytes.resize(static_cast<size_t>(end - bytes.data()));
    }
    write("] ");
}

// Each text stands on its own line, with a comma after all but the last: two texts give `[ "a",`
// then `"b" ` and then `] `. An empty array gives `[ ] `.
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
            // Steps over the text and its NUL, so packed elements must hold at least `count`
            // terminated texts one after another.
            packed += std::strlen(packed) + 1;
        }
        write_quoted(text);
        write(i + 1 < array.count ? ",\n" : " \n");
    }
    write("] ");
}

void qorScene_api_file::reserved_void_op() {}

namespace {

// How `attribute` writes inside the block: `statement` gives `name value` and a line feed, `list`
// gives `"name" value,` and a line feed. `unchanged` keeps the form in force at the opening.
enum class Form { statement, list, unchanged };
/// The form after the block: the one saved at its opening, list or statement form, or whatever
/// the form is at the close (the blocks that leave the form alone also leave alone what their
/// inside set).
enum class After { restored, list, statement, kept };
enum class BlankLine { none, plain, indented };
// Matters only below the top level. At level 1, `own_piece` indents twice and gives ` #define
// group `, while `joined` is a single piece and gives ` #define object `.
enum class DefinePrefix { none, own_piece, joined };

/// How one kind of block opens and closes. A block's opening is: the blank line, the keyword
/// (after `#define ` when the caller defines rather than places it), the names, " {\n".
struct BlockRule {
    // Ends with the space that separates it from the first name or, in a block without names, from
    // the brace.
    std::string_view keyword;
    std::string_view define_prefix;
    DefinePrefix define;
    /// `indented` writes the line feed inside the keyword's indented piece, so the blank line
    /// carries the level's spaces (goldens pin it).
    BlankLine blank_line;
    /// An indented separator between names puts the level's spaces mid-line (goldens pin it).
    bool indented_separator;
    // Set by `open_frame` before the opening is written.
    Form inner;
    After after;
    // Sends the block to the stream even when it is opened during a capture; the capture resumes
    // once the block closes.
    bool ends_capture;
};

// clang-format off
constexpr BlockRule block_rules[] = {
    // keyword            define prefix  define                     blank line            sep.   inner            after              ends capture
    {"group ",            "#define ",    DefinePrefix::own_piece,   BlankLine::plain,     false, Form::statement, After::restored,   false}, // group
    {"object ",           "#define ",    DefinePrefix::joined,      BlankLine::none,      false, Form::statement, After::restored,   false}, // object
    {"geometry ",         "",            DefinePrefix::none,        BlankLine::none,      false, Form::list,      After::restored,   false}, // geometry
    {"animation ",        "",            DefinePrefix::none,        BlankLine::none,      true,  Form::list,      After::restored,   false}, // animation
    {"load ",             "",            DefinePrefix::none,        BlankLine::none,      false, Form::unchanged, After::kept,       false}, // load
    {"options ",          "",            DefinePrefix::none,        BlankLine::indented,  false, Form::statement, After::list,       true},  // options
    {"camera ",           "",            DefinePrefix::none,        BlankLine::indented,  false, Form::statement, After::list,       true},  // camera
    {"image ",            "",            DefinePrefix::none,        BlankLine::indented,  false, Form::statement, After::list,       true},  // image
    {"output ",           "",            DefinePrefix::none,        BlankLine::none,      false, Form::list,      After::statement,  false}, // output
    {"light ",            "",            DefinePrefix::none,        BlankLine::plain,     false, Form::unchanged, After::kept,       false}, // light
    {"accel ",            "",            DefinePrefix::none,        BlankLine::indented,  false, Form::list,      After::restored,   false}, // accel
    {"matrix ",           "#define ",    DefinePrefix::joined,      BlankLine::none,      false, Form::unchanged, After::kept,       false}, // matrix
    {"material ",         "\n#define ",  DefinePrefix::own_piece,   BlankLine::none,      false, Form::unchanged, After::kept,       false}, // material
    {"shader ",           "#define ",    DefinePrefix::joined,      BlankLine::none,      false, Form::list,      After::restored,   true},  // named shader
    {"",                  "",            DefinePrefix::none,        BlankLine::none,      false, Form::list,      After::restored,   false}, // captured shader
};
// clang-format on

const BlockRule& rule_of(BlockKind kind) {
    // The kind is the row number, so `BlockKind` and the table must change together: a row
    // inserted in only one of them would give the later kinds the wrong rule without any compile
    // error.
    return block_rules[static_cast<size_t>(kind)];
}

} // namespace

// At level 0 a defined group named g opens as a line feed and then `#define group "g" {`, and
// options as a line feed and then `options {`. Names are pieces of their own because each may
// switch to the hexadecimal form.
void qorScene_api_file::write_opening(BlockKind kind, bool defined,
                                      std::initializer_list<const char*> names) {
    const BlockRule& rule = rule_of(kind);
    if (rule.blank_line == BlankLine::plain) {
        write("\n");
    }
    format_buffer_.clear();
    if (rule.blank_line == BlankLine::indented) {
        format_buffer_.push_back('\n');
    }
    if (defined && rule.define != DefinePrefix::none) {
        format_buffer_.append(rule.define_prefix);
        // A prefix of its own piece carries the level's spaces before it and before the keyword.
        if (rule.define == DefinePrefix::own_piece) {
            flush_indented_format_buffer();
        }
    }
    format_buffer_.append(rule.keyword);
    // The keyword already ends in a space, so only the brace is added; the " {\n" at the end would
    // double it.
    if (names.size() == 0) {
        format_buffer_ += "{\n";
        flush_indented_format_buffer();
        return;
    }
    flush_indented_format_buffer();
    bool first = true;
    for (const char* name : names) {
        if (!first) {
            rule.indented_separator ? write_indented(" ") : write(" ");
        }
        write_quoted(name);
        first = false;
    }
    write(" {\n");
}

// Saves the state before the rule changes it, and leaves `level_` alone so that the opening line
// still stands at the outer level.
void qorScene_api_file::open_frame(BlockKind kind) {
    const BlockRule& rule = rule_of(kind);
    frames_.push_back({level_, capture_, statement_});
    if (rule.ends_capture) {
        capture_ = false;
    }
    if (rule.inner != Form::unchanged) {
        statement_ = rule.inner == Form::statement;
    }
}

// Takes the rule from `kind`, not from the frame, which doesn't record what opened it. Each end
// call must therefore match the latest open block, or the form left behind follows the wrong rule.
void qorScene_api_file::close_frame(BlockKind kind, std::string_view closing) {
    // An unbalanced closing falls back to what the top level starts with.
    const Frame saved = pop_or(frames_, Frame{level_ - 1, false, false});
    // The brace comes before the state is restored: `capture_` still has the block's own value, so
    // the brace goes where the body went.
    write_indented_at(closing, level_ - 1);
    level_ = saved.level;
    capture_ = saved.capture;
    switch (rule_of(kind).after) {
    case After::restored:
        statement_ = saved.statement;
        break;
    case After::list:
        statement_ = false;
        break;
    case After::statement:
        statement_ = true;
        break;
    case After::kept:
        break;
    }
}

// The order counts. The frame comes first so that a block which ends a capture also has its
// opening line in the stream; the level rises last so that only the contents are indented.
void qorScene_api_file::open_block(BlockKind kind, bool defined,
                                   std::initializer_list<const char*> names) {
    open_frame(kind);
    write_opening(kind, defined, names);
    ++level_;
}

// An instance places an existing group, so it gets no `#define`: `group "g" {`.
bool qorScene_api_file::begin_group(const char* name, bool instance) {
    open_block(BlockKind::group, !instance, {name});
    return true;
}

void qorScene_api_file::end_group() {
    close_frame(BlockKind::group);
}

// Recording the object makes `begin_options`, `begin_camera` and `begin_image` refuse until
// `end_object`. Opening an object is itself not refused.
bool qorScene_api_file::begin_object(const char* name, bool instance) {
    open_block(BlockKind::object, !instance, {name});
    top_block_ = TopBlock::object;
    return true;
}

void qorScene_api_file::end_object() {
    close_frame(BlockKind::object);
    top_block_ = TopBlock::none;
}

bool qorScene_api_file::begin_geometry(const char* kind) {
    open_block(BlockKind::geometry, false, {kind});
    return true;
}

void qorScene_api_file::end_geometry() {
    close_frame(BlockKind::geometry);
}

// The separator between the two names is indented, so at level 2 three spaces stand between them:
// two for the level and the separator itself.
bool qorScene_api_file::begin_animation(const char* name, const char* kind) {
    open_block(BlockKind::animation, false, {name, kind});
    return true;
}

void qorScene_api_file::end_animation() {
    close_frame(BlockKind::animation);
}

bool qorScene_api_file::begin_load(const char* module) {
    open_block(BlockKind::load, false, {module});
    return true;
}

void qorScene_api_file::end_load() {
    close_frame(BlockKind::load);
}

// Options, camera and image exclude one another and can't stand in an object. A refused call
// returns false before anything is written or saved. A null name leaves the name out altogether,
// giving `camera {` rather than `camera "" {`.
bool qorScene_api_file::begin_top_block(TopBlock top, BlockKind kind, const char* name) {
    if (top_block_ != TopBlock::none) {
        return false;
    }
    if (name) {
        open_block(kind, false, {name});
    } else {
        open_block(kind, false, {});
    }
    top_block_ = top;
    return true;
}

void qorScene_api_file::end_top_block(TopBlock top, BlockKind kind) {
    // Only the block that is really open has a frame to pop, so an end call after a refused begin
    // writes no brace.
    if (top_block_ == top) {
        close_frame(kind);
    }
    statement_ = false;
    top_block_ = TopBlock::none;
}

bool qorScene_api_file::begin_options() {
    return begin_top_block(TopBlock::options, BlockKind::options, nullptr);
}
void qorScene_api_file::end_options() {
    end_top_block(TopBlock::options, BlockKind::options);
}
bool qorScene_api_file::begin_camera(const char* name) {
    return begin_top_block(TopBlock::camera, BlockKind::camera, name);
}
void qorScene_api_file::end_camera() {
    end_top_block(TopBlock::camera, BlockKind::camera);
}
bool qorScene_api_file::begin_image() {
    return begin_top_block(TopBlock::image, BlockKind::image, nullptr);
}
void qorScene_api_file::end_image() {
    end_top_block(TopBlock::image, BlockKind::image);
}

bool qorScene_api_file::modify_camera(const char* name) {
    write_indented("#modify ");
    return begin_camera(name);
}

// All three names are written, a null one as `""`, so their positions stay fixed. Closing the
// block leaves the statement form on, whatever was in force before.
bool qorScene_api_file::begin_output(const char* a, const char* b, const char* c) {
    open_block(BlockKind::output, false, {a, b, c});
    return true;
}

void qorScene_api_file::end_output() {
    close_frame(BlockKind::output);
}

// A light takes over the attribute form around it, and a form set by a block inside it stays in
// force after the light closes.
bool qorScene_api_file::begin_light(const char* name) {
    open_block(BlockKind::light, false, {name});
    return true;
}

void qorScene_api_file::end_light() {
    close_frame(BlockKind::light);
}

bool qorScene_api_file::begin_accel(const char* name) {
    open_block(BlockKind::accel, false, {name});
    return true;
}

void qorScene_api_file::end_accel() {
    close_frame(BlockKind::accel);
}

// `type` must be a code that `describe` knows, since its result is used without a test; the
// callers pass `matrix` and `double3`.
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
    // The three references may point anywhere, but a `double3` is read from one address, so the
    // values are gathered side by side first.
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
    open_block(BlockKind::matrix, true, {name});
    return true;
}

void qorScene_api_file::end_matrix() {
    close_frame(BlockKind::matrix);
}

bool qorScene_api_file::begin_material(const char* name, bool instance) {
    open_block(BlockKind::material, !instance, {name});
    return true;
}

// A one-line reference: it opens no frame and leaves the level alone, so no `end_material` belongs
// to it.
bool qorScene_api_file::use_material(const char* name) {
    write_indented("material ");
    write_quoted(name);
    write("\n");
    return true;
}

void qorScene_api_file::end_material() {
    close_frame(BlockKind::material);
}

// `words` is indexed by role, and the assertion ties the last role to the last word so that a role
// added at the end can't read past the table. A role out of range, such as -1, gets a comment line
// of its own and is then written as `surface`.
void qorScene_api_file::write_role(int role, std::string_view separator) {
    static constexpr std::string_view words[] = {"surface", "shadow", "volume", "reflection map"};
    static_assert(shader_role::reflection_map == std::size(words) - 1);
    if (role < shader_role::surface || role > shader_role::reflection_map) {
        write_indented("// assuming surface shader\n");
        role = shader_role::surface;
    }
    format_buffer_.assign(words[role]);
    format_buffer_ += separator;
    write_indented(format_buffer_);
}

// A null text returns before the role is written, so no role is left standing without its shader.
void qorScene_api_file::assign_shader(int role, shader_text text) {
    if (!text) {
        return;
    }
    write_role(role, " ");
    write_shader_text(text, level_);
    // The line feed is an indented piece: the level's spaces stand before it (goldens pin it).
    write_indented("\n");
}

void qorScene_api_file::assign_shader_id(int role, int shader_id) {
    // Only the role is an indented piece; the number follows through plain `write`. At level 1,
    // role surface and shader 7 give ` surface 7`.
    write_role(role, "");
    format_buffer_.assign(1, ' ');
    append_decimal(format_buffer_, shader_id);
    format_buffer_ += '\n';
    write(format_buffer_);
}

// A named shader is a block in the stream. Without a name the shader becomes a text of its own,
// which the caller fetches with `current_shader` after `end_shader` and places where it belongs. A
// second unnamed shader replaces the current one, so a caller that nests them brackets the inner
// one with `push_shader` and `pop_shader`.
bool qorScene_api_file::begin_shader(const char* name, const char* type) {
    if (name) {
        open_block(BlockKind::named_shader, true, {name, type});
        return true;
    }
    // Has to come before `capture_` and `level_` are changed, so that the frame holds the outer
    // values for `end_shader` to bring back.
    open_frame(BlockKind::captured_shader);
    shader_texts_.push_back(std::make_unique<qorShaderText>());
    current_shader_ = shader_texts_.back().get();
    capture_ = true;
    // Captured text starts at level 0 whatever encloses it; its attributes stand at level 1.
    level_ = 0;
    write_quoted(type);
    write(" {\n");
    level_ = 1;
    return true;
}

bool qorScene_api_file::begin_shader_id(const char* type, int shader_id) {
    // Uses the rule of a named shader, so the block leaves any capture and `end_shader` closes it
    // with a line feed after the brace.
    open_frame(BlockKind::named_shader);
    // The type is written unquoted after the number.
    format_buffer_.assign("#define shader ");
    append_decimal(format_buffer_, shader_id);
    format_buffer_ += ' ';
    format_buffer_ += text_or_empty(type);
    format_buffer_ += " {\n";
    flush_indented_format_buffer();
    ++level_;
    return true;
}

// `capture_` tells which kind is ending. A named shader inside a captured one turns capture off,
// and closing it turns capture on again, so the outer shader is then recognised as captured.
void qorScene_api_file::end_shader() {
    // A captured text ends with its brace, so that the caller can place it mid-line. The current
    // shader stays what it was: the caller asks `current_shader` for the text just finished.
    close_frame(capture_ ? BlockKind::captured_shader : BlockKind::named_shader,
                capture_ ? "}" : "}\n");
}

// The pointer stays valid until the writer is destroyed: `shader_texts_` only grows, and its
// growth moves the owning pointers, not the texts.
shader_text qorScene_api_file::current_shader() {
    return current_shader_;
}
void qorScene_api_file::push_shader() {
    saved_shaders_.push_back(current_shader_);
}
// More pops than pushes leave no current shader; text captured in that state is dropped by
// `write`.
void qorScene_api_file::pop_shader() {
    current_shader_ = pop_or(saved_shaders_, shader_text{nullptr});
}

// The form set by the enclosing blocks decides the line: `name value` in statement form, `"name"
// value,` in list form. In statement form the name is written as it is, without quotes or the
// hexadecimal form.
bool qorScene_api_file::attribute(const char* name, int type, const void* value) {
    if (statement_) {
        format_buffer_.assign(text_or_empty(name));
        format_buffer_ += ' ';
        // Must be out before `write_value`, which clears `format_buffer_` for its own use.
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

// Written in list form whatever `statement_` says: `"name" ! 7,`.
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
    write_shader_text(text, level_);
    // As after `assign_shader`: the level's spaces stand before the comma.
    write_indented(",\n");
    return true;
}

// Raises the level without a frame, so `end_array` must follow to lower it again. Counter and
// collected words exist once per writer, so one array can't be opened inside another.
bool qorScene_api_file::begin_array(const char* name) {
    element_counter_ = 0;
    write_quoted(name, true);
    write(" [\n");
    ++level_;
    // An empty text yields just the level's spaces, which the first element then follows.
    write_indented("");
    accumulated_words_.clear();
    return true;
}

// In binary mode, elements that accumulate are only collected here and written by `end_array`;
// others are written at once as text. A null value is skipped without counting, so it leaves no
// stray comma.
void qorScene_api_file::array_element(int type, const void* value) {
    if (!value) {
        return;
    }
    const value_code::description* code = value_code::describe(type);
    if (binary_arrays() && code && code->accumulates) {
        // Copies the element as 32-bit words, so one of 12 bytes adds three.
        for (size_t i = 0; i < code->bytes / sizeof(uint32_t); ++i) {
            accumulated_words_.push_back(load<uint32_t>(value, i));
        }
        // One kind is kept for the whole block, that of the last element, so the elements of an
        // array must share it.
        element_kind_ = code->binary;
        return;
    }
    if (element_counter_ > 0) {
        // Float triples stand two to a line, other elements six.
        const int per_line = type == value_code::float3 ? 2 : 6;
        // The counter holds the elements already written, so float triples break before the third,
        // fifth and seventh element, and others before the seventh and thirteenth.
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
        // The count is in 32-bit words, which requires a kind whose items are four bytes long.
        write_binary_block(element_kind_, accumulated_words_.data(), accumulated_words_.size());
        accumulated_words_.clear();
    }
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

// Adds no line feed and no quotes; the text brings its own. Each of its lines gets the level's
// spaces.
void qorScene_api_file::raw_text(const char* text) {
    write_indented(text_or_empty(text));
}

// Replaces the whole mode word, the indentation bit included, so a caller must pass the bits it
// wants to keep. The result tells whether binary arrays are now on.
bool qorScene_api_file::set_mode(unsigned mode) {
    mode_ = mode;
    return binary_arrays();
}

// -1 stands for no particular version and selects the default stamp. The second line feed leaves a
// blank line after the statement.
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
    // The length is tested before the cast, since a negative `int` would become a huge `size_t`.
    // Null bytes or a length of zero or less leave a bare `bX`.
    write_hex("bX", bytes, bytes && length > 0 ? static_cast<size_t>(length) : 0);
    // The level's spaces stand before the line feed, as after `assign_shader`.
    write_indented("\n");
}

// Like `icon`, but the caller's name, unquoted, takes the place of the keyword.
void qorScene_api_file::blob(const char* name, const unsigned char* bytes, int length) {
    format_buffer_.assign(text_or_empty(name));
    format_buffer_ += ' ';
    write_indented(format_buffer_);
    write_hex("bX", bytes, bytes && length > 0 ? static_cast<size_t>(length) : 0);
    write_indented("\n");
}

void qorScene_api_file::id(unsigned id) {
    format_buffer_.assign("id ");
    // Formatted as unsigned, so an id above 2147483647 doesn't turn negative.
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

bool qorScene_api_file::render() {
    write_indented("\nrender\n");
    return true;
}

// `keyword` already carries the opening quote and the closing one is added at the end. At level 1,
// printing `hi` gives ` #print " hi"`.
void qorScene_api_file::write_directive(std::string_view keyword, const char* message) {
    write_indented(keyword);
    // Taken literally, never as a format; as its own indented piece it has the level's spaces
    // inside the quotes.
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
