// The factory that finds, starts and connects a renderer: which instance it picks, what it waits
// for, and how it ends a transfer.
#include "importers/sceneapi/livelink/RepeatLinkFactory.h"
#include "livelink/fake_live_link.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace nimbrel_test;

// Runs the factory against scripted fakes that write their calls to one shared log, so the tests
// check the order of the steps as well as the outcome. A table covers one complete connection
// attempt per case: listing the renderers, reading their scenes, choosing one, starting one if
// none fits, and connecting on a reported or a scanned port. The separate tests below cover what
// outlasts a single attempt: missing interfaces, reuse of a connection, the end of a transfer and
// a retry after a failure.
const std::string scene_with_doc = scene_holding("<modelset name=\"Doc\"/>");
// Holds a model set, but not the one asked for, so its renderer counts neither as a match nor as
// empty.
const std::string scene_with_other = scene_holding("<modelset name=\"Other\"/>");

// One attempt: the first fields script the fakes, and the expected ones give the log and the
// result. The defaults describe versions 7 to 8, the model set Doc and a launch that works, so a
// case names only what differs.
struct ConnectionCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    std::string name;
    // The answers to successive instance_list() calls, where nullopt gives no list. A case may be
    // asked more often than it has entries: StartedRendererNeverListedEndsInTheScan has one entry
    // and four calls.
    std::vector<std::optional<std::string>> instance_lists = {};
    // Scenes by process id. An id without an entry cannot be attached to, while nullopt attaches
    // but yields no scene: in UnattachableOrSceneLessRenderersAreNeverChosen process 11 fails at
    // attach_process and process 12 after scene_info. Neither is chosen, even with accept_any set.
    std::map<int64_t, std::optional<std::string>> scenes = {};
    // The ports on which connect succeeds. A port that a renderer reports is tried once on
    // localhost, and if it refuses, no scan follows: RefusedReportedPortIsNotScanned ends after
    // port 101.
    std::set<unsigned> accepting_ports = {};
    // The whole log, one call per line, each line ended by a newline. Attaching, reading the scene
    // and detaching come in that order, and one renderer is detached before the next is attached.
    std::string expected_calls = {};
    bool connected = false;
    // True only if the chosen renderer holds the named model set. An empty scene, or a busy one
    // taken through accept_any, connects with this left false.
    bool matched = false;
    // The text after "Failed to connect. "; it stays unset in the cases that connect.
    std::string reason = {};
    // What launch answers. When it fails, the attempt ends there, with no further listing and no
    // port scan.
    bool launches = true;
    // Set when the started renderer has already ended. The wait then stops after one more listing,
    // without a pause, and the code goes into the reason.
    std::optional<int> started_exit_code = std::nullopt;
    // The configured ports, used when no renderer reported one. The scan keeps to valid port
    // numbers: 65534 to 2147483647 tries 65534 and 65535, -1 to 2 tries 1 and 2, and a last port
    // of -1 tries none. The ports are asked for versions 5 to 20, not for the range of the case.
    PortRange ports = {};
    // Lets a renderer with another scene be taken. Process 11 holding Other is connected to at
    // once with this set; without it a new renderer is started.
    bool accept_any = false;
    // Both ends of the range count. With 7 to 8, renderers of versions 6 and 9 are listed but not
    // attached to, and a new one is started.
    int min_major = 7;
    int max_major = 8;
    // The name looked for in the scenes. Where it stands matters: under version 6 the scene that
    // matches for version 7 does not count, but a name on the modelsets element does, so
    // NameBelowSearchDepthDoesNotMatch picks port 102 although process 11 is listed first.
    std::string model_set = "Doc";
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the case type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ConnectionCase& c, std::ostream* out) {
    *out << c.name;
}

class Connection : public testing::TestWithParam<ConnectionCase> {};

