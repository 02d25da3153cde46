#include "livelink/fake_live_link.h"

namespace nimbrel_test {

namespace {

std::string range_text(int min_major, int max_major) {
    return std::to_string(min_major) + ", " + std::to_string(max_major);
}

} // namespace

bool LinkSceneApi::connect(const char* host, unsigned port, int mode) {
    bool accepted = accepting_ports_.count(port) > 0;
    log_.push_back("connect(" + std::string(host) + ", " + std::to_string(port) + ", " +
                   std::to_string(mode) + ") -> " + (accepted ? "true" : "false"));
    return accepted;
}

bool LinkSceneApi::disconnect() {
    log_.push_back("disconnect()");
    return true;
}

void LinkSceneApi::id(unsigned id) {
    log_.push_back("id(" + std::to_string(id) + ")");
}

const char* ScriptedQueryApi::instance_list() {
    log_.push_back("instance_list()");
    if (instance_lists_.empty())
        return nullptr;
    const std::optional<std::string>& answer =
        instance_lists_[std::min(lists_read_++, instance_lists_.size() - 1)];
    return answer ? answer->c_str() : nullptr;
}

bool ScriptedQueryApi::attach_process(int64_t process_id) {
    bool known = scenes_.count(process_id) > 0;
    log_.push_back("attach_process(" + std::to_string(process_id) + ") -> " +
                   (known ? "true" : "false"));
    if (known)
        attached_ = process_id;
    return known;
}

void ScriptedQueryApi::detach_process() {
    log_.push_back("detach_process()");
    attached_.reset();
}

const char* ScriptedQueryApi::scene_info() {
    log_.push_back("scene_info()");
    if (!attached_)
        return nullptr;
    const std::optional<std::string>& answer = scenes_.at(*attached_);
    return answer ? answer->c_str() : nullptr;
}

qor::qorScene_api* FakeLiveLink::scene_api(int min_major, int max_major) {
    log_.push_back("scene_api(" + range_text(min_major, max_major) + ")");
    return scene_;
}

qor::qorQuery_api* FakeLiveLink::query_api(int min_major, int max_major) {
    log_.push_back("query_api(" + range_text(min_major, max_major) + ")");
    return query_;
}

bool FakeLiveLink::launch(int min_major, int max_major) {
    log_.push_back("launch(" + range_text(min_major, max_major) + ") -> " +
                   (launches_ ? "true" : "false"));
    return launches_;
}

int FakeLiveLink::live_link_ports(int min_major, int max_major, int& first, int& last) {
    log_.push_back("live_link_ports(" + range_text(min_major, max_major) + ")");
    if (ports_.status >= -1)
        first = ports_.first;
    if (ports_.status == 0)
        last = ports_.last;
    return ports_.status;
}

void FakeLiveLink::pause(int milliseconds) {
    log_.push_back("pause(" + std::to_string(milliseconds) + ")");
}

} // namespace nimbrel_test
