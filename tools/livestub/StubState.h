// The stand-in renderer's state folder: who runs, what each holds and what each received.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace livestub {

namespace fs = std::filesystem;

/// The byte a renderer answers once it has taken in a whole transfer.
inline constexpr char acknowledgement = 'k';

/// One running renderer as its announcement tells.
struct RendererInfo {
    int major_version = 0;
    int64_t process_id = 0;
    int livelink_port = 0;
};

/// $NIMBREL_LIVESTUB_STATE when set, else "livestub" in the resource folder of the installation
/// selected for versions 5 to 20; empty when there is neither.
fs::path state_folder();

/// Present while the renderer runs; removing it asks the renderer to exit.
fs::path announcement_path(const fs::path& state, int64_t process_id);
/// What the renderer keeps and received; stays after it exits.
fs::path renderer_folder(const fs::path& state, int64_t process_id);
fs::path scene_info_path(const fs::path& renderer);
/// Transfers count from 1.
fs::path transfer_stream_path(const fs::path& renderer, int transfer);
fs::path transfer_summary_path(const fs::path& renderer, int transfer);
/// What the renderer held right after transfer N (HeldModel::dump).
fs::path held_model_path(const fs::path& renderer, int transfer);
fs::path exit_marker_path(const fs::path& renderer);
/// The fault the renderer plays on each connection from now on (README); absent: none.
fs::path fault_path(const fs::path& renderer);
/// Writes that renderer's fault file; an empty fault removes it.
bool set_fault(const fs::path& state, int64_t process_id, std::string_view fault);

/// The element that the instance list holds for this renderer.
std::string instance_xml(const RendererInfo& renderer);
/// Model sets as the scene answer lists them, in the given order.
std::string scene_info_xml(const std::vector<std::string>& model_sets);

/// The stand-in renderer's executable, for tests that start one themselves.
fs::path renderer_executable();

/// The registry export that the build writes for the stand-in, with a resource folder in the
/// build tree.
fs::path build_registry_file();

/// Every announced renderer whose live-link port still answers, in process id order.
std::vector<RendererInfo> running_renderers(const fs::path& state);
/// Completed transfers of that renderer so far.
int transfer_count(const fs::path& renderer);
struct ReceivedTransfer {
    int64_t process_id = 0;
    int transfer = 0;
    std::string summary;
};
/// The transfer recorded last by any renderer that ran on this state folder.
std::optional<ReceivedTransfer> latest_transfer(const fs::path& state);
/// Removes the announcement and waits up to `timeout_ms` for the renderer to confirm its exit.
bool stop_renderer(const fs::path& state, int64_t process_id, int timeout_ms);

std::optional<std::string> read_file(const fs::path& path);
/// The decimal number in the environment variable; `fallback` when it is unset or empty.
long environment_number(const char* name, long fallback);
/// Readers never see a half-written file.
bool write_file_atomically(const fs::path& path, std::string_view bytes);

/// A registry export naming the built stub library and renderer as version 7 in the current user's
/// hive, with `resource_folder` as its "ResourceFolder"; empty when the template is missing.
std::string registry_text(const fs::path& resource_folder);
/// The same written to `path`, with `resource_folder` created when missing.
bool write_registry_file(const fs::path& path, const fs::path& resource_folder);

} // namespace livestub
