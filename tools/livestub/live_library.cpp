// The stand-in live library: its scene API streams scene-file text to a stand-in renderer, its
// query API reads the renderers' state folder.
#include "StubState.h"

#include "importers/sceneapi/livelink/qorLive.h"
#include "platform/socket.h"
#include "sceneapi/qorScene_api_file.h"

#include <memory>
#include <optional>

namespace {

/// Long enough for a renderer that is busy, short enough that a stalled one cannot hold the host.
constexpr int kSendTimeoutMs = 10000;
constexpr int kAcknowledgementTimeoutMs = 60000;

/// Forwards every call to a scene-file writer on the connection; without a connection the writer
/// has no stream and writes nothing.
class StreamingScene final : public qor::qorScene_api {
public:
    bool connect(const char* host, unsigned port, int) override {
        disconnect();
        socket_ = platform::Socket::connect(host ? host : "", port, kSendTimeoutMs);
        if (!socket_)
            return false;
        stream_ = std::make_unique<platform::SocketWriteStream>(socket_);
        replace_writer(stream_->file());
        // The scene identifier was given before there was a renderer to tell.
        if (scene_id_)
            writer_->id(*scene_id_);
        return true;
    }

    /// Returns once the renderer has taken in the whole transfer, so that what it received can be
    /// read at once.
    bool disconnect() override {
        if (!stream_)
            return false;
        replace_writer(nullptr);
        bool sent = stream_->close();
        stream_.reset();
        socket_.shutdown_send();
        // A renderer that did not take the whole stream has nothing to acknowledge.
        char answer = 0;
        bool acknowledged = sent && socket_.receive(&answer, 1, kAcknowledgementTimeoutMs) == 1;
        socket_ = platform::Socket();
        return sent && acknowledged;
    }

    void id(unsigned id) override {
        scene_id_ = id;
        writer_->id(id);
    }

    void reserved_void_op() override { writer_->reserved_void_op(); }
    bool reserved_bool_op() override { return writer_->reserved_bool_op(); }
    bool begin_group(const char* name, bool instance) override {
        return writer_->begin_group(name, instance);
    }
    void end_group() override { writer_->end_group(); }
    bool begin_object(const char* name, bool instance) override {
        return writer_->begin_object(name, instance);
    }
    void end_object() override { writer_->end_object(); }
    bool begin_geometry(const char* kind) override { return writer_->begin_geometry(kind); }
    void end_geometry() override { writer_->end_geometry(); }
    bool begin_animation(const char* name, const char* kind) override {
        return writer_->begin_animation(name, kind);
    }
    void end_animation() override { writer_->end_animation(); }
    bool begin_load(const char* module) override { return writer_->begin_load(module); }
    void end_load() override { writer_->end_load(); }
    bool begin_options() override { return writer_->begin_options(); }
    void end_options() override { writer_->end_options(); }
    bool begin_camera(const char* name) override { return writer_->begin_camera(name); }
    void end_camera() override { writer_->end_camera(); }
    bool begin_image() override { return writer_->begin_image(); }
    void end_image() override { writer_->end_image(); }
    bool begin_output(const char* a, const char* b, const char* c) override {
        return writer_->begin_output(a, b, c);
    }
    void end_output() override { writer_->end_output(); }
    bool begin_light(const char* name) override { return writer_->begin_light(name); }
    void end_light() override { writer_->end_light(); }
    bool begin_accel(const char* name) override { return writer_->begin_accel(name); }
    void end_accel() override { writer_->end_accel(); }
    void transform(const double* m) override { writer_->transform(m); }
    void set_transform(const double* m) override { writer_->set_transform(m); }
    void scale(const double& x, const double& y, const double& z) override {
        writer_->scale(x, y, z);
    }
    void rotate(const double& x, const double& y, const double& z) override {
        writer_->rotate(x, y, z);
    }
    void translate(const double& x, const double& y, const double& z) override {
        writer_->translate(x, y, z);
    }
    bool begin_matrix(const char* name) override { return writer_->begin_matrix(name); }
    void end_matrix() override { writer_->end_matrix(); }
    bool begin_material(const char* name, bool instance) override {
        return writer_->begin_material(name, instance);
    }
    bool use_material(const char* name) override { return writer_->use_material(name); }
    void end_material() override { writer_->end_material(); }
    void assign_shader(int role, qor::shader_text text) override {
        writer_->assign_shader(role, text);
    }
    void assign_shader_id(int role, int shader_id) override {
        writer_->assign_shader_id(role, shader_id);
    }
    bool begin_shader(const char* name, const char* type) override {
        return writer_->begin_shader(name, type);
    }
    bool begin_shader_id(const char* type, int shader_id) override {
        return writer_->begin_shader_id(type, shader_id);
    }
    void end_shader() override { writer_->end_shader(); }
    qor::shader_text current_shader() override { return writer_->current_shader(); }
    void push_shader() override { writer_->push_shader(); }
    void pop_shader() override { writer_->pop_shader(); }
    bool attribute(const char* name, int type, const void* value) override {
        return writer_->attribute(name, type, value);
    }
    bool link_shader_id(const char* name, int shader_id) override {
        return writer_->link_shader_id(name, shader_id);
    }
    bool link_shader(const char* name, qor::shader_text text) override {
        return writer_->link_shader(name, text);
    }
    bool begin_array(const char* name) override { return writer_->begin_array(name); }
    void end_array() override { writer_->end_array(); }
    void array_element(int type, const void* value) override {
        writer_->array_element(type, value);
    }
    int int_query_a() override { return writer_->int_query_a(); }
    int int_query_b() override { return writer_->int_query_b(); }
    int reserved_int_op() override { return writer_->reserved_int_op(); }
    void user_attribute(const char* key, const char* value) override {
        writer_->user_attribute(key, value);
    }
    void raw_text(const char* text) override { writer_->raw_text(text); }
    bool set_mode(unsigned mode) override { return writer_->set_mode(mode); }
    void version(int version) override { writer_->version(version); }
    void reserved_void_op2() override { writer_->reserved_void_op2(); }
    void progress(const char* text, float fraction) override { writer_->progress(text, fraction); }
    void icon(const unsigned char* bytes, int length) override { writer_->icon(bytes, length); }
    void blob(const char* name, const unsigned char* bytes, int length) override {
        writer_->blob(name, bytes, length);
    }
    void flags(unsigned flags) override { writer_->flags(flags); }
    bool reserved_bool_op2() override { return writer_->reserved_bool_op2(); }
    bool render() override { return writer_->render(); }
    void print(const char* message) override { writer_->print(message); }
    void error(const char* message) override { writer_->error(message); }

private:
    /// Each writer holds the numeric locale for its lifetime, so the old one goes first.
    void replace_writer(std::FILE* stream) {
        writer_.reset();
        writer_ = std::make_unique<qor::qorScene_api_file>(stream, true);
    }

