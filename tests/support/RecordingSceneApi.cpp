// The recording scene API's call lines, with the block check that every node test relies on.
#include "support/RecordingSceneApi.h"
#include "sceneapi/value_codes.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace nimbrel_test {
namespace {

namespace code = qor::value_code;

// Null gives a bare null, so it stays distinct from the text "null", which keeps its quotes.
// Control bytes other than line feed, carriage return and tab pass through unchanged.
std::string quoted(const char* text) {
    if (!text) {
        return "null";
    }
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += *c;
        }
    }
    return out + "\"";
}

// std::to_chars ignores the locale and gives the fewest digits that read back to the same value:
// 45.0 becomes 45 and 0.1f becomes 0.1.
template <typename T> std::string number(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating null, so result.ptr has to mark the end of the text.
    return std::string(buffer, result.ptr);
}

std::string boolean(bool value) {
    return value ? "true" : "false";
}

std::string hex_code(int type) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", static_cast<unsigned>(type));
    return buffer;
}

// Two digits per byte without separators: the bytes 10 and 255 give 0aff. A length of zero gives
// an empty text and leaves the pointer unread.
std::string hex_bytes(const unsigned char* bytes, int length) {
    std::string out;
    // Two digits and the terminating null that snprintf adds.
    char pair[3];
    for (int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        out += pair;
    }
    return out;
}

std::string shader_name(qor::shader_text text) {
    if (!text) {
        return "null";
    }
    // Prints the pointer value itself in decimal, so the token 1 from begin_shader() reads <shader
    // 1>. The text behind the pointer is not read.
    return "<shader " + std::to_string(reinterpret_cast<uintptr_t>(text)) + ">";
}

// The caller vouches that `value` points to at least `count` items of type T; the void pointer
// carries neither type nor length.
template <typename T> std::string components(const void* value, int count) {
    const T* items = static_cast<const T*>(value);
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i) {
            out += ' ';
        }
        out += number(items[i]);
    }
    return out;
}

/// The numbers of one element, or "<unknown>" for a code that holds none.
std::string element(const code::description* layout, const void* value) {
    if (!layout || layout->components == 0) {
        return "<unknown>";
    }
    switch (layout->kind) {
    case code::element_kind::float32:
        return components<float>(value, layout->components);
    case code::element_kind::float64:
        return components<double>(value, layout->components);
    // Kinds other than the two floating-point ones are read as 32-bit integers, so a new kind of
    // another width needs its own case.
    default:
        return components<int32_t>(value, layout->components);
    }
}

// The type code alone decides how `value` is read. For code::string the pointer is the text
// itself; for code::string_ref and code::shader it points to a variable that holds the pointer,
// hence the extra dereference.
std::string value_text(int type, const void* value) {
    if (type == code::string) {
        return quoted(static_cast<const char*>(value));
    }
    if (type == code::string_ref) {
        return quoted(*static_cast<const char* const*>(value));
    }
    if (type == code::shader) {
        return shader_name(*static_cast<const qor::shader_text*>(value));
    }
    if (type & code::array) {
        // Without the array bit the code names the element type, whose layout gives both the
        // number format and the step between elements.
        const code::description* layout = code::describe(type & ~code::array);
        if (!layout || layout->components == 0) {
            return "<unknown>";
        }
        const auto& array = *static_cast<const qor::array_value*>(value);
        const auto* bytes = static_cast<const unsigned char*>(array.elements);
        std::string out = "[";
        for (uint32_t i = 0; i < array.count; ++i) {
            if (i) {
                out += ", ";
            }
            // Elements lie layout->bytes apart. With three floats in 12 bytes, element 2 starts at
            // byte 24. A count of zero skips the loop and gives [].
            out += element(layout, bytes + i * layout->bytes);
        }
        return out + "]";
    }
    return element(code::describe(type), value);
}

// Codes below the array bit print in decimal, as in the 3 of attribute("fov", 3, 45); from that
// bit upwards hexadecimal keeps the flag readable.
std::string type_text(int type) {
    return type < code::array ? std::to_string(type) : hex_code(type);
}

std::string matrix_text(const double* m) {
    return components<double>(m, 16);
}

} // namespace

void RecordingSceneApi::record(const char* operation, const std::vector<std::string>& arguments) {
    record_call(calls_, operation, arguments);
    track_blocks(operation);
}

void RecordingSceneApi::track_blocks(std::string_view operation) {
    if (operation.starts_with("begin_")) {
        std::string_view block = operation.substr(6);
        // A numbered shader is a shader block like a named one.
        if (block.ends_with("_id")) {
            block.remove_suffix(3);
        }
        open_blocks_.emplace_back(block);
        return;
    }
    if (!operation.starts_with("end_")) {
        return;
    }
    std::string_view block = operation.substr(4);
    if (open_blocks_.empty() || open_blocks_.back() != block) {
        if (first_mismatch_.empty()) {
            first_mismatch_ =
                std::string(operation) + " closes " +
                (open_blocks_.empty() ? std::string("no block") : open_blocks_.back() + " block");
        }
        return;
    }
    open_blocks_.pop_back();
}

