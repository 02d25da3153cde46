// A scene API that does nothing, for doubles that care about a few of its operations only.
#pragma once

#include "sceneapi/qorScene_api.h"

namespace nimbrel_test {

/// Results are those of the scene-file writer without a stream: openings succeed, queries
/// return 10, 10 and 0, everything else is false or null.
class NullSceneApi : public qor::qorScene_api {
public:
    // No override here keeps state or reads its arguments, so a derived double can replace just
    // the operations it watches, and calls may come in any order.
    void reserved_void_op() override {}
    // True lets the caller go on to the group's contents and its end_group, so a derived double
    // sees the complete sequence.
    bool begin_group(const char*, bool) override { return true; }
    void end_group() override {}
    bool begin_object(const char*, bool) override { return true; }
    void end_object() override {}
    bool begin_geometry(const char*) override { return true; }
    void end_geometry() override {}
    bool begin_animation(const char*, const char*) override { return true; }
    void end_animation() override {}
    bool begin_load(const char*) override { return true; }
    void end_load() override {}
    // Succeeds whatever is open. The writer refuses a top-level block inside another, so a double
    // that needs such a refusal has to override this and the camera and image openings.
    bool begin_options() override { return true; }
    void end_options() override {}
    bool begin_camera(const char*) override { return true; }
    void end_camera() override {}
    bool begin_image() override { return true; }
    void end_image() override {}
    bool begin_output(const char*, const char*, const char*) override { return true; }
    void end_output() override {}
    bool begin_light(const char*) override { return true; }
    void end_light() override {}
    bool begin_accel(const char*) override { return true; }
    void end_accel() override {}
    void transform(const double*) override {}
    void set_transform(const double*) override {}
    void scale(const double&, const double&, const double&) override {}
    void rotate(const double&, const double&, const double&) override {}
    void translate(const double&, const double&, const double&) override {}
    bool begin_matrix(const char*) override { return true; }
    void end_matrix() override {}
    bool begin_material(const char*, bool) override { return true; }
    bool use_material(const char*) override { return true; }
    void end_material() override {}
    void assign_shader(int, qor::shader_text) override {}
    void assign_shader_id(int, int) override {}
    bool begin_shader(const char*, const char*) override { return true; }
    bool begin_shader_id(const char*, int) override { return true; }
    void end_shader() override {}
    // Null even after an anonymous shader was begun and ended, so code that places captured
    // shaders gets a null handle to pass on.
    qor::shader_text current_shader() override { return nullptr; }
    void push_shader() override {}
    void pop_shader() override {}
    // Reports success without looking at the code or the value behind the pointer, so a double
    // that wants the value must read it in its own override.
    bool attribute(const char*, int, const void*) override { return true; }
    bool link_shader_id(const char*, int) override { return true; }
    bool link_shader(const char*, qor::shader_text) override { return true; }
    bool begin_array(const char*) override { return true; }
    void end_array() override {}
    void array_element(int, const void*) override {}
    // The two queries return the same 10 that the writer's own test expects.
    int int_query_a() override { return 10; }
    int int_query_b() override { return 10; }
    int reserved_int_op() override { return 0; }
    void user_attribute(const char*, const char*) override {}
    void raw_text(const char*) override {}
    // False for each mode, including 0x2, which the writer accepts. Code that depends on a mode
    // being taken needs an override here.
    bool set_mode(unsigned) override { return false; }
    void version(int) override {}
    void reserved_void_op2() override {}
    void progress(const char*, float) override {}
    void icon(const unsigned char*, int) override {}
    void blob(const char*, const unsigned char*, int) override {}
    void id(unsigned) override {}
    void flags(unsigned) override {}
    bool reserved_bool_op2() override { return false; }
    // False even though nothing has gone wrong, so a caller that checks the result takes its other
    // branch.
    bool render() override { return false; }
    void print(const char*) override {}
    // Messages are dropped, so a test that expects an error has to override this to see it.
    void error(const char*) override {}
};

} // namespace nimbrel_test