    platform::Socket socket_;
    std::unique_ptr<platform::SocketWriteStream> stream_;
    std::unique_ptr<qor::qorScene_api_file> writer_ =
        std::make_unique<qor::qorScene_api_file>(nullptr, true);
    std::optional<unsigned> scene_id_;
};

/// Answers from the state folder that the running renderers keep up to date.
class StateQuery final : public qor::qorQuery_api {
public:
    const char* instance_list() override {
        std::vector<livestub::RendererInfo> renderers =
            livestub::running_renderers(livestub::state_folder());
        if (renderers.empty())
            return nullptr;
        answer_ = "<instances>\n";
        for (const livestub::RendererInfo& renderer : renderers)
            answer_ += livestub::instance_xml(renderer);
        answer_ += "</instances>\n";
        return answer_.c_str();
    }

    bool attach_process(int64_t process_id) override {
        livestub::fs::path state = livestub::state_folder();
        if (state.empty() || !livestub::fs::exists(livestub::announcement_path(state, process_id)))
            return false;
        attached_ = livestub::renderer_folder(state, process_id);
        return true;
    }

    void detach_process() override { attached_.clear(); }

    const char* scene_info() override {
        if (attached_.empty())
            return nullptr;
        std::optional<std::string> scene =
            livestub::read_file(livestub::scene_info_path(attached_));
        if (!scene)
            return nullptr;
        answer_ = std::move(*scene);
        return answer_.c_str();
    }

    void reserved_op3() override {}
    void reserved_op5() override {}
    void reserved_op6() override {}

private:
    livestub::fs::path attached_;
    std::string answer_;
};

class StubLive final : public qor::qorLive {
public:
    ~StubLive() override { scene_.disconnect(); }
    qor::qorScene_api* scene_api() override { return &scene_; }
    qor::qorQuery_api* query_api() override { return &query_; }

private:
    StreamingScene scene_;
    StateQuery query_;
};

} // namespace

extern "C" qor::qorLive* nimbrel_live_initialize() {
    return new StubLive;
}
