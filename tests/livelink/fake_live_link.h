// Fakes for the live connection's services: a query API answering from scripted XML, a scene API
// whose connections succeed on chosen ports, and every call recorded in one shared log.
#pragma once

#include "importers/sceneapi/livelink/LiveLinkServices.h"
#include "importers/sceneapi/livelink/qorQuery_api.h"
#include "sceneapi/qorScene_api.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nimbrel_test {

using CallLog = std::vector<std::string>;

/// Records `id`, `connect` and `disconnect`; every other operation does nothing.
class LinkSceneApi final : public qor::qorScene_api {
public:
    LinkSceneApi(CallLog& log, std::set<unsigned> accepting_ports)
        : log_(log), accepting_ports_(std::move(accepting_ports)) {}

    bool connect(const char* host, unsigned port, int mode) override;
    bool disconnect() override;
    void id(unsigned id) override;

    void reserved_void_op() override {}
    bool begin_group(const char*, bool) override { return true; }
    void end_group() override {}
    bool begin_object(const char*, bool) override { return true; }
    void end_object() override {}
    bool begin_geometry(const char*) override { return true; }
    void end_geometry() override {}
    bool begin_animation(const char*, const char*) override { return true; }
    void end_animation() override {}
    bool begin_load(const char*) override { return true; }
    void end_load() override {}
    bool begin_options() override { return true; }
    void end_options() override {}
    bool begin_camera(const char*) override { return true; }
    void end_camera() override {}
    bool begin_image() override { return true; }
    void end_image() override {}
    bool begin_output(const char*, const char*, const char*) override { return true; }
    void end_output() override {}
    bool begin_light(const char*) override { return true; }
    void end_light() override {}
    bool begin_accel(const char*) override { return true; }
    void end_accel() override {}
    void transform(const double*) override {}
    void set_transform(const double*) override {}
    void scale(const double&, const double&, const double&) override {}
    void rotate(const double&, const double&, const double&) override {}
    void translate(const double&, const double&, const double&) override {}
    bool begin_matrix(const char*) override { return true; }
    void end_matrix() override {}
    bool begin_material(const char*, bool) override { return true; }
    bool use_material(const char*) override { return true; }
    void end_material() override {}
    void assign_shader(int, qor::shader_text) override {}
    void assign_shader_id(int, int) override {}
    bool begin_shader(const char*, const char*) override { return true; }
    bool begin_shader_id(const char*, int) override { return true; }
    void end_shader() override {}
    qor::shader_text current_shader() override { return nullptr; }
    void push_shader() override {}
    void pop_shader() override {}
    bool attribute(const char*, int, const void*) override { return true; }
    bool link_shader_id(const char*, int) override { return true; }
    bool link_shader(const char*, qor::shader_text) override { return true; }
    bool begin_array(const char*) override { return true; }
    void end_array() override {}
    void array_element(int, const void*) override {}
    int int_query_a() override { return 10; }
    int int_query_b() override { return 10; }
    int reserved_int_op() override { return 0; }
    void user_attribute(const char*, const char*) override {}
    void raw_text(const char*) override {}
    bool set_mode(unsigned) override { return false; }
    void version(int) override {}
    void reserved_void_op2() override {}
    void progress(const char*, float) override {}
    void icon(const unsigned char*, int) override {}
    void blob(const char*, const unsigned char*, int) override {}
    void flags(unsigned) override {}
    bool reserved_bool_op2() override { return false; }
    bool render() override { return false; }
    void print(const char*) override {}
    void error(const char*) override {}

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
    void reserved_op3() override { log_.push_back("reserved_op3()"); }
    void detach_process() override;
    void reserved_op5() override { log_.push_back("reserved_op5()"); }
    void reserved_op6() override { log_.push_back("reserved_op6()"); }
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
    FakeLiveLink(CallLog& log, qor::qorScene_api* scene, qor::qorQuery_api* query, bool launches,
                 PortRange ports)
        : log_(log), scene_(scene), query_(query), launches_(launches), ports_(ports) {}

    qor::qorScene_api* scene_api(int min_major, int max_major) override;
    qor::qorQuery_api* query_api(int min_major, int max_major) override;
    void release_live() override { log_.push_back("release_live()"); }
    bool launch(int min_major, int max_major) override;
    int live_link_ports(int min_major, int max_major, int& first, int& last) override;
    void pause(int milliseconds) override;

private:
    CallLog& log_;
    qor::qorScene_api* scene_;
    qor::qorQuery_api* query_;
    bool launches_;
    PortRange ports_;
};

} // namespace nimbrel_test
