// The scene description interface shared by the scene-file writer and the renderer's live library.
#pragma once

#include <cstdint>

namespace qor {

/// Opaque handle to the captured text of one anonymous shader; each implementation owns its own.
using shader_text = struct qorShaderText*;

/// What the pointer of an array value code (code | 0x8000) addresses.
struct array_value {
    const void* elements;
    uint32_t count;
};

/// The mode word of `set_mode`. Bits other than these two have no effect on a writer.
namespace scene_mode {
constexpr unsigned binary_arrays = 0x2; ///< number arrays as binary blocks
constexpr unsigned no_indentation = 0x400000;
/// What the export sets for the file's content: text arrays, indented. Its bit 0x1 has no effect.
constexpr unsigned indented_text = 0x1;
/// A new writer's word: indentation off for the file's stamps; binary arrays as it is asked.
constexpr unsigned initial = no_indentation | indented_text;
} // namespace scene_mode

/// The roles of `assign_shader` and `assign_shader_id`; any other role is taken as the surface.
namespace shader_role {
constexpr int surface = 0;
constexpr int shadow = 1;
constexpr int volume = 2;
constexpr int reflection_map = 3;
} // namespace shader_role

/// The virtual slot order below is a binary interface shared with the live library: never reorder,
/// and never overload an operation, which Microsoft's ABI would move beside its namesake.
/// The renderer's live library is built with Microsoft's compiler, so its layout is Microsoft's:
/// the destructor fills slot 0 (the scalar deleting destructor) and each operation follows in
/// declaration order from slot 1. Under the Itanium ABI of our GCC and mingw-w64 builds the
/// destructor fills two slots and the operations start at slot 2.
class qorScene_api {
public:
    virtual ~qorScene_api() {}
    virtual void reserved_void_op() = 0;
    virtual bool connect(const char* host, unsigned port, int mode);
    virtual bool disconnect();
    virtual bool reserved_bool_op();
    virtual bool begin_group(const char* name, bool instance) = 0;
    virtual void end_group() = 0;
    virtual bool begin_object(const char* name, bool instance) = 0;
    virtual void end_object() = 0;
    virtual bool begin_geometry(const char* kind) = 0;
    virtual void end_geometry() = 0;
    virtual bool begin_animation(const char* name, const char* kind) = 0;
    virtual void end_animation() = 0;
    virtual bool begin_load(const char* module) = 0;
    virtual void end_load() = 0;
    virtual bool begin_options() = 0;
    virtual void end_options() = 0;
    /// `name` may be null.
    virtual bool begin_camera(const char* name) = 0;
    virtual void end_camera() = 0;
    virtual bool begin_image() = 0;
    virtual void end_image() = 0;
    virtual bool begin_output(const char* a, const char* b, const char* c) = 0;
    virtual void end_output() = 0;
    virtual bool begin_light(const char* name) = 0;
    virtual void end_light() = 0;
    virtual bool begin_accel(const char* name) = 0;
    virtual void end_accel() = 0;
    /// Combines with the current transform; 16 values column by column.
    virtual void transform(const double* m) = 0;
    /// Replaces the current transform.
    virtual void set_transform(const double* m) = 0;
    virtual void scale(const double& x, const double& y, const double& z) = 0;
    virtual void rotate(const double& x, const double& y, const double& z) = 0;
    virtual void translate(const double& x, const double& y, const double& z) = 0;
    virtual bool begin_matrix(const char* name) = 0;
    virtual void end_matrix() = 0;
    virtual bool begin_material(const char* name, bool instance) = 0;
    virtual bool use_material(const char* name) = 0;
    virtual void end_material() = 0;
    /// A `shader_role`.
    virtual void assign_shader(int role, shader_text text) = 0;
    virtual void assign_shader_id(int role, int shader_id) = 0;
    /// A null `name` opens an anonymous shader whose text is captured instead of written.
    virtual bool begin_shader(const char* name, const char* type) = 0;
    virtual bool begin_shader_id(const char* type, int shader_id) = 0;
    virtual void end_shader() = 0;
    virtual shader_text current_shader() = 0;
    virtual void push_shader() = 0;
    virtual void pop_shader() = 0;
    /// `value` addresses the layout that the value type code fixes.
    virtual bool attribute(const char* name, int type, const void* value) = 0;
    virtual bool link_shader_id(const char* name, int shader_id) = 0;
    virtual bool link_shader(const char* name, shader_text text) = 0;
    virtual bool begin_array(const char* name) = 0;
    virtual void end_array() = 0;
    virtual void array_element(int type, const void* value) = 0;
    virtual int int_query_a() = 0;
    virtual int int_query_b() = 0;
    virtual int reserved_int_op() = 0;
    virtual void user_attribute(const char* key, const char* value) = 0;
    virtual void raw_text(const char* text) = 0;
    /// A `scene_mode` word. Returns whether number arrays are now binary.
    virtual bool set_mode(unsigned mode) = 0;
    /// -1 stands for `scene_file_stamps::unspecified_format_version`.
    virtual void version(int version) = 0;
    virtual void reserved_void_op2() = 0;
    virtual void progress(const char* text, float fraction) = 0;
    virtual void icon(const unsigned char* bytes, int length) = 0;
    virtual void blob(const char* name, const unsigned char* bytes, int length) = 0;
    virtual void id(unsigned id) = 0;
    virtual void flags(unsigned flags) = 0;
    virtual bool reserved_bool_op2() = 0;
    virtual bool render() = 0;
    virtual void print(const char* message) = 0;
    virtual void error(const char* message) = 0;
};

inline bool qorScene_api::connect(const char*, unsigned, int) {
    return false;
}
inline bool qorScene_api::disconnect() {
    return false;
}
inline bool qorScene_api::reserved_bool_op() {
    return false;
}

} // namespace qor
