// The live connection's services as the installed renderer gives them: live library, launch, clock.
#include "importers/sceneapi/livelink/LiveLinkServices.h"

#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "importers/sceneapi/livelink/InstallRegistry.h"
#include "platform/clock.h"
#include "platform/process.h"

#include <utility>

namespace qor {

namespace {

// Owns the process object that launch started, so that RepeatLinkFactory can ask between its
// queries whether the renderer has already ended.
class WatchedProcess final : public StartedRenderer {
public:
    explicit WatchedProcess(platform::StartedProcess process) : process_(std::move(process)) {}
    std::optional<int> exit_code() override { return process_.exit_code(); }

private:
    platform::StartedProcess process_;
};

class InstalledLiveLink final : public LiveLinkServices {
public:
    qorScene_api* scene_api(int min_major, int max_major) override {
        return qor_get_scene_api(min_major, max_major);
    }
    qorQuery_api* query_api(int min_major, int max_major) override {
        return qor_get_query_api(min_major, max_major);
    }
    // Interfaces obtained earlier must not be used after this; the factory drops its pointer right
    // after the call.
    void release_live() override { qor_release_live(); }
    std::string load_failure() override { return qor_last_load_failure(); }
    LaunchResult launch(int min_major, int max_major) override {
        auto started = install_registry().launch(min_major, max_major);
        if (!started) {
            // The two result types differ, so the reason is carried over into a new failure.
            return platform::Failure{started.reason()};
        }
        // Ownership of the process object passes to the caller with the result.
        return LaunchResult(std::make_unique<WatchedProcess>(std::move(*started)));
    }
    int live_link_ports(int& first, int& last, int min_major, int max_major) override {
        return install_registry().live_link_ports(first, last, min_major, max_major);
    }
    // The conversion is unsigned, so the time must not be negative: -1 would become 4294967295
    // milliseconds.
    void pause(int milliseconds) override { platform::sleep_ms(uint32_t(milliseconds)); }
};

} // namespace

LiveLinkServices& installed_live_link() {
    // Factories keep a pointer to this object and use it in their destructors, so it has to
    // outlive them.
    static InstalledLiveLink services;
    return services;
}

} // namespace qor