TEST_P(Connection, ChoosesAndConnects) {
    const ConnectionCase& c = GetParam();
    // Declared before the fakes and the factory, so it is destroyed after them and can still take
    // the calls made when the factory disconnects.
    CallLog log;
    LinkSceneApi scene(log, c.accepting_ports);
    ScriptedQueryApi query(log, c.instance_lists, c.scenes);
    FakeLiveLink services(log, &scene, &query, c.launches, c.ports, c.started_exit_code);
    // Both numbers come back in the expected logs: 4 as the last argument of a connect to
    // localhost, 250 as the length of a pause. A scanned port is tried with 1 instead.
    qor::RepeatLinkFactory factory(services, 4, 250);
    factory.set_version_range(c.min_major, c.max_major);
    factory.set_model_set_name(c.model_set);
    factory.set_accept_any_instance(c.accept_any);

    qor::qorScene_api* api = factory.api();

    // Compares the complete log, so an extra, missing or reordered call fails the case even when
    // the result is right.
    EXPECT_EQ(log_text(log), c.expected_calls);
    EXPECT_EQ(api, c.connected ? &scene : nullptr);
    EXPECT_EQ(factory.matched_model_set(), c.matched);
    EXPECT_EQ(factory.error_message(), c.reason.empty() ? "" : "Failed to connect. " + c.reason);
    // Only a renderer reached on the port it reported is known by its process.
    const bool reached_reported_port =
        api && c.expected_calls.find("connect(localhost") != std::string::npos;
    // A renderer found by the scan stays unknown: PortZeroScansTheConfiguredRange connects on
    // 5002, yet its process id is 0, although process 11 was the one chosen from the list.
    EXPECT_EQ(factory.chosen_process_id() != 0, reached_reported_port);
}

// Shared by the cases that run out of ports, whether the reported one refused, the scan found
// nothing or there was no port to try.
constexpr char no_port[] = "Could not connect on any known port. Please check your Nimbrel "
                           "installation and Live Link settings.";