std::string RecordingSceneApi::block_imbalance() const {
    if (!first_mismatch_.empty()) {
        return first_mismatch_;
    }
    if (!open_blocks_.empty()) {
        return open_blocks_.back() + " block left open";
    }
    return {};
}

RecordedScene::~RecordedScene() {
    // This runs before layer_ and factory_ are destroyed, so the recording is still readable and
    // blocks must be closed by now. EXPECT_EQ is needed because GoogleTest's fatal assertions
    // cannot be used in a destructor.
    EXPECT_EQ(recording().block_imbalance(), "") << "in the recorded scene:\n" << text();
}

void RecordingSceneApi::reserved_void_op() {
    record("reserved_void_op");
}

bool RecordingSceneApi::connect(const char* host, unsigned port, int mode) {
    record("connect", {quoted(host), number(port), number(mode)});
    return false;
}

bool RecordingSceneApi::disconnect() {
    record("disconnect");
    return false;
}

bool RecordingSceneApi::reserved_bool_op() {
    record("reserved_bool_op");
    return false;
}

bool RecordingSceneApi::begin_group(const char* name, bool instance) {
    record("begin_group", {quoted(name), boolean(instance)});
    return true;
}

void RecordingSceneApi::end_group() {
    record("end_group");
}

bool RecordingSceneApi::begin_object(const char* name, bool instance) {
    record("begin_object", {quoted(name), boolean(instance)});
    return true;
}

void RecordingSceneApi::end_object() {
    record("end_object");
}

bool RecordingSceneApi::begin_geometry(const char* kind) {
    record("begin_geometry", {quoted(kind)});
    return true;
}

void RecordingSceneApi::end_geometry() {
    record("end_geometry");
}

bool RecordingSceneApi::begin_animation(const char* name, const char* kind) {
    record("begin_animation", {quoted(name), quoted(kind)});
    return true;
}

void RecordingSceneApi::end_animation() {
    record("end_animation");
}

bool RecordingSceneApi::begin_load(const char* module) {
    record("begin_load", {quoted(module)});
    return true;
}

void RecordingSceneApi::end_load() {
    record("end_load");
}

bool RecordingSceneApi::begin_options() {
    record("begin_options");
    return true;
}

void RecordingSceneApi::end_options() {
    record("end_options");
}

bool RecordingSceneApi::begin_camera(const char* name) {
    record("begin_camera", {quoted(name)});
    return true;
}

void RecordingSceneApi::end_camera() {
    record("end_camera");
}

bool RecordingSceneApi::begin_image() {
    record("begin_image");
    return true;
}

void RecordingSceneApi::end_image() {
    record("end_image");
}

bool RecordingSceneApi::begin_output(const char* a, const char* b, const char* c) {
    record("begin_output", {quoted(a), quoted(b), quoted(c)});
    return true;
}

void RecordingSceneApi::end_output() {
    record("end_output");
}

bool RecordingSceneApi::begin_light(const char* name) {
    record("begin_light", {quoted(name)});
    return true;
}

void RecordingSceneApi::end_light() {
    record("end_light");
}

bool RecordingSceneApi::begin_accel(const char* name) {
    record("begin_accel", {quoted(name)});
    return true;
}

void RecordingSceneApi::end_accel() {
    record("end_accel");
}

// The 16 values form a single argument, separated by spaces in memory order, so `m` must point to
// 16 doubles.
void RecordingSceneApi::transform(const double* m) {
    record("transform", {matrix_text(m)});
}

void RecordingSceneApi::set_transform(const double* m) {
    record("set_transform", {matrix_text(m)});
}

void RecordingSceneApi::scale(const double& x, const double& y, const double& z) {
    record("scale", {number(x), number(y), number(z)});
}

void RecordingSceneApi::rotate(const double& x, const double& y, const double& z) {
    record("rotate", {number(x), number(y), number(z)});
}

void RecordingSceneApi::translate(const double& x, const double& y, const double& z) {
    record("translate", {number(x), number(y), number(z)});
}

bool RecordingSceneApi::begin_matrix(const char* name) {
    record("begin_matrix", {quoted(name)});
    return true;
}

void RecordingSceneApi::end_matrix() {
    record("end_matrix");
}

bool RecordingSceneApi::begin_material(const char* name, bool instance) {
    record("begin_material", {quoted(name), boolean(instance)});
    return true;
}

bool RecordingSceneApi::use_material(const char* name) {
    record("use_material", {quoted(name)});
    return true;
}

void RecordingSceneApi::end_material() {
    record("end_material");
}

void RecordingSceneApi::assign_shader(int role, qor::shader_text text) {
    record("assign_shader", {number(role), shader_name(text)});
}

void RecordingSceneApi::assign_shader_id(int role, int shader_id) {
    record("assign_shader_id", {number(role), number(shader_id)});
}

