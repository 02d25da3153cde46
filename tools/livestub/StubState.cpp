// The files of the stand-in renderer's state folder: announcements, answers, transfers, models.
#include "StubState.h"

#include "importers/sceneapi/livelink/InstallRegistry.h"
#include "importers/sceneapi/livelink/renderer_versions.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "platform/unicode.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace livestub {

namespace {

// Builds and reads the files through which separate processes learn about running renderers and
// their transfers. No state is held in memory: each call takes a folder, derives names from a
// process id or transfer number and looks at the disk afresh. An announcement and a folder share
// one prefix and process id, so listing renderers filters on the suffix while finding the latest
// transfer looks at folders. Replacement files go through a temporary name and a rename, and the
// calls that wait on a renderer poll in 20 ms steps.
constexpr char announcement_prefix[] = "renderer-";
constexpr char announcement_suffix[] = ".xml";
// Probes run one after another in running_renderers, so each unresponsive renderer can add up to
// this long to a listing.
constexpr int probe_timeout_ms = 1000;
constexpr int fault_retry_ms = 5000;

std::string to_text(const tinyxml2::XMLDocument& document) {
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return printer.CStr();
}

std::optional<RendererInfo> parse_announcement(const std::string& text) {
    tinyxml2::XMLDocument document;
    // A document holding only a declaration or a comment parses successfully but has no root,
    // hence the second test.
    if (document.Parse(text.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) {
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const auto* major = root->FirstChildElement("version_major");
    const auto* process = root->FirstChildElement("process_id");
    const auto* port = root->FirstChildElement("livelink_port");
    RendererInfo info;
    // The null tests come first because the queries dereference these pointers. One missing or
    // non-numeric value rejects the whole announcement, so no half-filled RendererInfo gets out.
    if (!major || !process || !port ||
        major->QueryIntText(&info.major_version) != tinyxml2::XML_SUCCESS ||
        process->QueryInt64Text(&info.process_id) != tinyxml2::XML_SUCCESS ||
        port->QueryIntText(&info.livelink_port) != tinyxml2::XML_SUCCESS) {
        return std::nullopt;
    }
    return info;
}

/// A renderer that died without cleaning up leaves its announcement; its port no longer answers.
bool answers(const RendererInfo& renderer) {
    return bool(
        platform::Socket::connect("127.0.0.1", unsigned(renderer.livelink_port), probe_timeout_ms));
}

/// Absolute in this system's own form, as a real installation registers it: the build's paths
/// start with "/", which Windows resolves against the current drive.
std::string escaped_for_registry(const fs::path& path) {
    std::string text;
    // The generic form turns Windows separators into forward slashes, and UTF-8 keeps non-ASCII
    // names intact. A name such as a"b comes out as a\"b.
    for (char8_t c : fs::absolute(path).generic_u8string()) {
        if (c == u8'\\' || c == u8'"') {
            text += '\\';
        }
        text += char(c);
    }
    return text;
}

void replace_all(std::string& text, std::string_view from, const std::string& to) {
    // The search resumes behind the inserted text, so a value that itself contains the marker is
    // not expanded again and the loop ends. `from` must not be empty.
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

fs::path state_folder() {
    if (const char* variable = std::getenv("NIMBREL_LIVESTUB_STATE"); variable && *variable) {
        return fs::path(variable);
    }
    std::wstring resources = qor::install_registry().resource_folder(
        qor::renderer_versions::any_installation.min, qor::renderer_versions::any_installation.max);
    // Appending to an empty path would give a relative "livestub" in the current directory, so
    // callers get an empty path to test for instead.
    if (resources.empty()) {
        return {};
    }
    // Going through u8string makes the path read the bytes as UTF-8; a plain string would be read
    // in the Windows code page.
    std::string utf8 = platform::utf16_to_utf8(resources);
    return fs::path(std::u8string(utf8.begin(), utf8.end())) / "livestub";
}

fs::path announcement_path(const fs::path& state, int64_t process_id) {
    // Process 4242 gets "renderer-4242.xml", next to its folder "renderer-4242".
    return state / (announcement_prefix + std::to_string(process_id) + announcement_suffix);
}

fs::path renderer_folder(const fs::path& state, int64_t process_id) {
    return state / (announcement_prefix + std::to_string(process_id));
}

fs::path scene_info_path(const fs::path& renderer) {
    return renderer / "scene.xml";
}

fs::path transfer_stream_path(const fs::path& renderer, int transfer) {
    return renderer / ("transfer-" + std::to_string(transfer) + ".nbs");
}

fs::path transfer_summary_path(const fs::path& renderer, int transfer) {
    return renderer / ("transfer-" + std::to_string(transfer) + ".txt");
}

fs::path held_model_path(const fs::path& renderer, int transfer) {
    return renderer / ("held-" + std::to_string(transfer) + ".txt");
}

fs::path renderer_executable() {
    return fs::path(LIVESTUB_RENDERER);
}

fs::path exit_marker_path(const fs::path& renderer) {
    return renderer / "exited";
}

fs::path fault_path(const fs::path& renderer) {
    return renderer / "fault";
}

bool set_fault(const fs::path& state, int64_t process_id, std::string_view fault) {
    const fs::path path = fault_path(renderer_folder(state, process_id));
    // Windows refuses to replace or remove a file while the renderer reads it, as it does at
    // every connection, liveness probes included: that passes.
    for (int waited = 0;; waited += 20) {
        std::error_code error;
        // Removal is judged by the error code, not the return value, so clearing a fault that was
        // not set succeeds.
        if (fault.empty() ? (fs::remove(path, error), !error)
                          : write_file_atomically(path, fault)) {
            return true;
        }
        // Only the sleeps are counted: 250 of them make 5000 ms, with a last attempt after the
        // final one.
        if (waited >= fault_retry_ms) {
            return false;
        }
        platform::sleep_ms(20);
    }
}

std::string instance_xml(const RendererInfo& renderer) {
    tinyxml2::XMLDocument document;
    // The document owns the elements it creates, so nothing is deleted here. No XML declaration is
    // added, which lets instance_list join several of these fragments under one root.
    auto* instance = document.NewElement("instance");
    document.InsertEndChild(instance);
    instance->InsertNewChildElement("version_major")->SetText(renderer.major_version);
    instance->InsertNewChildElement("process_id")->SetText(renderer.process_id);
    instance->InsertNewChildElement("livelink_port")->SetText(renderer.livelink_port);
    return to_text(document);
}

std::string scene_info_xml(const std::vector<std::string>& model_sets) {
    tinyxml2::XMLDocument document;
    auto* root = document.NewElement("scene_info");
    document.InsertEndChild(root);
    auto* list = root->InsertNewChildElement("scene")->InsertNewChildElement("modelsets");
    for (const std::string& name : model_sets) {
        auto* model_set = list->InsertNewChildElement("modelset");
        model_set->SetAttribute("name", name.c_str());
        model_set->SetAttribute("modelset", "active");
    }
    return to_text(document);
}

std::vector<RendererInfo> running_renderers(const fs::path& state) {
    std::vector<RendererInfo> renderers;
    std::error_code error;
    // With the error code, a missing state folder gives an empty range rather than an exception.
    for (const auto& entry : fs::directory_iterator(state, error)) {
        std::string name = entry.path().filename().string();
        // The suffix test also passes over renderer folders and ".xml.partial" files still being
        // written.
        if (!name.starts_with(announcement_prefix) || !name.ends_with(announcement_suffix)) {
            continue;
        }
        std::optional<std::string> text = read_file(entry.path());
        std::optional<RendererInfo> renderer = text ? parse_announcement(*text) : std::nullopt;
        if (renderer && answers(*renderer)) {
            renderers.push_back(*renderer);
        }
    }
    // Directory iteration has no specified order.
    std::sort(renderers.begin(), renderers.end(), [](const RendererInfo& a, const RendererInfo& b) {
        return a.process_id < b.process_id;
    });
    return renderers;
}

fs::path build_registry_file() {
    return fs::path(LIVESTUB_BUILD_REGISTRY);
}

std::optional<ReceivedTransfer> latest_transfer(const fs::path& state) {
    std::optional<ReceivedTransfer> latest;
    fs::file_time_type latest_time;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(state, error)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_directory() || !name.starts_with(announcement_prefix)) {
            continue;
        }
        int count = transfer_count(entry.path());
        if (count == 0) {
            continue;
        }
        fs::path summary = transfer_summary_path(entry.path(), count);
        fs::file_time_type time = fs::last_write_time(summary, error);
        // `latest_time` counts only once `latest` is set. On equal times the folder met first
        // stays.
        if (error || (latest && time <= latest_time)) {
            continue;
        }
        std::optional<std::string> text = read_file(summary);
        if (!text) {
            continue;
        }
        // The number starts after the nine characters of the prefix: "renderer-4242" gives 4242.
        int64_t process_id =
            std::strtoll(name.c_str() + std::strlen(announcement_prefix), nullptr, 10);
        latest = ReceivedTransfer{process_id, count, std::move(*text)};
        latest_time = time;
    }
    return latest;
}

int transfer_count(const fs::path& renderer) {
    int count = 0;
    // Counting stops at the first gap: summaries 1, 2 and 4 give 2. A stream file without its
    // summary does not count.
    while (fs::exists(transfer_summary_path(renderer, count + 1))) {
        ++count;
    }
    return count;
}

bool stop_renderer(const fs::path& state, int64_t process_id, int timeout_ms) {
    std::error_code error;
    fs::remove(announcement_path(state, process_id), error);
    fs::path marker = exit_marker_path(renderer_folder(state, process_id));
    // The marker is checked before the time, so a timeout of 0 still gets one check. With 50, the
    // checks come after 0, 20, 40 and 60 ms of sleep.
    for (int waited = 0; !fs::exists(marker); waited += 20) {
        if (waited >= timeout_ms) {
            return false;
        }
        platform::sleep_ms(20);
    }
    return true;
}

long environment_number(const char* name, long fallback) {
    const char* text = std::getenv(name);
    // Text without leading digits gives 0, not the fallback; "250ms" gives 250.
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    // An empty file sets the fail state on `bytes` only and yields an empty string, distinct from
    // the nullopt of a file that cannot be opened.
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

bool write_file_atomically(const fs::path& path, std::string_view bytes) {
    fs::path partial = path;
    // Staying in the target's folder keeps the rename within one file system.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // A failed open or write shows up here too, before the target is touched. The scope then
        // closes the file, since Windows refuses to rename an open one.
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    fs::rename(partial, path, error);
    return !error;
}

std::string registry_text(const fs::path& resource_folder) {
    std::optional<std::string> text = read_file(LIVESTUB_REGISTRY_TEMPLATE);
    if (!text) {
        return {};
    }
    replace_all(*text, "@LIVESTUB_RENDERER@", escaped_for_registry(LIVESTUB_RENDERER));
    replace_all(*text, "@LIVESTUB_BIN_FOLDER@", escaped_for_registry(LIVESTUB_BIN_FOLDER));
    replace_all(*text, "@LIVESTUB_RESOURCE_FOLDER@", escaped_for_registry(resource_folder));
    return *text;
}

bool write_registry_file(const fs::path& path, const fs::path& resource_folder) {
    std::string text = registry_text(resource_folder);
    std::error_code error;
    fs::create_directories(resource_folder, error);
    // A folder that already exists is no error. Without a template nothing is written to `path`,
    // though the resource folder has been created by then.
    return !text.empty() && !error && write_file_atomically(path, text);
}

} // namespace livestub
