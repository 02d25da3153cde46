// A scene API that records one line per call with its arguments, so that tests can assert on the
// call stream without the file format.
#pragma once

#include "sceneapi/LightFactory.h"
#include "sceneapi/qorScene_api.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "support/CallLog.h"

#include <string>
#include <string_view>
#include <vector>

namespace nimbrel_test {

/// Lines read like `begin_group("g", true)` or `attribute("fov", 3, 45)`: texts quoted with C
/// escapes, null as `null`, numbers in their shortest exact form, array values as
/// `[x y z, x y z]`, anonymous shaders as `<shader N>` numbered from 1 in opening order.
/// Results are those of the scene-file writer: openings succeed, queries return 10, 10 and 0.
class RecordingSceneApi final : public qor::qorScene_api {
public:
    /// The lines recorded so far, each ended by a line feed.
    std::string text() const { return log_text(calls_); }
    const CallLog& calls() const { return calls_; }
    /// Forgets the lines, not the blocks still open.
    void clear() { calls_.clear(); }

    /// Empty while every closing has matched the innermost open block and none is left open;
    /// otherwise what went wrong first.
    std::string block_imbalance() const;

    void reserved_void_op() override;
    bool connect(const char* host, unsigned port, int mode) override;
    bool disconnect() override;
    bool reserved_bool_op() override;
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
    void assign_shader(int role, qor::shader_text text) override;
    void assign_shader_id(int role, int shader_id) override;
    bool begin_shader(const char* name, const char* type) override;
    bool begin_shader_id(const char* type, int shader_id) override;
    void end_shader() override;
    qor::shader_text current_shader() override;
    void push_shader() override;
    void pop_shader() override;
    bool attribute(const char* name, int type, const void* value) override;
    bool link_shader_id(const char* name, int shader_id) override;
    bool link_shader(const char* name, qor::shader_text text) override;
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

private:
    void record(const char* operation, const std::vector<std::string>& arguments = {});
    /// Follows the openings and closings, which the operation names tell apart.
    void track_blocks(std::string_view operation);

    CallLog calls_;
    std::vector<std::string> open_blocks_;
    std::string first_mismatch_;
    unsigned anonymous_shaders_ = 0;
    qor::shader_text current_shader_ = nullptr;
    std::vector<qor::shader_text> shader_stack_;
};

/// Hands out a recording scene API; writes no header.
class RecordingFactory final : public qor::LightFactory {
public:
    qor::qorScene_api* api() override { return &api_; }
    void write_header(qor::qorSceneapi_oo&) override {}
    void close() override {}

    RecordingSceneApi& recording() { return api_; }
    std::string recording_text() const { return api_.text(); }

private:
    RecordingSceneApi api_;
};

/// An object layer over a recording, with the layer's own banner and version already forgotten.
/// Fails the test that holds it when the recorded blocks do not close in order.
class RecordedScene {
public:
    RecordedScene() { factory_.recording().clear(); }
    ~RecordedScene();

    qor::qorSceneapi_oo& layer() { return layer_; }
    RecordingSceneApi& recording() { return factory_.recording(); }
    std::string text() const { return factory_.recording_text(); }

private:
    RecordingFactory factory_;
    qor::qorSceneapi_oo layer_{factory_};
};

} // namespace nimbrel_test
