// What the live connection needs from the live library loader, the installation and the clock.
#pragma once

#include "importers/sceneapi/livelink/port_status.h"
#include "platform/result.h"

#include <memory>
#include <optional>
#include <string>

namespace qor {

class qorScene_api;
class qorQuery_api;

/// A renderer that the connection started, watched while it waits for the renderer to come up.
class StartedRenderer {
public:
    virtual ~StartedRenderer() = default;
    /// Its exit code once it has ended; nullopt while it runs or when it cannot be watched.
    virtual std::optional<int> exit_code() = 0;
};

using LaunchResult = platform::Result<std::unique_ptr<StartedRenderer>>;

/// The product uses `installed_live_link()`; tests stand in fakes to drive every choice.
class LiveLinkServices {
public:
    virtual ~LiveLinkServices() = default;
    /// Null when the live library cannot be loaded or gives none; `load_failure` then says why.
    virtual qorScene_api* scene_api(int min_major, int max_major) = 0;
    virtual qorQuery_api* query_api(int min_major, int max_major) = 0;
    /// Why the last load gave no live library, naming the file or registry value concerned;
    /// empty when it loaded or nothing says why.
    virtual std::string load_failure() { return {}; }
    /// Unloads the live library; harmless when nothing is loaded.
    virtual void release_live() = 0;
    /// Starts the renderer of the selected installation, watched; fails with the system's reason
    /// and the executable concerned when no process was created.
    virtual LaunchResult launch(int min_major, int max_major) = 0;
    /// The configured live-link port range: a `port_status` and the ports written into `first`
    /// and `last`, which are left alone when unread.
    virtual int live_link_ports(int& first, int& last, int min_major, int max_major) = 0;
    virtual void pause(int milliseconds) = 0;
};

/// The process-wide live library loader, the registry's installation and a real sleep.
LiveLinkServices& installed_live_link();

} // namespace qor
