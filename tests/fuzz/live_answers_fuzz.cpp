// The live connection's reading of the query API's answers: any instance list and any scene answer
// end in a choice or in no choice, never in a crash or a hang.
#include "fuzz_input.h"
#include "importers/sceneapi/livelink/RepeatLinkFactory.h"
#include "livelink/fake_live_link.h"

#include <cstdlib>

namespace {

/// Serves the fuzzer's texts; the flag bits decide which calls answer null or refuse to attach.
class FuzzedQueryApi final : public qor::qorQuery_api {
public:
    FuzzedQueryApi(std::string instances, std::string scene, uint8_t flags)
        : instances_(std::move(instances)), scene_(std::move(scene)), flags_(flags) {}

    const char* instance_list() override { return flags_ & 1 ? nullptr : instances_.c_str(); }
    bool attach_process(int64_t process_id) override {
        if (attached_) {
            std::abort(); // every attach must be detached before the next
        }
        attached_ = !(flags_ & 2) || process_id % 2 == 0;
        return attached_;
    }
    void reserved_op3() override { std::abort(); }
    void detach_process() override {
        if (!attached_) {
            std::abort();
        }
        attached_ = false;
    }
    void reserved_op5() override { std::abort(); }
    void reserved_op6() override { std::abort(); }
    const char* scene_info() override {
        if (!attached_) {
            std::abort();
        }
        return flags_ & 4 ? nullptr : scene_.c_str();
    }

private:
    std::string instances_;
    std::string scene_;
    uint8_t flags_;
    bool attached_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nimbrel_fuzz::FuzzInput input(data, size);
    std::string instances = input.text();
    std::string scene = input.text();
    std::string model_set = input.text();
    uint8_t flags = input.byte();
    uint16_t accepted_port = input.raw<uint16_t>();

    nimbrel_test::CallLog log;
    nimbrel_test::LinkSceneApi scene_api(log, {accepted_port});
    FuzzedQueryApi query(std::move(instances), std::move(scene), flags);
    nimbrel_test::PortRange ports{flags & 8 ? 0 : -2, 1, 4};
    nimbrel_test::FakeLiveLink services(log, &scene_api, &query, flags & 16, ports);

    qor::RepeatLinkFactory factory(services, 3, 1000);
    factory.set_version_range(7, 8);
    factory.set_model_set_name(model_set);
    factory.set_accept_any_instance(flags & 32);
    qor::qorScene_api* connected = factory.api();
    // Either connected with no reason, or not connected with one.
    if ((connected != nullptr) == !factory.error_message().empty()) {
        std::abort();
    }
    return 0;
}
