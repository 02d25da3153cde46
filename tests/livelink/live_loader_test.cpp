// The live library loader: which files it tries, in what order, and what it releases when it fails.
#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "livelink/live_module.h"
#include "livelink/registry_fixture.h"
#include "platform/library.h"
#include "platform/paths.h"
#include "support/case_names.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace nimbrel_test;

// Checks the loader at two levels: a table compares the candidate list alone, and fixture tests
// send real requests to a scratch installation whose bin folders hold copies of small test
// modules. Modules placed through install are opened by the test as well, and the counters inside
// them tell which copy the loader started and deleted. The loader keeps its library in one
// process-wide pointer, so a test places its modules before the request that should find them, and
// the teardown releases the loader. The last group calls Library::load directly with relative
// names.
struct CandidatesCase {
    int major_version;
    const wchar_t* fallback_folder;
    // Compared as a vector, so the order of the candidates counts as much as their names.
    std::vector<std::wstring> expected;
};

class LiveLibraryCandidates : public testing::TestWithParam<CandidatesCase> {};

// L"B" takes the place of the bin folder. For version 8 and fallback F the list is B with 32, B
// with 64, F with 32, F with 64: the folder changes last.
TEST_P(LiveLibraryCandidates, ByMajorVersion) {
    const CandidatesCase& c = GetParam();
    EXPECT_EQ(qor::live_library_candidates(L"B", c.major_version, c.fallback_folder), c.expected);
}

// Joins with the platform's own function, so the expected paths carry the same separator as the
// loader's.
std::wstring in(const wchar_t* folder, const wchar_t* name) {
    return platform::join_path(folder, name);
}

// Versions 6 and 5 sit on either side of the change of base name: 6 still expects
// qornimbrellive6_32.so, 5 expects qornimbrellive32.so.
INSTANTIATE_TEST_SUITE_P(
    LiveLoader, LiveLibraryCandidates,
    testing::Values(
        CandidatesCase{8,
                       L"F",
                       {in(L"B", L"qornimbrellive6_32.so"), in(L"B", L"qornimbrellive6_64.so"),
                        in(L"F", L"qornimbrellive6_32.so"), in(L"F", L"qornimbrellive6_64.so")}},
        CandidatesCase{
            6, L"", {in(L"B", L"qornimbrellive6_32.so"), in(L"B", L"qornimbrellive6_64.so")}},
        CandidatesCase{5,
                       L"F",
                       {in(L"B", L"qornimbrellive32.so"), in(L"B", L"qornimbrellive64.so"),
                        in(L"F", L"qornimbrellive32.so"), in(L"F", L"qornimbrellive64.so")}}),
    [](const testing::TestParamInfo<CandidatesCase>& info) {
        // The version is the whole test name, and names in a suite must be unique, so a second
        // case for the same version needs another name scheme.
        return "major_version_" + std::to_string(info.param.major_version);
    });

/// A scratch installation of versions 8 and 5 with empty bin folders.
class LiveLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        use_registry_fixture("live_install.reg", scratch.path());
        // copy_file does not create parent folders, so both must exist before a test installs a
        // module.
        fs::create_directories(bin8);
        fs::create_directories(bin5);
    }
    // A loader left over would be reused by the next test in this process without a look at that
    // test's registry. This runs before the members are destroyed, so the modules in held are
    // still loaded.
    void TearDown() override { qor::qor_release_live(); }

    /// Copies a built test module to `path` and loads it here too, so that its counters can be read
    /// and outlive the loader's release.
    const LiveModuleCounters* install(const char* module, const fs::path& path) {
        fs::copy_file(module, path, fs::copy_options::overwrite_existing);
        // The system loads one file once per process and counts its users, so this handle and the
        // loader's later one share the same counters.
        platform::Result<platform::Library> loaded = platform::Library::load(wide(path));
        if (!loaded) {
            return nullptr;
        }
        // Stored before the symbol is used: the returned pointer leads into the module's static
        // data and is valid only while the module stays loaded.
        held.push_back(std::move(*loaded));
        auto counters = reinterpret_cast<LiveModuleCountersExport>(
            held.back().symbol(live_module_counters_export));
        return counters ? counters() : nullptr;
    }

    // Declared first because bin8 and bin5 are built from its path; held comes last and is
    // therefore destroyed before the folder object.
    ScratchDir scratch;
    fs::path bin8 = scratch.path() / "bin 8";
    fs::path bin5 = scratch.path() / "bin 5";
    std::vector<platform::Library> held;
};

