// The live link's services with waits that keep the host responsive.
#pragma once

#include "importers/sceneapi/livelink/LiveLinkServices.h"

class CommandProgress;

/// Forwards to other services, except that a pause is slept in short slices with the host
/// processing events in between, so that the progress dialog repaints while a started renderer
/// comes up and a cancel ends the wait (CommandCancelled).
class ResponsiveLiveLink final : public qor::LiveLinkServices {
public:
    static constexpr int slice_ms = 100;

    ResponsiveLiveLink(qor::LiveLinkServices& services, CommandProgress& progress)
        : services_(services), progress_(progress) {}

    qor::qorScene_api* scene_api(int min_major, int max_major) override {
        return services_.scene_api(min_major, max_major);
    }
    qor::qorQuery_api* query_api(int min_major, int max_major) override {
        return services_.query_api(min_major, max_major);
    }
    void release_live() override { services_.release_live(); }
    std::string load_failure() override { return services_.load_failure(); }
    qor::LaunchResult launch(int min_major, int max_major) override {
        return services_.launch(min_major, max_major);
    }
    int live_link_ports(int& first, int& last, int min_major, int max_major) override {
        return services_.live_link_ports(first, last, min_major, max_major);
    }
    void pause(int milliseconds) override;

private:
    qor::LiveLinkServices& services_;
    CommandProgress& progress_;
};
