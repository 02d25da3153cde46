// Runs from a folder that holds a live library beside the executable, as one shipped with the
// add-in would be.
#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "livelink/live_module.h"
#include "livelink/registry_fixture.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(LiveLoader, FallsBackToTheFolderOfItsOwnModule) {
    nimbrel_test::ScratchDir scratch;
    nimbrel_test::use_registry_fixture("live_install.reg", scratch.path());
    std::filesystem::create_directories(scratch.path() / "bin 8");
    qor::qorQuery_api* query = qor::qor_get_query_api(8, 8);
    ASSERT_TRUE(query);
    EXPECT_STREQ(query->instance_list(), live_module_instance_list);
    qor::qor_release_live();
}

} // namespace
