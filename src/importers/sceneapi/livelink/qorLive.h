// The live library's root object, handed out by its one export.
#pragma once

#include "importers/sceneapi/livelink/qorQuery_api.h"
#include "sceneapi/qorScene_api.h"

namespace qor {

/// The virtual slot order below is a binary interface shared with the live library: never reorder.
/// The renderer's live library is built with Microsoft's compiler, so its layout is Microsoft's:
/// the destructor in slot 0, scene_api in 1, query_api in 2 (under the Itanium ABI of our GCC and
/// mingw-w64 builds the destructor fills slots 0 and 1). The objects it returns stay valid until
/// the root is deleted, and belong to the library.
class qorLive {
public:
    /// Deleting the root releases everything the library made; done before the library is freed.
    virtual ~qorLive() {}
    virtual qorScene_api* scene_api() = 0;
    virtual qorQuery_api* query_api() = 0;
};

/// The live library's export: no arguments, a new root object or null. Called once per load.
inline constexpr char live_initialize_export[] = "nimbrel_live_initialize";
using LiveInitialize = qorLive* (*)();

} // namespace qor
