// Loads the renderer's live library once per live connection and hands out its API objects.
#pragma once

#include "importers/sceneapi/livelink/qorLive.h"
#include "platform/library.h"

#include <string>
#include <vector>

namespace qor {

/// Owns the live library's root object and the library module; deletes the root before it frees
/// the module.
class LiveLoader {
public:
    LiveLoader() = default;
    LiveLoader(const LiveLoader&) = delete;
    LiveLoader& operator=(const LiveLoader&) = delete;
    ~LiveLoader();

    /// Loads the library of the installation selected for the range and initialises it; true when
    /// the root object exists afterwards. Called once, on a new loader.
    bool load(int min_version, int max_version);

    qorLive* live = nullptr;
    platform::Library module;
};

/// The process-wide loader; null when none exists.
extern LiveLoader* nimbrel_live_loader;

/// Where the log goes: the resource folder of the newest installation, whatever range is asked
/// for; empty when there is none. The loader hands it to the log when the program starts.
std::wstring log_folder();

/// Both getters load the library on first use and reuse it, whatever range later calls pass; null
/// when it cannot be loaded or its root gives no such object.
qorScene_api* qor_get_scene_api(int min_version, int max_version);
qorQuery_api* qor_get_query_api(int min_version, int max_version);

/// Deletes the root object, frees the library and the loader; harmless when nothing is loaded.
void qor_release_live();

/// Why the last load gave no live library, naming the library or registry value concerned; empty
/// after a load that gave one.
std::string qor_last_load_failure();

/// The library files tried in order: the word sizes 32 then 64, first in `bin_folder`, then in
/// `fallback_folder` unless it is empty.
std::vector<std::wstring> live_library_candidates(const std::wstring& bin_folder, int major_version,
                                                  const std::wstring& fallback_folder);

} // namespace qor
