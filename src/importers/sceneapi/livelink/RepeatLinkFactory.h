// The factory whose scene API is a running renderer, found or started and connected on demand.
#pragma once

#include "importers/sceneapi/livelink/LiveLinkServices.h"
#include "importers/sceneapi/livelink/renderer_versions.h"
#include "platform/result.h"
#include "sceneapi/LightFactory.h"

#include <cstdint>
#include <string>

namespace qor {

class qorSceneapi_oo;

/// One factory per transfer: the first `api()` connects, `finish()`, `close()` or destruction
/// disconnects and unloads the live library. A failed connection leaves the library loaded for the
/// next attempt.
class RepeatLinkFactory final : public LightFactory {
public:
    static constexpr int default_query_attempts = 20;
    static constexpr int default_pause_ms = 1000;

    /// The product's waits over `services`.
    explicit RepeatLinkFactory(LiveLinkServices& services = installed_live_link());
    /// Tests drive the procedure with fake services and shorter waits.
    RepeatLinkFactory(LiveLinkServices& services, int query_attempts, int pause_ms);
    ~RepeatLinkFactory() override;

    /// Connects first when not connected; null, with `error_message()` set, when that fails.
    qorScene_api* api() override;
    /// A live scene has no header.
    void write_header(qorSceneapi_oo& layer) override;
    void close() override;
    /// Ends the transfer as `close()` does. True only when the renderer confirmed that it received
    /// all of it; otherwise, and when nothing was connected, false with `error_message()` set.
    bool finish();

    /// Both bounds inclusive.
    void set_version_range(int min_major, int max_major);
    /// Names the model set that marks the renderer already holding this design.
    void set_model_set_name(const std::string& name);
    void set_accept_any_instance(bool accept);
    /// True when the renderer of the last connection was found by the model set name.
    bool matched_model_set() const { return matched_model_set_; }
    /// The process of the renderer of the last connection; 0 when it was reached through the
    /// configured ports without being listed.
    int64_t chosen_process_id() const { return chosen_process_id_; }
    /// The reason of the last failed `api()` or `finish()`, empty after a successful `api()`.
    std::string error_message() const { return error_message_; }
    /// What the system said and what it concerns (a file, a registry value, a port), for a line
    /// after the message; empty when there is nothing to add.
    const std::string& error_detail() const { return error_detail_; }

private:
    /// A major version of 0 stands for no renderer.
    struct Instance {
        int major_version = 0;
        int64_t process_id = 0;
        int livelink_port = 0;
    };

    /// Empty when connected; otherwise the reason of the failure.
    std::string connect();
    Instance find_instance(qorQuery_api& query);
    platform::Status connect_to_reported_port(qorScene_api& api, int port);
    /// Tries the installation's configured range, each port a socket can have.
    platform::Status connect_to_configured_ports(qorScene_api& api);

    int query_attempts_;
    int pause_ms_;
    qorScene_api* scene_api_ = nullptr;
    int min_major_ = renderer_versions::connection_default.min;
    int max_major_ = renderer_versions::connection_default.max;
    std::string model_set_name_;
    bool accept_any_instance_ = false;
    bool matched_model_set_ = false;
    int64_t chosen_process_id_ = 0;
    std::string error_message_;
    std::string error_detail_;
    unsigned scene_id_ = 1;
    LiveLinkServices* services_;
};

} // namespace qor