bool RecordingSceneApi::begin_shader(const char* name, const char* type) {
    record("begin_shader", {quoted(name), quoted(type)});
    // Each shader opening saves one entry, which end_shader() removes; the two have to stay
    // paired, because push_shader() and pop_shader() use the same stack.
    shader_stack_.push_back(current_shader_);
    // Only an unnamed shader gets a new handle. A named one leaves current_shader_ as it was. The
    // counter is raised before use, so the first token is 1 and null keeps meaning no shader.
    if (!name) {
        // Handles are tokens, never dereferenced: they only have to be distinct and printable.
        current_shader_ = reinterpret_cast<qor::shader_text>(uintptr_t{++anonymous_shaders_});
    }
    return true;
}

bool RecordingSceneApi::begin_shader_id(const char* type, int shader_id) {
    record("begin_shader_id", {quoted(type), number(shader_id)});
    // A numbered shader gets no handle of its own, but end_shader() will remove an entry for it as
    // well, so one is saved here.
    shader_stack_.push_back(current_shader_);
    return true;
}

void RecordingSceneApi::end_shader() {
    record("end_shader");
    if (!shader_stack_.empty()) {
        // The saved handle is dropped, not restored. After an unnamed shader is opened and closed,
        // current_shader() still returns its handle, ready for assign_shader() or link_shader().
        shader_stack_.pop_back();
    }
}

qor::shader_text RecordingSceneApi::current_shader() {
    // The query is itself a line in the log, so a caller that asks more often changes the recorded
    // text.
    record("current_shader");
    return current_shader_;
}

void RecordingSceneApi::push_shader() {
    record("push_shader");
    shader_stack_.push_back(current_shader_);
}

// Unlike end_shader(), this brings the saved handle back. With an empty stack the call is logged
// and the current handle stays.
void RecordingSceneApi::pop_shader() {
    record("pop_shader");
    if (!shader_stack_.empty()) {
        current_shader_ = shader_stack_.back();
        shader_stack_.pop_back();
    }
}

// `value` must match `type`, since value_text() casts the pointer by that code without a further
// check.
bool RecordingSceneApi::attribute(const char* name, int type, const void* value) {
    record("attribute", {quoted(name), type_text(type), value_text(type, value)});
    return true;
}

bool RecordingSceneApi::link_shader_id(const char* name, int shader_id) {
    record("link_shader_id", {quoted(name), number(shader_id)});
    return true;
}

bool RecordingSceneApi::link_shader(const char* name, qor::shader_text text) {
    record("link_shader", {quoted(name), shader_name(text)});
    return true;
}

bool RecordingSceneApi::begin_array(const char* name) {
    record("begin_array", {quoted(name)});
    return true;
}

void RecordingSceneApi::end_array() {
    record("end_array");
}

void RecordingSceneApi::array_element(int type, const void* value) {
    record("array_element", {type_text(type), value_text(type, value)});
}

int RecordingSceneApi::int_query_a() {
    record("int_query_a");
    return 10;
}

int RecordingSceneApi::int_query_b() {
    record("int_query_b");
    return 10;
}

int RecordingSceneApi::reserved_int_op() {
    record("reserved_int_op");
    return 0;
}

void RecordingSceneApi::user_attribute(const char* key, const char* value) {
    record("user_attribute", {quoted(key), quoted(value)});
}

// The escapes turn line feeds inside the text into \n, which keeps the call on one line of the
// log.
void RecordingSceneApi::raw_text(const char* text) {
    record("raw_text", {quoted(text)});
}

bool RecordingSceneApi::set_mode(unsigned mode) {
    record("set_mode", {hex_code(static_cast<int>(mode))});
    // The result is bit 0x2 of the mode: 0x6 returns true, 0x5 returns false.
    return (mode & 0x2) != 0;
}

void RecordingSceneApi::version(int version) {
    record("version", {number(version)});
}

void RecordingSceneApi::reserved_void_op2() {
    record("reserved_void_op2");
}

// The fraction is formatted as a float, so 0.1f reads 0.1 and not the longer digits of its double
// value.
void RecordingSceneApi::progress(const char* text, float fraction) {
    record("progress", {quoted(text), number(fraction)});
}

void RecordingSceneApi::icon(const unsigned char* bytes, int length) {
    record("icon", {hex_bytes(bytes, length)});
}

void RecordingSceneApi::blob(const char* name, const unsigned char* bytes, int length) {
    record("blob", {quoted(name), hex_bytes(bytes, length)});
}

void RecordingSceneApi::id(unsigned id) {
    record("id", {number(id)});
}

void RecordingSceneApi::flags(unsigned flags) {
    record("flags", {number(flags)});
}

bool RecordingSceneApi::reserved_bool_op2() {
    record("reserved_bool_op2");
    return false;
}

bool RecordingSceneApi::render() {
    record("render");
    return true;
}

void RecordingSceneApi::print(const char* message) {
    record("print", {quoted(message)});
}

// Only recorded: the report does not fail the test by itself, so a test that cares has to look for
// the line.
void RecordingSceneApi::error(const char* message) {
    record("error", {quoted(message)});
}

} // namespace nimbrel_test
