// Pins the virtual slots of the live library's interfaces, which are shared with another module.
#include "importers/sceneapi/livelink/qorLive.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

/// The vtable index that a pointer to a virtual member holds under the Itanium C++ ABI, which both
/// our compilers follow: one plus the byte offset into the vtable.
template <typename Member> size_t slot_of(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(ptrdiff_t));
    ptrdiff_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    return size_t(raw[0] - 1) / sizeof(void*);
}

// A virtual destructor fills two slots: the complete and the deleting destructor.
constexpr size_t kDestructorSlots = 2;

TEST(LiveInterfaces, RootSlotsFollowTheDestructor) {
    EXPECT_EQ(slot_of(&qor::qorLive::scene_api), kDestructorSlots + 0);
    EXPECT_EQ(slot_of(&qor::qorLive::query_api), kDestructorSlots + 1);
}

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
