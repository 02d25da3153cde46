// The recording scene API's block check, which every node test relies on.
#include "support/RecordingSceneApi.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using nimbrel_test::RecordingSceneApi;

// Plays short call sequences to a RecordingSceneApi and checks what block_imbalance says of each.
// A table row holds the calls and the exact message, empty for balanced blocks. The loop gives
// each row a fresh recorder, so no open block carries over to the next.
struct ImbalanceCase {
    const char* name;
    std::function<void(RecordingSceneApi&)> calls;
    const char* expected;
};

TEST(RecordingSceneApi, TellsWhichBlockDidNotCloseInOrder) {
    const ImbalanceCase cases[] = {
        {"nested and closed",
         [](RecordingSceneApi& api) {
             api.begin_group("g", true);
             api.begin_object("o", true);
             api.begin_shader_id("qor_diffuse", 1);
             api.end_shader();
             api.end_object();
             api.end_group();
         },
         ""},
        {"left open",
         [](RecordingSceneApi& api) {
             // The material is closed properly, so only the group is left to report.
             api.begin_group("g", true);
             api.begin_material("m", true);
             api.end_material();
         },
         "group block left open"},
        {"closed out of order",
         [](RecordingSceneApi& api) {
             api.begin_group("g", true);
             api.begin_object("o", true);
             // The object is the innermost open block here. The end_object that follows must not
             // replace the message about this call.
             api.end_group();
             api.end_object();
         },
         "end_group closes object block"},
        {"closed without opening", [](RecordingSceneApi& api) { api.end_array(); },
         "end_array closes no block"},
    };
    for (const ImbalanceCase& c : cases) {
        RecordingSceneApi api;
        c.calls(api);
        EXPECT_EQ(api.block_imbalance(), c.expected) << c.name;
    }
}

} // namespace