// A named scene beats an empty one; among equals the higher version wins, then the earlier place
// in the list. With Doc open in 7/11, 8/12 and 8/13, process 12 on port 102 is taken, but only
// after all three were read. Numbers are read leniently: " +7xyz" gives 7, and 99999999999 is held
// at 2147483647. An instance whose process id is missing or empty is dropped, not read as process
// 0, which the malformed list case shows by giving process 0 a usable scene.
INSTANTIATE_TEST_SUITE_P(
    RepeatLinkFactory, Connection,
    testing::Values(
        ConnectionCase{
            .name = "NamedSceneWinsOverEmptyScene",
            .instance_lists = {instances({instance(7, 11, 101), instance(7, 12, 102)})},
            .scenes = {{11, empty_scene}, {12, scene_with_doc}},
            .accepting_ports = {102},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "attach_process(12) -> true\nscene_info()\ndetach_process()\n"
                              "connect(localhost, 102, 4) -> true\n",
            .connected = true,
            .matched = true},
        ConnectionCase{
            .name = "HigherVersionThenEarlierWinsAmongNamed",
            .instance_lists = {instances({instance(7, 11, 101), instance(8, 12, 102),
                                          instance(8, 13, 103)})},
            .scenes = {{11, scene_with_doc}, {12, scene_with_doc}, {13, scene_with_doc}},
            .accepting_ports = {101, 102, 103},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "attach_process(12) -> true\nscene_info()\ndetach_process()\n"
                              "attach_process(13) -> true\nscene_info()\ndetach_process()\n"
                              "connect(localhost, 102, 4) -> true\n",
            .connected = true,
            .matched = true},
        ConnectionCase{
            .name = "InactiveModelSetHidesNameButPlainElementDoesNot",
            .instance_lists = {instances({instance(8, 11, 101), instance(7, 12, 102)})},
            .scenes = {{11, scene_holding("<modelset modelset=\"hidden\" name=\"Doc\"/>")},
                       {12, "<scene_info><scene modelset=\"active\"><modelsets><group>"
                            "</group></modelsets></scene><other name=\"Doc\"/></scene_info>"}},
            .accepting_ports = {102},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "attach_process(12) -> true\nscene_info()\ndetach_process()\n"
                              "connect(localhost, 102, 4) -> true\n",
            .connected = true,
            .matched = true},
        ConnectionCase{
            .name = "NameBelowSearchDepthDoesNotMatch",
            .instance_lists = {instances({instance(6, 11, 101), instance(6, 12, 102)})},
            .scenes = {{11, scene_with_doc},
                       {12, "<scene_info><scene><modelsets name=\"Doc\"/></scene></scene_info>"}},
            .accepting_ports = {101, 102},
            .expected_calls = "scene_api(5, 8)\nid(1)\nquery_api(5, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "attach_process(12) -> true\nscene_info()\ndetach_process()\n"
                              "connect(localhost, 102, 4) -> true\n",
            .connected = true,
            .matched = true,
            .min_major = 5},
        ConnectionCase{
            .name = "OthersRunningButNoneQualifiesStartsOne",
            .instance_lists = {instances({instance(7, 11, 101)}),
                               instances({instance(7, 11, 101), instance(7, 12, 102)})},
            .scenes = {{11, scene_with_other}, {12, empty_scene}},
            .accepting_ports = {101, 102},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "launch(7, 8) -> true\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "attach_process(12) -> true\nscene_info()\ndetach_process()\n"
                              "pause(250)\nconnect(localhost, 102, 4) -> true\n",
            .connected = true},
        ConnectionCase{
            .name = "AcceptAnyTakesABusyRenderer",
            .instance_lists = {instances({instance(7, 11, 101)})},
            .scenes = {{11, scene_with_other}},
            .accepting_ports = {101},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "connect(localhost, 101, 4) -> true\n",
            .connected = true,
            .accept_any = true},
        ConnectionCase{
            .name = "StartedRendererThatEndsAtOnceEndsTheWait",
            .instance_lists = {instances({}), instances({})},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "launch(7, 8) -> true\ninstance_list()\n",
            .connected = false,
            .reason = "Nimbrel was started but ended at once (exit code 1)",
            .started_exit_code = 1},
        ConnectionCase{
            .name = "VersionsOutsideTheRangeAreNotAttached",
            .instance_lists = {instances({instance(6, 11, 101), instance(9, 12, 102)})},
            .scenes = {{11, empty_scene}, {12, empty_scene}},
            .accepting_ports = {101, 102},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "launch(7, 8) -> false\n",
            .connected = false,
            .reason = "Unabled to launch Nimbrel. Please check your Nimbrel installation.",
            .launches = false},
        ConnectionCase{
            .name = "UnattachableOrSceneLessRenderersAreNeverChosen",
            .instance_lists = {instances({instance(7, 11, 101), instance(7, 12, 102)})},
            .scenes = {{12, std::nullopt}},
            .accepting_ports = {101, 102},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> false\n"
                              "attach_process(12) -> true\nscene_info()\ndetach_process()\n"
                              "launch(7, 8) -> false\n",
            .connected = false,
            .reason = "Unabled to launch Nimbrel. Please check your Nimbrel installation.",
            .launches = false,
            .accept_any = true},
        ConnectionCase{
            .name = "PortZeroScansTheConfiguredRange",
            .instance_lists = {instances({instance(7, 11, 0)})},
            .scenes = {{11, empty_scene}},
            .accepting_ports = {5002},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "live_link_ports(5, 20)\nconnect(127.0.0.1, 5000, 1) -> false\n"
                              "connect(127.0.0.1, 5001, 1) -> false\n"
                              "connect(127.0.0.1, 5002, 1) -> true\n",
            .connected = true,
            .ports = {0, 5000, 5003}},
        ConnectionCase{
            .name = "ScanStopsAtTheHighestPort",
            .instance_lists = {instances({instance(7, 11, 0)})},
            .scenes = {{11, empty_scene}},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "live_link_ports(5, 20)\n"
                              "connect(127.0.0.1, 65534, 1) -> false\n"
                              "connect(127.0.0.1, 65535, 1) -> false\n",
            .connected = false,
            .reason = no_port,
            .ports = {0, 65534, 2147483647}},
        ConnectionCase{
            .name = "ScanStartsAtTheLowestPort",
            .instance_lists = {instances({instance(7, 11, 0)})},
            .scenes = {{11, empty_scene}},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "live_link_ports(5, 20)\n"
                              "connect(127.0.0.1, 1, 1) -> false\n"
                              "connect(127.0.0.1, 2, 1) -> false\n",
            .connected = false,
            .reason = no_port,
            .ports = {0, -1, 2}},
        ConnectionCase{
            .name = "StartedRendererNeverListedEndsInTheScan",
            .instance_lists = {std::nullopt},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "launch(7, 8) -> true\n"
                              "instance_list()\npause(250)\ninstance_list()\npause(250)\n"
                              "instance_list()\npause(250)\n"
                              "live_link_ports(5, 20)\nconnect(127.0.0.1, 5000, 1) -> false\n",
            .connected = false,
            .reason = no_port,
            .ports = {0, 5000, 5000}},
        ConnectionCase{
            .name = "WithoutLastPortNoPortIsTried",
            .instance_lists = {instances({instance(7, 11, -1)})},
            .scenes = {{11, empty_scene}},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "live_link_ports(5, 20)\n",
            .connected = false,
            .reason = no_port,
            .ports = {-1, 5000, -1}},
        ConnectionCase{
            .name = "RefusedReportedPortIsNotScanned",
            .instance_lists = {instances({instance(7, 11, 101)})},
            .scenes = {{11, empty_scene}},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "connect(localhost, 101, 4) -> false\n",
            .connected = false,
            .reason = no_port,
            .ports = {0, 101, 101}},
        ConnectionCase{
            .name = "MalformedInstanceListsMeanNoRenderer",
            .instance_lists = {"<instances><instance>", "", "not xml at all",
                               instances({"<instance><version_major>7</version_major>"
                                          "<livelink_port>101</livelink_port></instance>",
                                          "<instance><version_major>7</version_major><process_id/>"
                                          "<livelink_port>102</livelink_port></instance>"})},
            .scenes = {{0, empty_scene}},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "launch(7, 8) -> true\n"
                              "instance_list()\npause(250)\ninstance_list()\npause(250)\n"
                              "instance_list()\npause(250)\n"
                              "live_link_ports(5, 20)\n",
            .connected = false,
            .reason = no_port},
        ConnectionCase{
            .name = "MalformedOrRootlessSceneMeansNoScene",
            .instance_lists = {instances({instance(7, 11, 101), instance(7, 12, 102)})},
            .scenes = {{11, "<scene_info><scene>"}, {12, "<!-- nothing -->"}},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(11) -> true\nscene_info()\ndetach_process()\n"
                              "attach_process(12) -> true\nscene_info()\ndetach_process()\n"
                              "launch(7, 8) -> false\n",
            .connected = false,
            .reason = "Unabled to launch Nimbrel. Please check your Nimbrel installation.",
            .launches = false,
            .accept_any = true},
        ConnectionCase{
            .name = "NumbersAreReadLikeDecimalIntegers",
            .instance_lists = {instances(
                {"<instance><nested><version_major> +7xyz</version_major></nested>"
                 "<process_id>99999999999</process_id><livelink_port>101 </livelink_port>"
                 "</instance>"})},
            .scenes = {{2147483647, empty_scene}},
            .accepting_ports = {101},
            .expected_calls = "scene_api(7, 8)\nid(1)\nquery_api(7, 8)\ninstance_list()\n"
                              "attach_process(2147483647) -> true\nscene_info()\n"
                              "detach_process()\nconnect(localhost, 101, 4) -> true\n",
            .connected = true}),
    [](const testing::TestParamInfo<ConnectionCase>& info) { return info.param.name; });

