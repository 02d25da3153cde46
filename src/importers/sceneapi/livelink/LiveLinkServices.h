// What the live connection needs from the live library loader, the installation and the clock.
#pragma once

#include "importers/sceneapi/livelink/port_status.h"

namespace qor {

class qorScene_api;
class qorQuery_api;

/// The product uses `installed_live_link()`; tests stand in fakes to drive every choice.
class LiveLinkServices {
public:
    virtual ~LiveLinkServices() = default;
    /// Null when the live library cannot be loaded or gives none.
    virtual qorScene_api* scene_api(int min_major, int max_major) = 0;
    virtual qorQuery_api* query_api(int min_major, int max_major) = 0;
    /// Unloads the live library; harmless when nothing is loaded.
    virtual void release_live() = 0;
    /// Starts the renderer of the selected installation; true when its process was created.
    virtual bool launch(int min_major, int max_major) = 0;
    /// The configured live-link port range: a `port_status` and the ports written into `first`
    /// and `last`, which are left alone when unread.
    virtual int live_link_ports(int& first, int& last, int min_major, int max_major) = 0;
    virtual void pause(int milliseconds) = 0;
};

/// The process-wide live library loader, the registry's installation and a real sleep.
LiveLinkServices& installed_live_link();

} // namespace qor