TEST_F(LiveLoaderTest, LoadsOnceAndReusesTheLibraryUntilReleased) {
    const LiveModuleCounters* counters = install(TEST_LIVE_MODULE, bin8 / "qornimbrellive6_64.so");
    ASSERT_TRUE(counters);

    // Only bin 8 has a library, so the range 7 to 8 has to lead to version 8.
    qor::qorQuery_api* query = qor::qor_get_query_api(7, 8);
    ASSERT_TRUE(query);
    EXPECT_STREQ(query->instance_list(), live_module_instance_list);
    EXPECT_EQ(counters->initialized, 1);

    // Later requests neither search the registry nor look at their range again.
    use_no_registry();
    // With an empty registry and a range without an installation, a new search would fail, so
    // getting the same pointer shows reuse.
    EXPECT_EQ(qor::qor_get_query_api(1, 2), query);
    EXPECT_EQ(counters->initialized, 1);

    // The test library has no scene API: that yields null and keeps the library loaded.
    EXPECT_EQ(qor::qor_get_scene_api(7, 8), nullptr);
    EXPECT_NE(qor::nimbrel_live_loader, nullptr);

    qor::qor_release_live();
    EXPECT_EQ(qor::nimbrel_live_loader, nullptr);
    // The module's root object counts its own deletion. The counter can still be read because held
    // keeps the module loaded after the loader lets go.
    EXPECT_EQ(counters->deleted, 1);
    qor::qor_release_live();

    // The registry was emptied above, and after a release the loader has to search again.
    use_registry_fixture("live_install.reg", scratch.path());
    EXPECT_TRUE(qor::qor_get_query_api(7, 8));
    // The count goes from 1 to 2 instead of starting over, as the module was never unloaded in
    // between.
    EXPECT_EQ(counters->initialized, 2);
}

// Both names hold copies of the same module, so only the order of the candidates decides which
// counter rises.
TEST_F(LiveLoaderTest, TriesWordSize32Before64) {
    const LiveModuleCounters* library32 = install(TEST_LIVE_MODULE, bin8 / "qornimbrellive6_32.so");
    const LiveModuleCounters* library64 = install(TEST_LIVE_MODULE, bin8 / "qornimbrellive6_64.so");
    ASSERT_TRUE(qor::qor_get_query_api(8, 8));
    EXPECT_EQ(library32->initialized, 1);
    EXPECT_EQ(library64->initialized, 0);
}

struct CandidateCase {
    const char* label;
    const char* module; // nullptr: a file that is no library
};

// LiveLoaderTest is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CandidateThatDoesNotLoad : public LiveLoaderTest,
                                 public testing::WithParamInterface<CandidateCase> {};

TEST_P(CandidateThatDoesNotLoad, IsSkipped) {
    // The good library takes the later place, so it is reached only if the bad 32 candidate before
    // it is passed over.
    const LiveModuleCounters* library64 = install(TEST_LIVE_MODULE, bin8 / "qornimbrellive6_64.so");
    const fs::path candidate32 = bin8 / "qornimbrellive6_32.so";
    // A real library built for 32-bit x86 exports the live entry too: only its word size fails.
    ASSERT_FALSE(platform::Library::load(wide(TEST_WORD32_MODULE)));
    if (GetParam().module) {
        fs::copy_file(GetParam().module, candidate32, fs::copy_options::overwrite_existing);
    } else {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader tries the file.
        std::ofstream(candidate32) << "not a library";
    }
    // Measured as a difference, so the check does not depend on the counter starting at zero.
    const int loads_before = library64->initialized;
    ASSERT_TRUE(qor::qor_get_query_api(8, 8));
    EXPECT_EQ(library64->initialized, loads_before + 1);
}

const CandidateCase unloadable_candidates[] = {
    {"not a library", nullptr},
    {"a library of the other word size", TEST_WORD32_MODULE},
};
INSTANTIATE_TEST_SUITE_P(LiveLoaderTest, CandidateThatDoesNotLoad,
                         testing::ValuesIn(unloadable_candidates), LabelName());