// Which of the two interfaces the fake loader hands out, and the reason expected when the other is
// null.
struct LoaderFailure {
    bool scene_api;
    bool query_api;
    std::string reason;
};

TEST(RepeatLinkFactory, ReportsWhatTheLoaderCouldNotGive) {
    // The trailing newline belongs to these two reasons, unlike those in the connection table, and
    // is compared too.
    for (const LoaderFailure& c :
         {LoaderFailure{false, true,
                        "Could not get a scene api. Please check your Nimbrel installation.\n"},
          LoaderFailure{true, false,
                        "Could not get a query api. Please check your Nimbrel installation.\n"}}) {
        CallLog log;
        LinkSceneApi scene(log, {});
        ScriptedQueryApi query(log, {}, {});
        // A null pointer here plays a loader that could not provide that interface.
        FakeLiveLink services(log, c.scene_api ? &scene : nullptr, c.query_api ? &query : nullptr,
                              true, {});
        qor::RepeatLinkFactory factory(services, 20, 1000);
        EXPECT_EQ(factory.api(), nullptr);
        EXPECT_EQ(factory.error_message(), "Failed to connect. " + c.reason);
        // Nothing is disconnected or released after a failure.
        factory.close();
        EXPECT_EQ(std::count(log.begin(), log.end(), "release_live()"), 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "disconnect()"), 0);
    }
}

