// The stand-in live library: its scene API streams scene-file text to a stand-in renderer, its
// query API reads the renderers' state folder.
#include "ForwardingSceneApi.h"
#include "StubState.h"

#include "importers/sceneapi/livelink/qorLive.h"
#include "platform/socket.h"
#include "sceneapi/qorScene_api_file.h"

#include <memory>
#include <optional>

namespace {

/// Long enough for a renderer that is busy, short enough that a stalled one cannot hold the host.
constexpr int send_timeout_ms = 10000;
/// How long disconnect waits for the renderer's acknowledgement: a renderer records a transfer in
/// far less, one that never answers holds the host no longer. NIMBREL_LIVESTUB_ACKNOWLEDGE_MS
/// overrides it.
constexpr long acknowledgement_timeout_ms = 5000;

/// Forwards every call to a scene-file writer on the connection; without a connection the writer
/// has no stream and writes nothing.
class StreamingScene final : public livestub::ForwardingSceneApi {
public:
    StreamingScene() { forward_to(writer_.get()); }

    bool connect(const char* host, unsigned port, int) override {
        disconnect();
        socket_ = platform::Socket::connect(host ? host : "", port, send_timeout_ms);
        if (!socket_) {
            return false;
        }
        stream_ = std::make_unique<platform::SocketWriteStream>(socket_);
        replace_writer(stream_->file());
        // The scene identifier was given before there was a renderer to tell.
        if (scene_id_) {
            writer_->id(*scene_id_);
        }
        return true;
    }

    /// Returns once the renderer has taken in the whole transfer, so that what it received can be
    /// read at once; true only when it acknowledged that in time.
    bool disconnect() override {
        if (!stream_) {
            return false;
        }
        replace_writer(nullptr);
        bool sent = stream_->close();
        stream_.reset();
        socket_.shutdown_send();
        // A renderer that did not take the whole stream has nothing to acknowledge.
        char answer = 0;
        const int timeout_ms = int(livestub::environment_number("NIMBREL_LIVESTUB_ACKNOWLEDGE_MS",
                                                                acknowledgement_timeout_ms));
        bool acknowledged = sent && socket_.receive(&answer, 1, timeout_ms) == 1 &&
                            answer == livestub::acknowledgement;
        socket_ = platform::Socket();
        return sent && acknowledged;
    }

    void id(unsigned id) override {
        scene_id_ = id;
        writer_->id(id);
    }

private:
    /// Each writer holds the numeric locale for its lifetime, so the old one goes first.
    void replace_writer(std::FILE* stream) {
        writer_.reset();
        writer_ = std::make_unique<qor::qorScene_api_file>(stream, true);
        forward_to(writer_.get());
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
        if (renderers.empty()) {
            return nullptr;
        }
        answer_ = "<instances>\n";
        for (const livestub::RendererInfo& renderer : renderers) {
            answer_ += livestub::instance_xml(renderer);
        }
        answer_ += "</instances>\n";
        return answer_.c_str();
    }

    bool attach_process(int64_t process_id) override {
        livestub::fs::path state = livestub::state_folder();
        if (state.empty() ||
            !livestub::fs::exists(livestub::announcement_path(state, process_id))) {
            return false;
        }
        attached_ = livestub::renderer_folder(state, process_id);
        return true;
    }

    void detach_process() override { attached_.clear(); }

    const char* scene_info() override {
        if (attached_.empty()) {
            return nullptr;
        }
        std::optional<std::string> scene =
            livestub::read_file(livestub::scene_info_path(attached_));
        if (!scene) {
            return nullptr;
        }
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
