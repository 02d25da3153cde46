// A scene API that hands every call to another one, for stand-ins that change a few operations.
#pragma once

#include "sceneapi/qorScene_api.h"

namespace livestub {

/// Forwards to the target given last; it must be set before the first call.
class ForwardingSceneApi : public qor::qorScene_api {
public:
    // A subclass overrides just the operations it changes. As target_ is private, it reaches the
    // target by calling the version here, for example ForwardingSceneApi::connect().
    bool connect(const char* host, unsigned port, int mode) override {
        return target_->connect(host, port, mode);
    }
    // Disconnecting leaves target_ set, so later calls still go to the same target.
    bool disconnect() override { return target_->disconnect(); }
    void id(unsigned id) override { target_->id(id); }
    // Reserved operations are passed on too, so that the target sees the complete call sequence.
    void reserved_void_op() override { target_->reserved_void_op(); }
    bool reserved_bool_op() override { return target_->reserved_bool_op(); }
    // The target's answer goes back unchanged, and no nesting is tracked here. A subclass that
    // swallows a begin call must swallow the matching end call as well, or the target sees an end
    // without its begin.
    bool begin_group(const char* name, bool instance) override {
        return target_->begin_group(name, instance);
    }
    void end_group() override { target_->end_group(); }
    bool begin_object(const char* name, bool instance) override {
        return target_->begin_object(name, instance);
    }
    void end_object() override { target_->end_object(); }
    bool begin_geometry(const char* kind) override { return target_->begin_geometry(kind); }
    void end_geometry() override { target_->end_geometry(); }
    bool begin_animation(const char* name, const char* kind) override {
        return target_->begin_animation(name, kind);
    }
    void end_animation() override { target_->end_animation(); }
    bool begin_load(const char* module) override { return target_->begin_load(module); }
    void end_load() override { target_->end_load(); }
    bool begin_options() override { return target_->begin_options(); }
    void end_options() override { target_->end_options(); }
    bool begin_camera(const char* name) override { return target_->begin_camera(name); }
    void end_camera() override { target_->end_camera(); }
    bool begin_image() override { return target_->begin_image(); }
    void end_image() override { target_->end_image(); }
    bool begin_output(const char* a, const char* b, const char* c) override {
        return target_->begin_output(a, b, c);
    }
    void end_output() override { target_->end_output(); }
    bool begin_light(const char* name) override { return target_->begin_light(name); }
    void end_light() override { target_->end_light(); }
    bool begin_accel(const char* name) override { return target_->begin_accel(name); }
    void end_accel() override { target_->end_accel(); }
    // The matrix is a bare pointer without a length, and it is neither read nor copied here. A
    // subclass that substitutes its own matrix must keep it alive for the duration of the call.
    void transform(const double* m) override { target_->transform(m); }
    void set_transform(const double* m) override { target_->set_transform(m); }
    void scale(const double& x, const double& y, const double& z) override {
        target_->scale(x, y, z);
    }
    void rotate(const double& x, const double& y, const double& z) override {
        target_->rotate(x, y, z);
    }
    void translate(const double& x, const double& y, const double& z) override {
        target_->translate(x, y, z);
    }
    bool begin_matrix(const char* name) override { return target_->begin_matrix(name); }
    void end_matrix() override { target_->end_matrix(); }
    bool begin_material(const char* name, bool instance) override {
        return target_->begin_material(name, instance);
    }
    bool use_material(const char* name) override { return target_->use_material(name); }
    void end_material() override { target_->end_material(); }
    void assign_shader(int role, qor::shader_text text) override {
        target_->assign_shader(role, text);
    }
    // Shader ids pass through untranslated. A subclass that renumbers them must do so alike here,
    // in begin_shader_id() and in link_shader_id(), or links would name other shaders than the
    // ones begun.
    void assign_shader_id(int role, int shader_id) override {
        target_->assign_shader_id(role, shader_id);
    }
    bool begin_shader(const char* name, const char* type) override {
        return target_->begin_shader(name, type);
    }
    bool begin_shader_id(const char* type, int shader_id) override {
        return target_->begin_shader_id(type, shader_id);
    }
    void end_shader() override { target_->end_shader(); }
    // No shader state is kept here: the answer is the target's, so a push or pop held back by a
    // subclass also affects what this returns.
    qor::shader_text current_shader() override { return target_->current_shader(); }
    void push_shader() override { target_->push_shader(); }
    void pop_shader() override { target_->pop_shader(); }
    // The value is untyped and is not looked at here. A subclass that replaces it must pass a type
    // that matches the new data; the same holds for array_element().
    bool attribute(const char* name, int type, const void* value) override {
        return target_->attribute(name, type, value);
    }
    bool link_shader_id(const char* name, int shader_id) override {
        return target_->link_shader_id(name, shader_id);
    }
    bool link_shader(const char* name, qor::shader_text text) override {
        return target_->link_shader(name, text);
    }
    bool begin_array(const char* name) override { return target_->begin_array(name); }
    void end_array() override { target_->end_array(); }
    void array_element(int type, const void* value) override {
        target_->array_element(type, value);
    }
    // Queries are answered by the target alone, so the caller sees its values and not any of this
    // class.
    int int_query_a() override { return target_->int_query_a(); }
    int int_query_b() override { return target_->int_query_b(); }
    int reserved_int_op() override { return target_->reserved_int_op(); }
    void user_attribute(const char* key, const char* value) override {
        target_->user_attribute(key, value);
    }
    void raw_text(const char* text) override { target_->raw_text(text); }
    bool set_mode(unsigned mode) override { return target_->set_mode(mode); }
    void version(int version) override { target_->version(version); }
    void reserved_void_op2() override { target_->reserved_void_op2(); }
    void progress(const char* text, float fraction) override { target_->progress(text, fraction); }
    // The length travels with the pointer and is not checked, so the bytes may contain zeros. A
    // subclass that changes the bytes must adjust the length too, here and in blob().
    void icon(const unsigned char* bytes, int length) override { target_->icon(bytes, length); }
    void blob(const char* name, const unsigned char* bytes, int length) override {
        target_->blob(name, bytes, length);
    }
    void flags(unsigned flags) override { target_->flags(flags); }
    bool reserved_bool_op2() override { return target_->reserved_bool_op2(); }
    // Nothing needs flushing first, because each earlier call was handed on at once. The result is
    // the target's own.
    bool render() override { return target_->render(); }
    void print(const char* message) override { target_->print(message); }
    void error(const char* message) override { target_->error(message); }

protected:
    // Can be called again to switch targets: later calls go to the new one, and earlier calls are
    // not replayed, so switching inside an open block splits it between two targets.
    void forward_to(qor::qorScene_api* target) { target_ = target; }

private:
    // Not owned: nothing here deletes it, so the target must outlive the last forwarded call. The
    // forwarding methods use it without a null check.
    qor::qorScene_api* target_ = nullptr;
};

} // namespace livestub
