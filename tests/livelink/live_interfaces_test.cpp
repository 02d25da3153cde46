// Pins the virtual slots of the live library's interfaces, which are shared with another module.
#include "importers/sceneapi/livelink/qorLive.h"
#include "support/vtable_slot.h"

#include <gtest/gtest.h>

namespace {

using nimbrel_test::destructor_slots;
using nimbrel_test::slot_of;

// The virtual destructor comes first in the table, so the expected slots are counted from
// destructor_slots instead of from 0.
TEST(LiveInterfaces, RootSlotsFollowTheDestructor) {
    EXPECT_EQ(slot_of(&qor::qorLive::scene_api), destructor_slots + 0);
    EXPECT_EQ(slot_of(&qor::qorLive::query_api), destructor_slots + 1);
}

// Counting starts at 0, so no virtual function may be declared ahead of instance_list. The
// reserved entries hold slots 2, 4 and 5; dropping one would move scene_info away from 6.
TEST(LiveInterfaces, QuerySlots) {
    EXPECT_EQ(slot_of(&qor::qorQuery_api::instance_list), 0u);
    EXPECT_EQ(slot_of(&qor::qorQuery_api::attach_process), 1u);
    EXPECT_EQ(slot_of(&qor::qorQuery_api::reserved_op3), 2u);
    EXPECT_EQ(slot_of(&qor::qorQuery_api::detach_process), 3u);
    EXPECT_EQ(slot_of(&qor::qorQuery_api::reserved_op5), 4u);
    EXPECT_EQ(slot_of(&qor::qorQuery_api::reserved_op6), 5u);
    EXPECT_EQ(slot_of(&qor::qorQuery_api::scene_info), 6u);
}

} // namespace
