// Pins the virtual slots of the scene API, the factory, the object layer and the node interface:
// the live library calls the scene API through its slots, and the other three are shared the same
// way.
#include "sceneapi/LightFactory.h"
#include "sceneapi/LightNode.h"
#include "sceneapi/qorScene_api.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "support/vtable_slot.h"

#include <gtest/gtest.h>

namespace {

using nimbrel_test::destructor_slots;
using nimbrel_test::slot_of;
using qor::qorScene_api;
using qor::qorSceneapi_oo;

// Callers built separately find these functions by position, so the list has to follow the
// declaration order of the class. A virtual function inserted before begin_group would push it
// from offset 4 to 5, and the loop would report it and each operation after it. One appended after
// error moves none of the listed slots, so it needs a new entry here and a higher count.
TEST(Slots, SceneApiOperationsFollowTheDestructorInOrder) {
    const size_t slots[] = {
        slot_of(&qorScene_api::reserved_void_op),
        slot_of(&qorScene_api::connect),
        slot_of(&qorScene_api::disconnect),
        slot_of(&qorScene_api::reserved_bool_op),
        slot_of(&qorScene_api::begin_group),
        slot_of(&qorScene_api::end_group),
        slot_of(&qorScene_api::begin_object),
        slot_of(&qorScene_api::end_object),
        slot_of(&qorScene_api::begin_geometry),
        slot_of(&qorScene_api::end_geometry),
        slot_of(&qorScene_api::begin_animation),
        slot_of(&qorScene_api::end_animation),
        slot_of(&qorScene_api::begin_load),
        slot_of(&qorScene_api::end_load),
        slot_of(&qorScene_api::begin_options),
        slot_of(&qorScene_api::end_options),
        slot_of(&qorScene_api::begin_camera),
        slot_of(&qorScene_api::end_camera),
        slot_of(&qorScene_api::begin_image),
        slot_of(&qorScene_api::end_image),
        slot_of(&qorScene_api::begin_output),
        slot_of(&qorScene_api::end_output),
        slot_of(&qorScene_api::begin_light),
        slot_of(&qorScene_api::end_light),
        slot_of(&qorScene_api::begin_accel),
        slot_of(&qorScene_api::end_accel),
        slot_of(&qorScene_api::transform),
        slot_of(&qorScene_api::set_transform),
        slot_of(&qorScene_api::scale),
        slot_of(&qorScene_api::rotate),
        slot_of(&qorScene_api::translate),
        slot_of(&qorScene_api::begin_matrix),
        slot_of(&qorScene_api::end_matrix),
        slot_of(&qorScene_api::begin_material),
        slot_of(&qorScene_api::use_material),
        slot_of(&qorScene_api::end_material),
        slot_of(&qorScene_api::assign_shader),
        slot_of(&qorScene_api::assign_shader_id),
        slot_of(&qorScene_api::begin_shader),
        slot_of(&qorScene_api::begin_shader_id),
        slot_of(&qorScene_api::end_shader),
        slot_of(&qorScene_api::current_shader),
        slot_of(&qorScene_api::push_shader),
        slot_of(&qorScene_api::pop_shader),
        slot_of(&qorScene_api::attribute),
        slot_of(&qorScene_api::link_shader_id),
        slot_of(&qorScene_api::link_shader),
        slot_of(&qorScene_api::begin_array),
        slot_of(&qorScene_api::end_array),
        slot_of(&qorScene_api::array_element),
        slot_of(&qorScene_api::int_query_a),
        slot_of(&qorScene_api::int_query_b),
        slot_of(&qorScene_api::reserved_int_op),
        slot_of(&qorScene_api::user_attribute),
        slot_of(&qorScene_api::raw_text),
        slot_of(&qorScene_api::set_mode),
        slot_of(&qorScene_api::version),
        slot_of(&qorScene_api::reserved_void_op2),
        slot_of(&qorScene_api::progress),
        slot_of(&qorScene_api::icon),
        slot_of(&qorScene_api::blob),
        slot_of(&qorScene_api::id),
        slot_of(&qorScene_api::flags),
        slot_of(&qorScene_api::reserved_bool_op2),
        slot_of(&qorScene_api::render),
        slot_of(&qorScene_api::print),
        slot_of(&qorScene_api::error),
    };
    // Catches an entry lost from the end of the list, which the loop would not notice because the
    // remaining slots would still match.
    ASSERT_EQ(std::size(slots), 67u);
    for (size_t k = 0; k < std::size(slots); ++k) {
        // The virtual destructor comes first and takes destructor_slots entries, two under the
        // Itanium C++ ABI and one under Microsoft's, so the operations are counted from there. The
        // message counts the destructor as operation 1: reserved_void_op at k = 0 is operation 2,
        // and error at k = 66 is operation 68.
        EXPECT_EQ(slots[k], destructor_slots + k) << "operation " << k + 2;
    }
}

TEST(Slots, FactoryObjectLayerAndNode) {
    // The destructor leads here as well, and the three functions that a factory overrides follow
    // it directly. A new virtual function has to go after close to leave these positions alone.
    EXPECT_EQ(slot_of(&qor::LightFactory::api), destructor_slots + 0);
    EXPECT_EQ(slot_of(&qor::LightFactory::write_header), destructor_slots + 1);
    EXPECT_EQ(slot_of(&qor::LightFactory::close), destructor_slots + 2);

    using Transform = void (qorSceneapi_oo::*)(const double*);
    using TransformReplacing = void (qorSceneapi_oo::*)(const double*, bool);
    // transform is overloaded, so a cast has to pick which address is meant; the one-argument form
    // holds offset 21 and the replacing form 22. set_chars keeps its place although it refuses
    // each call, because removing it would shift the sixteen entries that follow.
    const size_t layer_slots[] = {
        slot_of(&qorSceneapi_oo::attach),
        slot_of(&qorSceneapi_oo::next_object_id),
        slot_of(&qorSceneapi_oo::emit),
        slot_of(&qorSceneapi_oo::progress),
        slot_of(&qorSceneapi_oo::begin_group),
        slot_of(&qorSceneapi_oo::end_group),
        slot_of(&qorSceneapi_oo::begin_shader),
        slot_of(&qorSceneapi_oo::end_shader),
        slot_of(&qorSceneapi_oo::set_chars),
        slot_of(&qorSceneapi_oo::set_string),
        slot_of(&qorSceneapi_oo::set_color),
        slot_of(&qorSceneapi_oo::set_vector),
        slot_of(&qorSceneapi_oo::set_double),
        slot_of(&qorSceneapi_oo::set_float),
        slot_of(&qorSceneapi_oo::set_int),
        slot_of(&qorSceneapi_oo::set_bool),
        slot_of(&qorSceneapi_oo::set_matrix_array),
        slot_of(&qorSceneapi_oo::set_int_array),
        slot_of(&qorSceneapi_oo::set_float_array),
        slot_of(&qorSceneapi_oo::set_double_array),
        slot_of(&qorSceneapi_oo::set_vector3f_array),
        slot_of(static_cast<Transform>(&qorSceneapi_oo::transform)),
        slot_of(static_cast<TransformReplacing>(&qorSceneapi_oo::transform)),
        slot_of(&qorSceneapi_oo::flags),
        slot_of(&qorSceneapi_oo::api),
    };
    // As with the scene API, the count guards the end of the list: without it, a dropped api entry
    // would pass unseen.
    ASSERT_EQ(std::size(layer_slots), 25u);
    for (size_t k = 0; k < std::size(layer_slots); ++k) {
        EXPECT_EQ(layer_slots[k], destructor_slots + k) << "operation " << k + 2;
    }

    // The node's destructor comes last.
    EXPECT_EQ(slot_of(&qor::LightNode::emit), 0u);
    // With no destructor entries ahead of them, the node's functions count from 0 whatever the
    // platform, so destructor_slots is left out of these three checks. Declaring the destructor
    // first would raise each of them by that amount and break callers that use the old positions.
    EXPECT_EQ(slot_of(&qor::LightNode::define), 1u);
    EXPECT_EQ(slot_of(&qor::LightNode::is_defined), 2u);
}

} // namespace
