// Pins the virtual slots that the scene classes add after the node interface's: the order in their
// headers is a binary interface like the node's own.
#include "scene/LightCamera.h"
#include "scene/LightGeometry.h"
#include "scene/LightModule.h"
#include "scene/Material.h"
#include "support/vtable_slot.h"

#include <gtest/gtest.h>

namespace {

using nimbrel_test::destructor_slots;
using nimbrel_test::slot_of;

// emit, define and is_defined come first, then the destructor.
constexpr size_t first_own_slot = 3 + destructor_slots;

TEST(Slots, SceneClassesAddTheirOperationsAfterTheNodeDestructor) {
    const size_t geometry_slots[] = {
        slot_of(&qor::LightGeometry::data_size), slot_of(&qor::LightGeometry::set_material),
        slot_of(&qor::LightGeometry::material),  slot_of(&qor::LightGeometry::set_name),
        slot_of(&qor::LightGeometry::name),
    };
    for (size_t k = 0; k < std::size(geometry_slots); ++k) {
        EXPECT_EQ(geometry_slots[k], first_own_slot + k) << "LightGeometry operation " << k;
    }

    EXPECT_EQ(slot_of(&qor::Material::write_shader), first_own_slot);
    EXPECT_EQ(slot_of(&qor::LightModule::write_options), first_own_slot);
    EXPECT_EQ(slot_of(&qor::LightCamera::write_environment), first_own_slot);
    EXPECT_EQ(slot_of(&qor::LightGeometry::is_defined), 2u)
        << "inherited slots stay where they are";
}

} // namespace
