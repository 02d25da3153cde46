#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "livelink/live_module.h"
#include "livelink/registry_fixture.h"
#include "platform/library.h"
#include "platform/paths.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace nimbrel_test;

struct CandidatesCase {
    int major_version;
    const wchar_t* fallback_folder;
    std::vector<std::wstring> expected;
};

TEST(LiveLoader, CandidatesByMajorVersion) {
    auto in = [](const wchar_t* folder, const wchar_t* name) {
        return platform::join_path(folder, name);
    };
    const CandidatesCase cases[] = {
        {8,
         L"F",
         {in(L"B", L"qornimbrellive6_32.so"), in(L"B", L"qornimbrellive6_64.so"),
          in(L"F", L"qornimbrellive6_32.so"), in(L"F", L"qornimbrellive6_64.so")}},
        {6, L"", {in(L"B", L"qornimbrellive6_32.so"), in(L"B", L"qornimbrellive6_64.so")}},
        {5,
         L"F",
         {in(L"B", L"qornimbrellive32.so"), in(L"B", L"qornimbrellive64.so"),
          in(L"F", L"qornimbrellive32.so"), in(L"F", L"qornimbrellive64.so")}},
    };
    for (const CandidatesCase& c : cases) {
        SCOPED_TRACE("major version " + std::to_string(c.major_version));
        EXPECT_EQ(qor::live_library_candidates(L"B", c.major_version, c.fallback_folder),
                  c.expected);
    }
}

/// A scratch installation of versions 8 and 5 with empty bin folders.
class LiveLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        use_registry_fixture("live_install.reg", scratch.path());
        fs::create_directories(bin8);
        fs::create_directories(bin5);
    }
    void TearDown() override { qor::qor_release_live(); }

    /// Copies a built test module to `path` and loads it here too, so that its counters can be read
    /// and outlive the loader's release.
    const LiveModuleCounters* install(const char* module, const fs::path& path) {
        fs::copy_file(module, path, fs::copy_options::overwrite_existing);
        platform::Result<platform::Library> loaded = platform::Library::load(wide(path));
        if (!loaded)
            return nullptr;
        held.push_back(std::move(*loaded));
        auto counters = reinterpret_cast<LiveModuleCountersExport>(
            held.back().symbol(live_module_counters_export));
        return counters ? counters() : nullptr;
    }

    ScratchDir scratch;
    fs::path bin8 = scratch.path() / "bin 8";
    fs::path bin5 = scratch.path() / "bin 5";
    std::vector<platform::Library> held;
};

TEST_F(LiveLoaderTest, LoadsOnceAndReusesTheLibraryUntilReleased) {
    const LiveModuleCounters* counters = install(TEST_LIVE_MODULE, bin8 / "qornimbrellive6_64.so");
    ASSERT_TRUE(counters);

    qor::qorQuery_api* query = qor::qor_get_query_api(7, 8);
    ASSERT_TRUE(query);
    EXPECT_STREQ(query->instance_list(), live_module_instance_list);
    EXPECT_EQ(counters->initialized, 1);

    // Later requests neither search the registry nor look at their range again.
    use_no_registry();
    EXPECT_EQ(qor::qor_get_query_api(1, 2), query);
    EXPECT_EQ(counters->initialized, 1);

    // The test library has no scene API: that yields null and keeps the library loaded.
    EXPECT_EQ(qor::qor_get_scene_api(7, 8), nullptr);
    EXPECT_NE(qor::nimbrel_live_loader, nullptr);

    qor::qor_release_live();
    EXPECT_EQ(qor::nimbrel_live_loader, nullptr);
    EXPECT_EQ(counters->deleted, 1);
    qor::qor_release_live();

    use_registry_fixture("live_install.reg", scratch.path());
    EXPECT_TRUE(qor::qor_get_query_api(7, 8));
    EXPECT_EQ(counters->initialized, 2);
}

TEST_F(LiveLoaderTest, TriesWordSize32Before64) {
    const LiveModuleCounters* library32 = install(TEST_LIVE_MODULE, bin8 / "qornimbrellive6_32.so");
    const LiveModuleCounters* library64 = install(TEST_LIVE_MODULE, bin8 / "qornimbrellive6_64.so");
    ASSERT_TRUE(qor::qor_get_query_api(8, 8));
    EXPECT_EQ(library32->initialized, 1);
    EXPECT_EQ(library64->initialized, 0);
}