// Covers both ends of a connection's life: a second api() call is answered from the first, and
// leaving the scope ends the connection.
TEST(RepeatLinkFactory, ConnectsOnceAndDisconnectsWhenDestroyed) {
    CallLog log;
    LinkSceneApi scene(log, {101});
    // The empty scene makes the renderer eligible although this test sets no model set name.
    ScriptedQueryApi query(log, {instances({instance(7, 11, 101)})}, {{11, empty_scene}});
    FakeLiveLink services(log, &scene, &query, true, {});
    {
        qor::RepeatLinkFactory factory(services, 20, 1000);
        factory.set_version_range(7, 8);
        ASSERT_EQ(factory.api(), &scene);
        // The length of the log before the second request. If it is unchanged afterwards, nothing
        // was listed, attached or connected again.
        size_t calls = log.size();
        EXPECT_EQ(factory.api(), &scene);
        EXPECT_EQ(factory.error_message(), "");
        EXPECT_EQ(log.size(), calls);
    }
    // Needed before the next line: the size is unsigned, so with fewer than two entries the
    // subtraction would wrap round and index far outside the log.
    ASSERT_GE(log.size(), 2u);
    // The disconnect has to come before the release, since the scene interface belongs to the live
    // library that the release gives up.
    EXPECT_EQ(log[log.size() - 2], "disconnect()");
    EXPECT_EQ(log.back(), "release_live()");
}

// The parameter is whether the renderer confirms that it received the scene.
class FinishedTransfer : public testing::TestWithParam<bool> {};

TEST_P(FinishedTransfer, FinishTellsWhetherTheRendererConfirmed) {
    const bool confirms = GetParam();
    CallLog log;
    LinkSceneApi scene(log, {101});
    // Set on the fake before the transfer ends, because finish() reports this answer.
    scene.confirms = confirms;
    ScriptedQueryApi query(log, {instances({instance(7, 11, 101)})}, {{11, empty_scene}});
    FakeLiveLink services(log, &scene, &query, true, {});
    qor::RepeatLinkFactory factory(services, 20, 1000);
    factory.set_version_range(7, 8);
    ASSERT_EQ(factory.api(), &scene);
    // Known here because the connection used port 101, which process 11 reported itself.
    EXPECT_EQ(factory.chosen_process_id(), 11);

    // A missing confirmation changes the return value and the message, but the connection is
    // closed and the library released in both cases.
    EXPECT_EQ(factory.finish(), confirms);
    EXPECT_EQ(factory.error_message(),
              confirms ? ""
                       : "The renderer did not confirm that it received the scene, so it "
                         "may not show the latest design. Render again to send the "
                         "changes once more.");
    EXPECT_EQ(log.back(), "release_live()");
    EXPECT_EQ(std::count(log.begin(), log.end(), "disconnect()"), 1);
    // Nothing is left to end: no second disconnect, and a second finish sends nothing.
    factory.close();
    // False even where the first call returned true: the result speaks of a transfer ended by this
    // very call, and there is none left.
    EXPECT_FALSE(factory.finish());
    EXPECT_EQ(std::count(log.begin(), log.end(), "disconnect()"), 1);
}

INSTANTIATE_TEST_SUITE_P(RepeatLinkFactory, FinishedTransfer, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Replaces the default index in the test name, so a failure shows
                             // which answer the renderer gave.
                             return info.param ? "confirmed" : "not_confirmed";
                         });

// A failed attempt must leave nothing behind that blocks or shortens the next one.
TEST(RepeatLinkFactory, RetriesTheWholeProcedureAfterAFailure) {
    CallLog log;
    LinkSceneApi scene(log, {101});
    // The first attempt gets no list and, as the launch is set to fail, stops without asking
    // again. The second entry is thus still there for the second attempt, which finds process 11
    // on port 101.
    ScriptedQueryApi query(log, {std::nullopt, instances({instance(7, 11, 101)})},
                           {{11, empty_scene}});
    FakeLiveLink services(log, &scene, &query, false, {});
    qor::RepeatLinkFactory factory(services, 20, 1000);
    factory.set_version_range(7, 8);
    EXPECT_EQ(factory.api(), nullptr);
    EXPECT_NE(factory.error_message(), "");
    // The same factory object is used again, and its success also clears the message of the first
    // attempt.
    EXPECT_EQ(factory.api(), &scene);
    EXPECT_EQ(factory.error_message(), "");
    // Each attempt logs id(1) once after getting the scene interface, so two entries show that the
    // retry began from the start and not at the listing.
    EXPECT_EQ(std::count(log.begin(), log.end(), "id(1)"), 2);
}

} // namespace
