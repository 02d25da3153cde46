// The stand-in renderer: announces itself in the state folder, takes scene streams on its live-link
// port, and records each transfer and the model sets it holds.
#include "HeldModel.h"
#include "StreamSummary.h"
#include "StubState.h"

#include "importers/sceneapi/livelink/InstallRegistry.h"
#include "importers/sceneapi/livelink/renderer_versions.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/socket.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr int poll_ms = 100;
/// A sender that goes quiet this long mid-transfer counts as gone; converting a huge body may
/// take the add-in a while between two calls.
constexpr int receive_timeout_ms = 300000;
constexpr int default_major_version = 7;

/// How the renderer mishandles a connection, as its fault file says at the time it arrives.
struct Fault {
    enum Kind { none, drop_after_bytes, never_acknowledge, close_at_once, answer_garbage };
    Kind kind = none;
    long bytes = -1;
};

Fault read_fault(const livestub::fs::path& renderer) {
    std::optional<std::string> text = livestub::read_file(livestub::fault_path(renderer));
    if (!text) {
        return {};
    }
    std::string_view fault(*text);
    while (!fault.empty() && (fault.back() == '\n' || fault.back() == '\r')) {
        fault.remove_suffix(1);
    }
    constexpr std::string_view drop = "drop-after-bytes ";
    if (fault.starts_with(drop)) {
        return {Fault::drop_after_bytes,
                std::strtol(std::string(fault.substr(drop.size())).c_str(), nullptr, 10)};
    }
    if (fault == "never-acknowledge") {
        return {Fault::never_acknowledge};
    }
    if (fault == "close-at-once") {
        return {Fault::close_at_once};
    }
    if (fault == "answer-garbage") {
        return {Fault::answer_garbage};
    }
    std::fprintf(stderr, "livestub_renderer: unknown fault \"%s\"\n", text->c_str());
    return {};
}

/// The whole stream up to the sender's end; nullopt when the sender vanished or stalled first, or
/// when the connection was dropped after `drop_after_bytes`.
std::optional<std::string> receive_transfer(platform::Socket& connection, long die_after_bytes,
                                            long drop_after_bytes) {
    std::string bytes;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        long count = connection.receive(buffer.data(), buffer.size(), receive_timeout_ms);
        if (count == 0) {
            return bytes;
        }
        if (count < 0) {
            return std::nullopt;
        }
        bytes.append(buffer.data(), size_t(count));
        // Dies the way a crashing renderer would: no answer, no clean-up.
        if (die_after_bytes >= 0 && long(bytes.size()) >= die_after_bytes) {
            std::_Exit(3);
        }
        if (drop_after_bytes >= 0 && long(bytes.size()) >= drop_after_bytes) {
            return std::nullopt;
        }
    }
}

class Renderer {
public:
    Renderer(livestub::fs::path state, platform::Socket listener, int major_version,
             livestub::MergeRule merge_rule, bool keeps_nothing)
        : state_(std::move(state)), listener_(std::move(listener)), held_(merge_rule),
          keeps_nothing_(keeps_nothing) {
        info_.major_version = major_version;
        info_.process_id = platform::current_process_id();
        info_.livelink_port = int(listener_.local_port());
        folder_ = livestub::renderer_folder(state_, info_.process_id);
    }

    bool announce() {
        std::error_code error;
        livestub::fs::create_directories(folder_, error);
        return !error &&
               livestub::write_file_atomically(livestub::scene_info_path(folder_),
                                               livestub::scene_info_xml(model_sets_)) &&
               livestub::write_file_atomically(
                   livestub::announcement_path(state_, info_.process_id),
                   livestub::instance_xml(info_));
    }

    void serve(long idle_limit_ms, long die_after_bytes) {
        // A transfer left unanswered keeps its connection open, so the sender waits in vain.
        platform::Socket unanswered;
        long idle_ms = 0;
        while (idle_ms < idle_limit_ms &&
               livestub::fs::exists(livestub::announcement_path(state_, info_.process_id))) {
            platform::Socket connection = listener_.accept(poll_ms);
            if (!connection) {
                idle_ms += poll_ms;
                continue;
            }
            idle_ms = 0;
            const Fault fault = read_fault(folder_);
            if (fault.kind == Fault::close_at_once) {
                continue;
            }
            std::optional<std::string> stream =
                receive_transfer(connection, die_after_bytes,
                                 fault.kind == Fault::drop_after_bytes ? fault.bytes : -1);
            // Empty connections are the query API checking that we still run.
            if (!stream || stream->empty()) {
                continue;
            }
            record(*stream);
            if (fault.kind == Fault::never_acknowledge) {
                unanswered = std::move(connection);
                continue;
            }
            const char answer =
                fault.kind == Fault::answer_garbage ? '?' : livestub::acknowledgement;
            connection.send_all(&answer, 1);
        }
    }

    void leave() {
        std::error_code error;
        livestub::fs::remove(livestub::announcement_path(state_, info_.process_id), error);
        livestub::write_file_atomically(livestub::exit_marker_path(folder_), "");
    }

private:
    void record(const std::string& stream) {
        int transfer = ++transfers_;
        livestub::TransferSummary summary = livestub::summarize_stream(stream);
        held_.apply(summary);
        livestub::write_file_atomically(livestub::held_model_path(folder_, transfer), held_.dump());
        if (keeps_nothing_) {
            held_.clear();
        } else {
            for (const std::string& name : summary.model_sets) {
                if (std::find(model_sets_.begin(), model_sets_.end(), name) == model_sets_.end()) {
                    model_sets_.push_back(name);
                }
            }
        }
        livestub::write_file_atomically(livestub::transfer_stream_path(folder_, transfer), stream);
        livestub::write_file_atomically(livestub::scene_info_path(folder_),
                                        livestub::scene_info_xml(model_sets_));
        // Last, since readers take the summary as the sign that the transfer is complete.
        livestub::write_file_atomically(livestub::transfer_summary_path(folder_, transfer),
                                        summary.text);
    }

    livestub::fs::path state_;
    livestub::fs::path folder_;
    platform::Socket listener_;
    livestub::RendererInfo info_;
    std::vector<std::string> model_sets_;
    livestub::HeldModel held_;
    /// Every transfer then reaches it as it would reach a renderer just started.
    bool keeps_nothing_;
    int transfers_ = 0;
};

} // namespace

int main() {
    livestub::fs::path state = livestub::state_folder();
    if (state.empty()) {
        std::fprintf(stderr, "livestub_renderer: no state folder: set NIMBREL_LIVESTUB_STATE or "
                             "register a resource folder\n");
        return 1;
    }
    platform::Socket listener = platform::Socket::listen_loopback(0);
    if (!listener) {
        std::fprintf(stderr, "livestub_renderer: cannot listen on a loopback port\n");
        return 1;
    }
    int major_version = default_major_version;
    qor::install_registry().bin_folder(major_version, qor::renderer_versions::any_installation.min,
                                       qor::renderer_versions::any_installation.max);

    Renderer renderer(state, std::move(listener), major_version,
                      livestub::merge_rule_from_environment(),
                      livestub::environment_number("NIMBREL_LIVESTUB_KEEPS_NOTHING", 0) != 0);
    if (!renderer.announce()) {
        std::fprintf(stderr, "livestub_renderer: cannot write to %s\n", state.string().c_str());
        return 1;
    }
    renderer.serve(livestub::environment_number("NIMBREL_LIVESTUB_IDLE_SECONDS", 600) * 1000,
                   livestub::environment_number("NIMBREL_LIVESTUB_DIE_AFTER_BYTES", -1));
    renderer.leave();
    return 0;
}