TEST_F(LiveLoaderTest, SkipsACandidateThatDoesNotLoad) {
    const LiveModuleCounters* library64 = install(TEST_LIVE_MODULE, bin8 / "qornimbrellive6_64.so");
    const fs::path candidate32 = bin8 / "qornimbrellive6_32.so";
    // A real library built for 32-bit x86 exports the live entry too: only its word size fails.
    ASSERT_FALSE(platform::Library::load(wide(TEST_WORD32_MODULE)));
    const std::pair<const char*, const char*> cases[] = {
        {"not a library", nullptr},
        {"a library of the other word size", TEST_WORD32_MODULE},
    };
    for (const auto& [label, module] : cases) {
        SCOPED_TRACE(label);
        if (module)
            fs::copy_file(module, candidate32, fs::copy_options::overwrite_existing);
        else
            std::ofstream(candidate32) << "not a library";
        const int loads_before = library64->initialized;
        ASSERT_TRUE(qor::qor_get_query_api(8, 8));
        EXPECT_EQ(library64->initialized, loads_before + 1);
        qor::qor_release_live();
    }
}

TEST_F(LiveLoaderTest, VersionsBelow6UseTheOldBaseName) {
    install(TEST_LIVE_MODULE, bin8 / "qornimbrellive64.so");
    EXPECT_FALSE(qor::qor_get_query_api(8, 8));
    const LiveModuleCounters* library = install(TEST_LIVE_MODULE, bin5 / "qornimbrellive64.so");
    ASSERT_TRUE(qor::qor_get_query_api(5, 5));
    EXPECT_EQ(library->initialized, 1);
}

TEST_F(LiveLoaderTest, FailuresReleaseTheLoader) {
    struct Case {
        const char* label;
        const char* module; // nullptr: no library at all
        int min_version;
        std::string why; // how the reason the user is shown ends
    };
    const Case cases[] = {
        {"no installation in range", TEST_LIVE_MODULE, 9,
         "no valid installation of Nimbrel 9 to 20 in the registry (BinName, ResourceFolder)"},
        {"no library", nullptr, 8, ""},
        {"no live export", TEST_LIVE_MODULE_WITHOUT_EXPORT, 8,
         "qornimbrellive6_64.so: the library has no entry point nimbrel_live_initialize"},
        {"null root", TEST_LIVE_MODULE_NULL_ROOT, 8,
         "qornimbrellive6_64.so: its entry point nimbrel_live_initialize gave no live library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path path = bin8 / "qornimbrellive6_64.so";
        fs::remove(path);
        if (c.module)
            fs::copy_file(c.module, path);
        EXPECT_EQ(qor::qor_get_query_api(c.min_version, 20), nullptr);
        EXPECT_EQ(qor::nimbrel_live_loader, nullptr);
        EXPECT_EQ(qor::qor_get_scene_api(c.min_version, 20), nullptr);
        EXPECT_EQ(qor::nimbrel_live_loader, nullptr);
        const std::string reason = qor::qor_last_load_failure();
        EXPECT_TRUE(reason.ends_with(c.why)) << reason;
        if (!c.module) { // every candidate's own reason, naming it
            EXPECT_NE(reason.find("qornimbrellive6_64.so"), std::string::npos) << reason;
        }
    }
}

TEST_F(LiveLoaderTest, NeverLoadsFromTheCurrentDirectory) {
    fs::path planted = scratch.path() / "planted";
    fs::create_directories(planted);
    fs::copy_file(TEST_LIVE_MODULE, planted / "qornimbrellive6_32.so");
    fs::copy_file(TEST_LIVE_MODULE, planted / "qornimbrellive6_64.so");
    fs::path previous = fs::current_path();
    fs::current_path(planted);
    qor::qorQuery_api* query = qor::qor_get_query_api(8, 8);
    fs::current_path(previous);
    EXPECT_EQ(query, nullptr);
}

// Whoever the caller, a name that is not absolute would be looked for along the library path or
// in the current folder, which here holds a working library by that very name: refused, with why.
TEST(LibraryLoad, NameThatIsNotAbsoluteFailsWithItsReason) {
    ScratchDir scratch;
    fs::create_directories(scratch.path() / "bin");
    fs::copy_file(TEST_LIVE_MODULE, scratch.path() / "bin" / "qornimbrellive6_64.so");
    fs::copy_file(TEST_LIVE_MODULE, scratch.path() / "qornimbrellive6_64.so");
    const fs::path previous = fs::current_path();
    fs::current_path(scratch.path());
    for (const char* name :
         {"qornimbrellive6_64.so", "./qornimbrellive6_64.so", "bin/qornimbrellive6_64.so"}) {
        SCOPED_TRACE(name);
        const platform::Result<platform::Library> loaded = platform::Library::load(wide(name));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.reason(), std::string(name) + ": not an absolute path");
    }
    fs::current_path(previous);
}

} // namespace
