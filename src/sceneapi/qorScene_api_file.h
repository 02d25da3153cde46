// The scene API as text: every call becomes text of a scene file on a runtime stream.
#pragma once

#include "sceneapi/ordered_output.h"
#include "sceneapi/qorScene_api.h"
#include "sceneapi/value_codes.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

/// The kinds of block the text writer opens, in the order of its table of block rules.
enum class BlockKind {
    group,
    object,
    geometry,
    animation,
    load,
    options,
    camera,
    image,
    output,
    light,
    accel,
    matrix,
    material,
    named_shader,
    captured_shader,
};

/// Writes to a stream it does not own; a null stream makes every write do nothing. Its text is the
/// same whatever the process's locale, which it leaves alone: the host's other threads share it.
/// The stream gets the text in writes of about a megabyte, all of it by the time the writer is
/// destroyed or flushed.
class qorScene_api_file final : public qorScene_api {
public:
    qorScene_api_file(std::FILE* stream, bool binary_arrays, unsigned format_threads = 1);
    ~qorScene_api_file() override;
    /// Hands everything written so far to the stream; the error number of the first write the
    /// stream refused, 0 when it took all.
    int flush();
    qorScene_api_file(const qorScene_api_file&) = delete;
    qorScene_api_file& operator=(const qorScene_api_file&) = delete;

    void reserved_void_op() override;
    bool begin_group(const char* name, bool instance) override;
    void end_group() override;
    bool begin_object(const char* name, bool instance) override;
    void end_object() override;
    bool begin_geometry(const char* kind) override;
    void end_geometry() override;
    bool begin_animation(const char* name, const char* kind) override;
    void end_animation() override;
    bool begin_load(const char* module) override;
    void end_load() override;
    bool begin_options() override;
    void end_options() override;
    bool begin_camera(const char* name) override;
    void end_camera() override;
    bool begin_image() override;
    void end_image() override;
    bool begin_output(const char* a, const char* b, const char* c) override;
    void end_output() override;
    bool begin_light(const char* name) override;
    void end_light() override;
    bool begin_accel(const char* name) override;
    void end_accel() override;
    void transform(const double* m) override;
    void set_transform(const double* m) override;
    void scale(const double& x, const double& y, const double& z) override;
    void rotate(const double& x, const double& y, const double& z) override;
    void translate(const double& x, const double& y, const double& z) override;
    bool begin_matrix(const char* name) override;
    void end_matrix() override;
    bool begin_material(const char* name, bool instance) override;
    bool use_material(const char* name) override;
    void end_material() override;
    void assign_shader(int role, shader_text text) override;
    void assign_shader_id(int role, int shader_id) override;
    bool begin_shader(const char* name, const char* type) override;
    bool begin_shader_id(const char* type, int shader_id) override;
    void end_shader() override;
    shader_text current_shader() override;
    void push_shader() override;
    void pop_shader() override;
    bool attribute(const char* name, int type, const void* value) override;
    bool link_shader_id(const char* name, int shader_id) override;
    bool link_shader(const char* name, shader_text text) override;
    bool begin_array(const char* name) override;
    void end_array() override;
    void array_element(int type, const void* value) override;
    int int_query_a() override;
    int int_query_b() override;
    int reserved_int_op() override;
    void user_attribute(const char* key, const char* value) override;
    void raw_text(const char* text) override;
    bool set_mode(unsigned mode) override;
    void version(int version) override;
    void reserved_void_op2() override;
    void progress(const char* text, float fraction) override;
    void icon(const unsigned char* bytes, int length) override;
    void blob(const char* name, const unsigned char* bytes, int length) override;
    void id(unsigned id) override;
    void flags(unsigned flags) override;
    bool reserved_bool_op2() override;
    bool render() override;
    void print(const char* message) override;
    void error(const char* message) override;

    /// A modify directive followed by `begin_camera` (name), whose result it returns.
    bool modify_camera(const char* name);

private:
    enum class TopBlock { none, options, camera, image, object };
    /// What an open block saved of the state around it, restored when it closes.
    struct Frame {
        int level;
        bool capture;
        bool statement;
    };

    void write(std::string_view text, bool raw = false);
    void write_indented(std::string_view text);
    void write_indented_at(std::string_view text, int level);
    void write_quoted(const char* text, bool at_level = false);
    void write_hex(std::string_view prefix, const unsigned char* bytes, size_t length);
    void write_binary_block(char kind, const void* items, size_t count);
    void write_shader_text(shader_text text, int level);
    void write_value(int type, const void* value);
    void write_array(int type, const void* value);
    void write_binary_array(const value_code::description& code, const array_value& array);
    void write_number_array(const value_code::description& code, const array_value& array);
    void write_string_array(const value_code::description& code, const array_value& array);
    /// The keyword, one value of a scalar code and a line feed, as one indented write.
    void write_statement(std::string_view keyword, int type, const void* value);
    void write_role(int role, std::string_view separator);
    void write_directive(std::string_view keyword, const char* message);
    void append_indentation(std::string& out) const;
    void flush_format_buffer();
    bool indentation_on() const;
    void flush_indented_format_buffer();
    bool binary_arrays() const;
    /// Saves the state around the block and sets its form and capture from the block's rule.
    void open_frame(BlockKind kind);
    void write_opening(BlockKind kind, bool defined, std::initializer_list<const char*> names);
    void open_block(BlockKind kind, bool defined, std::initializer_list<const char*> names);
    void close_frame(BlockKind kind, std::string_view closing = "}\n");
    bool begin_top_block(TopBlock top, BlockKind kind, const char* name);
    void end_top_block(TopBlock top, BlockKind kind);

    std::vector<std::unique_ptr<qorShaderText>> shader_texts_;
    std::vector<Frame> frames_;
    /// What `push_shader` saved; block nesting never touches it.
    std::vector<shader_text> saved_shaders_;
    bool capture_ = false;
    shader_text current_shader_ = nullptr;
    int level_ = 0;
    int element_counter_ = 0;
    bool statement_ = false;
    TopBlock top_block_ = TopBlock::none;
    char element_kind_ = 0;
    std::vector<uint32_t> accumulated_words_;
    unsigned mode_;
    // One piece being formatted and its indented copy; reused so that writes do not allocate.
    std::string format_buffer_;
    std::string indent_buffer_;
    OrderedOutput output_;
};

} // namespace qor
