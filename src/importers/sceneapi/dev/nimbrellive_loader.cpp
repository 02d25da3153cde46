// The live library's loader: candidates tried in order, one load per connection, the release.
#include "importers/sceneapi/dev/nimbrellive_loader.h"

#include "importers/sceneapi/livelink/InstallRegistry.h"
#include "importers/sceneapi/livelink/renderer_versions.h"
#include "log/Log.h"
#include "platform/paths.h"
#include "platform/unicode.h"

namespace qor {

using logging::LogLevel;

LiveLoader* nimbrel_live_loader = nullptr;

namespace {

std::string last_load_failure;

/// Logs why the load failed and keeps it for the user's message.
bool load_failed(const std::string& why) {
    SCENEAPI_LOG(LogLevel::Warning) << why;
    last_load_failure = why;
    return false;
}

} // namespace

std::wstring log_folder() {
    return install_registry().resource_folder(renderer_versions::any_installation.min,
                                              renderer_versions::any_installation.max);
}

namespace {

// Handed over when the program starts, so that the add-in's own notes reach the file the loader
// writes to even before the loader runs.
[[maybe_unused]] const bool log_folder_handed =
    (logging::Output2FILE::find_folder_with(&log_folder), true);

} // namespace

LiveLoader::~LiveLoader() {
    // The root object's code lives in the module, so it goes first.
    delete live;
}

std::vector<std::wstring> live_library_candidates(const std::wstring& bin_folder, int major_version,
                                                  const std::wstring& fallback_folder) {
    std::wstring base = major_version >= renderer_versions::versioned_library_name_from
                            ? L"qornimbrellive6_"
                            : L"qornimbrellive";
    std::vector<std::wstring> candidates;
    for (const std::wstring* folder : {&bin_folder, &fallback_folder}) {
        if (folder->empty()) {
            continue;
        }
        std::wstring stem = platform::join_path(*folder, base);
        candidates.push_back(stem + L"32.so");
        candidates.push_back(stem + L"64.so");
    }
    return candidates;
}

bool LiveLoader::load(int min_version, int max_version) {
    int major_version = 0;
    std::wstring bin_folder =
        install_registry().bin_folder(major_version, min_version, max_version);
    if (bin_folder.empty()) {
        return load_failed(
            major_version == 0
                ? no_installation_text(min_version, max_version)
                : "no usable BinFolder in the registry for Nimbrel " +
                      std::to_string(major_version) +
                      ": missing, longer than 1023 characters or not an absolute path");
    }
    SCENEAPI_LOG(LogLevel::Debug4) << platform::utf16_to_utf8(bin_folder);

    // A library shipped beside the add-in is the only other place looked at: the current folder
    // is whatever the host runs in, and a library planted there must not be run.
    std::vector<std::string> reasons;
    std::string loaded_path;
    for (const std::wstring& path :
         live_library_candidates(bin_folder, major_version, platform::own_module_folder())) {
        platform::Result<platform::Library> loaded = platform::Library::load(path);
        if (loaded) {
            module = std::move(*loaded);
            loaded_path = platform::utf16_to_utf8(path);
            break;
        }
        reasons.push_back(loaded.reason());
    }
    SCENEAPI_LOG(LogLevel::Debug4) << "initialize shared handle: " << module.handle();
    if (!module) {
        SCENEAPI_LOG(LogLevel::Warning) << "NO shared handle";
        // Candidates that fail before one loads are expected (the other word size); when none
        // loads, each one's reason is what the user needs to see.
        std::string all;
        for (const std::string& reason : reasons) {
            SCENEAPI_LOG(LogLevel::Warning) << reason;
            all += (all.empty() ? "" : "\n") + reason;
        }
        last_load_failure = all;
        return false;
    }

    auto initialize = reinterpret_cast<LiveInitialize>(module.symbol(live_initialize_export));
    if (!initialize) {
        return load_failed(loaded_path + ": the library has no entry point " +
                           live_initialize_export);
    }
    live = initialize();
    SCENEAPI_LOG(LogLevel::Debug4) << "Nimbrel live: " << static_cast<const void*>(live);
    if (!live) {
        return load_failed(loaded_path + ": its entry point " + live_initialize_export +
                           " gave no live library");
    }
    last_load_failure.clear();
    return true;
}

namespace {

template <typename Api> Api* get_api(int min_version, int max_version, Api* (qorLive::*api)()) {
    if (!nimbrel_live_loader) {
        nimbrel_live_loader = new LiveLoader();
        if (!nimbrel_live_loader->load(min_version, max_version)) {
            qor_release_live();
            return nullptr;
        }
    }
    qorLive* live = nimbrel_live_loader->live;
    return live ? (live->*api)() : nullptr;
}

} // namespace

qorScene_api* qor_get_scene_api(int min_version, int max_version) {
    return get_api(min_version, max_version, &qorLive::scene_api);
}

qorQuery_api* qor_get_query_api(int min_version, int max_version) {
    SCENEAPI_LOG(LogLevel::Debug4) << "qor_get_query_api -> nimbrel_live_loader: "
                                   << static_cast<const void*>(nimbrel_live_loader);
    return get_api(min_version, max_version, &qorLive::query_api);
}

std::string qor_last_load_failure() {
    return last_load_failure;
}

void qor_release_live() {
    delete nimbrel_live_loader;
    nimbrel_live_loader = nullptr;
}

} // namespace qor
