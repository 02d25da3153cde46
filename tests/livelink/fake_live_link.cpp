// The live connection's fakes: scripted answers, chosen ports and the shared call log.
#include "livelink/fake_live_link.h"

namespace nimbrel_test {

std::string instance(int major, int64_t process_id, int port) {
    return "<instance><version_major>" + std::to_string(major) + "</version_major><process_id>" +
           std::to_string(process_id) + "</process_id><livelink_port>" + std::to_string(port) +
           "</livelink_port></instance>";
}

std::string instances(std::initializer_list<std::string> elements) {
    std::string text = "<instances>";
    for (const std::string& element : elements) {
        text += element;
    }
    return text + "</instances>";
}

// The argument goes in verbatim, with no escaping, so it must already be markup; an empty string
// leaves an empty modelsets element.
std::string scene_holding(const std::string& model_sets) {
    return "<scene_info><scene><modelsets>" + model_sets + "</modelsets></scene></scene_info>";
}

namespace {

std::vector<std::string> range(int min_major, int max_major) {
    return {std::to_string(min_major), std::to_string(max_major)};
}

const char* truth(bool value) {
    return value ? "true" : "false";
}

} // namespace

// Only the port decides the outcome; host and mode are just logged. The result is worked out first
// so that the log entry can carry it.
bool LinkSceneApi::connect(const char* host, unsigned port, int mode) {
    bool accepted = accepting_ports_.count(port) > 0;
    record_call(log_, "connect", {host, std::to_string(port), std::to_string(mode)},
                truth(accepted));
    return accepted;
}

bool LinkSceneApi::disconnect() {
    record_call(log_, "disconnect");
    return confirms;
}

void LinkSceneApi::id(unsigned id) {
    record_call(log_, "id", {std::to_string(id)});
}

const char* ScriptedQueryApi::instance_list() {
    record_call(log_, "instance_list");
    // Besides answering null for an empty script, this keeps size() - 1 below from wrapping around
    // to a huge index.
    if (instance_lists_.empty()) {
        return nullptr;
    }
    // The counter advances on each call while the index stops at the last entry: with two lists,
    // successive calls read 0, 1, 1, 1.
    const std::optional<std::string>& answer =
        instance_lists_[std::min(lists_read_++, instance_lists_.size() - 1)];
    return answer ? answer->c_str() : nullptr;
}

bool ScriptedQueryApi::attach_process(int64_t process_id) {
    bool known = scenes_.count(process_id) > 0;
    record_call(log_, "attach_process", {std::to_string(process_id)}, truth(known));
    // A refused process leaves an earlier attachment in place, so scene_info() goes on answering
    // for that one.
    if (known) {
        attached_ = process_id;
    }
    return known;
}

void ScriptedQueryApi::detach_process() {
    record_call(log_, "detach_process");
    attached_.reset();
}

const char* ScriptedQueryApi::scene_info() {
    record_call(log_, "scene_info");
    if (!attached_) {
        return nullptr;
    }
    // at() finds its entry because attach_process() stores only ids present in scenes_, and no
    // method here changes that map. The returned text points into the map and lives as long as
    // this object.
    const std::optional<std::string>& answer = scenes_.at(*attached_);
    return answer ? answer->c_str() : nullptr;
}

// The version range is logged but does not affect the answer: the pointer given at construction
// comes back, null included.
qor::qorScene_api* FakeLiveLink::scene_api(int min_major, int max_major) {
    record_call(log_, "scene_api", range(min_major, max_major));
    return scene_;
}

qor::qorQuery_api* FakeLiveLink::query_api(int min_major, int max_major) {
    record_call(log_, "query_api", range(min_major, max_major));
    return query_;
}

namespace {

class FakeRenderer final : public qor::StartedRenderer {
public:
    explicit FakeRenderer(std::optional<int> exit_code) : exit_code_(exit_code) {}
    std::optional<int> exit_code() override { return exit_code_; }

private:
    std::optional<int> exit_code_;
};

} // namespace

qor::LaunchResult FakeLiveLink::launch(int min_major, int max_major) {
    record_call(log_, "launch", range(min_major, max_major), truth(launches_));
    if (!launches_) {
        return platform::Failure{"the fake starts nothing"};
    }
    return qor::LaunchResult(std::make_unique<FakeRenderer>(started_exit_code_));
}

int FakeLiveLink::live_link_ports(int& first, int& last, int min_major, int max_major) {
    record_call(log_, "live_link_ports", range(min_major, max_major));
    // Outputs are written only as far as the status vouches for them: 0 sets both, -1 sets first
    // alone, and -2 or lower leaves both of the caller's values untouched.
    if (ports_.status >= -1) {
        first = ports_.first;
    }
    if (ports_.status == 0) {
        last = ports_.last;
    }
    return ports_.status;
}

// Returns at once, so waiting loops under test take no real time and their waits can be read from
// the log.
void FakeLiveLink::pause(int milliseconds) {
    record_call(log_, "pause", {std::to_string(milliseconds)});
}

} // namespace nimbrel_test
