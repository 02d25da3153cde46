// Stopping the add-in while the live library is still loaded: nothing of it may outlive the stop.
#include "addin/AddinLifecycle.h"
#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "livelink/live_module.h"
#include "livelink/registry_fixture.h"
#include "platform/library.h"
#include "sim/SimApplication.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(AddinLifecycle, StopReleasesTheLiveLibraryAndItsLoader) {
    adsk::sim::InstalledApplication application;
    nimbrel_test::ScratchDir scratch;
    nimbrel_test::use_registry_fixture("live_install.reg", scratch.path());
    const fs::path library = scratch.path() / "bin 8" / "qornimbrellive6_64.so";
    fs::create_directories(library.parent_path());
    fs::copy_file(TEST_LIVE_MODULE, library);
    // Held here as well, so that its counters can be read after the add-in let go of it.
    platform::Result<platform::Library> loaded =
        platform::Library::load(nimbrel_test::wide(library));
    ASSERT_TRUE(loaded) << loaded.reason();
    platform::Library held = std::move(*loaded);
    auto counters =
        reinterpret_cast<LiveModuleCountersExport>(held.symbol(live_module_counters_export))();

    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(start_addin());
        ASSERT_TRUE(qor::qor_get_query_api(7, 8));
        ASSERT_NE(qor::nimbrel_live_loader, nullptr);
        ASSERT_TRUE(stop_addin());
        EXPECT_EQ(qor::nimbrel_live_loader, nullptr);
        EXPECT_EQ(counters->initialized, cycle);
        EXPECT_EQ(counters->deleted, cycle);
    }
}

} // namespace
