// A minimal live library for the loader's tests. LIVE_MODULE_WITHOUT_EXPORT leaves out the live
// export; LIVE_MODULE_NULL_ROOT makes it fail.
#include "livelink/live_module.h"
#include "importers/sceneapi/livelink/qorLive.h"

namespace {

LiveModuleCounters counters = {};

class TestQuery final : public qor::qorQuery_api {
public:
    const char* instance_list() override { return live_module_instance_list; }
    bool attach_process(int64_t) override { return false; }
    void reserved_op3() override {}
    void detach_process() override {}
    void reserved_op5() override {}
    void reserved_op6() override {}
    const char* scene_info() override { return nullptr; }
};

TestQuery query;

/// Has no scene API, so the loader's handling of a null one is seen too.
class TestLive final : public qor::qorLive {
public:
    ~TestLive() override { ++counters.deleted; }
    qor::qorScene_api* scene_api() override { return nullptr; }
    qor::qorQuery_api* query_api() override { return &query; }
};

} // namespace

extern "C" const LiveModuleCounters* test_live_module_counters() {
    return &counters;
}

#ifndef LIVE_MODULE_WITHOUT_EXPORT
extern "C" qor::qorLive* nimbrel_live_initialize() {
    ++counters.initialized;
#ifdef LIVE_MODULE_NULL_ROOT
    return nullptr;
#else
    return new TestLive;
#endif
}
#endif
