// Calls through each interface shared with the renderer's live library, so that the compiler lays
// out and dumps their vtables.
#include "importers/sceneapi/livelink/qorLive.h"

void use_live_interfaces(qor::qorLive* live) {
    live->scene_api()->reserved_void_op();
    live->query_api()->instance_list();
    delete live;
}