TEST_F(LiveLoaderTest, VersionsBelow6UseTheOldBaseName) {
    // The old name in version 8's folder has to be ignored, though the same module under that name
    // loads for version 5 below. The folder beside the loader must hold no live library either, or
    // the fallback would answer the first request.
    install(TEST_LIVE_MODULE, bin8 / "qornimbrellive64.so");
    EXPECT_FALSE(qor::qor_get_query_api(8, 8));
    const LiveModuleCounters* library = install(TEST_LIVE_MODULE, bin5 / "qornimbrellive64.so");
    ASSERT_TRUE(qor::qor_get_query_api(5, 5));
    EXPECT_EQ(library->initialized, 1);
}

struct FailureCase {
    const char* label;
    const char* module; // nullptr: no library at all
    int min_version;
    // Compared with the end of the reason only, because the text before it can contain the scratch
    // path, which differs between runs.
    const char* why; // how the reason the user is shown ends
};

class LoaderFailure : public LiveLoaderTest, public testing::WithParamInterface<FailureCase> {};

// Asks for both interfaces in turn: the first failure must leave no loader behind that the second
// request could take for a loaded one.
TEST_P(LoaderFailure, ReleasesTheLoader) {
    const FailureCase& c = GetParam();
    if (c.module) {
        fs::copy_file(c.module, bin8 / "qornimbrellive6_64.so");
    }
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

// The first case puts a working library in bin 8 but asks for 9 to 20, so the version range alone
// makes it fail. The last two get as far as opening the module and fail at its entry point.
const FailureCase loader_failures[] = {
    {"no installation in range", TEST_LIVE_MODULE, 9,
     "no valid installation of Nimbrel 9 to 20 in the registry (BinName, ResourceFolder)"},
    {"no library", nullptr, 8, ""},
    {"no live export", TEST_LIVE_MODULE_WITHOUT_EXPORT, 8,
     "qornimbrellive6_64.so: the library has no entry point nimbrel_live_initialize"},
    {"null root", TEST_LIVE_MODULE_NULL_ROOT, 8,
     "qornimbrellive6_64.so: its entry point nimbrel_live_initialize gave no live library"},
};
INSTANTIATE_TEST_SUITE_P(LiveLoaderTest, LoaderFailure, testing::ValuesIn(loader_failures),
                         LabelName());

// Bin 8 stays empty while both names of version 8 lie in the current folder, so a library can be
// found only by looking there.
TEST_F(LiveLoaderTest, NeverLoadsFromTheCurrentDirectory) {
    fs::path planted = scratch.path() / "planted";
    fs::create_directories(planted);
    fs::copy_file(TEST_LIVE_MODULE, planted / "qornimbrellive6_32.so");
    fs::copy_file(TEST_LIVE_MODULE, planted / "qornimbrellive6_64.so");
    fs::path previous = fs::current_path();
    fs::current_path(planted);
    qor::qorQuery_api* query = qor::qor_get_query_api(8, 8);
    // The current folder belongs to the whole process, so it is put back before the result is
    // checked.
    fs::current_path(previous);
    EXPECT_EQ(query, nullptr);
}

struct RelativeName {
    const char* label;
    const char* name;
};

class RelativeLibraryName : public testing::TestWithParam<RelativeName> {};

// Whoever the caller, a name that is not absolute would be looked for along the library path or
// in the current folder, which here holds a working library by that very name: refused, with why.
TEST_P(RelativeLibraryName, FailsWithItsReason) {
    const std::string name = GetParam().name;
    ScratchDir scratch;
    fs::create_directories(scratch.path() / "bin");
    // With the two copies each tested name points at a real file: the bare name and ./ at the one
    // in the scratch folder, bin/ at the one below it. The refusal therefore cannot come from a
    // missing file.
    fs::copy_file(TEST_LIVE_MODULE, scratch.path() / "bin" / "qornimbrellive6_64.so");
    fs::copy_file(TEST_LIVE_MODULE, scratch.path() / "qornimbrellive6_64.so");
    const fs::path previous = fs::current_path();
    fs::current_path(scratch.path());
    const platform::Result<platform::Library> loaded = platform::Library::load(wide(name));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.reason(), name + ": not an absolute path");
    fs::current_path(previous);
}

// On POSIX a name without a slash is searched for along the library path, while one with a slash
// is taken from the current folder; the cases cover both routes.
const RelativeName relative_names[] = {
    {"bare name", "qornimbrellive6_64.so"},
    {"in the current folder", "./qornimbrellive6_64.so"},
    {"in a folder below", "bin/qornimbrellive6_64.so"},
};
INSTANTIATE_TEST_SUITE_P(LibraryLoad, RelativeLibraryName, testing::ValuesIn(relative_names),
                         LabelName());

} // namespace
