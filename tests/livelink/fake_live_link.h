// Fakes for the live connection's services: a query API answering from scripted XML, a scene API
// whose connections succeed on chosen ports, and every call recorded in one shared log.
#pragma once

#include "importers/sceneapi/livelink/LiveLinkServices.h"
#include "importers/sceneapi/livelink/qorQuery_api.h"
#include "support/CallLog.h"
#include "support/NullSceneApi.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nimbrel_test {

/// Answers of the query API: one listed renderer, a list of them, and a renderer's scene holding
/// the given model set elements.
std::string instance(int major, int64_t process_id, int port);
std::string instances(std::initializer_list<std::string> elements);
std::string scene_holding(const std::string& model_sets);
inline const std::string empty_scene = "<scene_info><scene><modelsets/></scene></scene_info>";

/// Records `id`, `connect` and `disconnect`; every other operation does nothing. `disconnect`
/// reports whether the renderer confirmed the transfer: `confirms`.
class LinkSceneApi final : public NullSceneApi {
public:
    LinkSceneApi(CallLog& log, std::set<unsigned> accepting_ports)
        : log_(log), accepting_ports_(std::move(accepting_ports)) {}

    bool confirms = true;

    bool connect(const char* host, unsigned port, int mode) override;
    bool disconnect() override;
    void id(unsigned id) override;

private:
    CallLog& log_;
    std::set<unsigned> accepting_ports_;
};

/// Instance lists are answered in turn, the last one repeated; scene answers by process id. A
/// process without an entry cannot be attached; an entry of nullopt answers null.
class ScriptedQueryApi final : public qor::qorQuery_api {
public:
    ScriptedQueryApi(CallLog& log, std::vector<std::optional<std::string>> instance_lists,
                     std::map<int64_t, std::optional<std::string>> scenes)
        : log_(log), instance_lists_(std::move(instance_lists)), scenes_(std::move(scenes)) {}

    const char* instance_list() override;
    bool attach_process(int64_t process_id) override;
    void reserved_op3() override { record_call(log_, "reserved_op3"); }
    void detach_process() override;
    void reserved_op5() override { record_call(log_, "reserved_op5"); }
    void reserved_op6() override { record_call(log_, "reserved_op6"); }
    const char* scene_info() override;

private:
    CallLog& log_;
    std::vector<std::optional<std::string>> instance_lists_;
    std::map<int64_t, std::optional<std::string>> scenes_;
    size_t lists_read_ = 0;
    std::optional<int64_t> attached_;
};

/// Configured port range of the registry as `live_link_ports` reports it.
struct PortRange {
    int status = -2;
    int first = -1;
    int last = -1;
};

class FakeLiveLink final : public qor::LiveLinkServices {
public:
    /// A started renderer ends at once with `started_exit_code` when it has one.
    FakeLiveLink(CallLog& log, qor::qorScene_api* scene, qor::qorQuery_api* query, bool launches,
                 PortRange ports, std::optional<int> started_exit_code = std::nullopt)
        : log_(log), scene_(scene), query_(query), launches_(launches), ports_(ports),
          started_exit_code_(started_exit_code) {}

    qor::qorScene_api* scene_api(int min_major, int max_major) override;
    qor::qorQuery_api* query_api(int min_major, int max_major) override;
    void release_live() override { record_call(log_, "release_live"); }
    qor::LaunchResult launch(int min_major, int max_major) override;
    int live_link_ports(int& first, int& last, int min_major, int max_major) override;
    void pause(int milliseconds) override;

private:
    CallLog& log_;
    qor::qorScene_api* scene_;
    qor::qorQuery_api* query_;
    bool launches_;
    PortRange ports_;
    std::optional<int> started_exit_code_;
};

} // namespace nimbrel_test
