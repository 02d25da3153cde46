// Groups as scene API calls: their block, flags, transform and the order of their children.
#include "scene/QorGroup.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "support/RecordingSceneApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using nimbrel_test::RecordedScene;
using qor::QorGroup;

/// A leaf that shows where it was emitted.
class Marker final : public qor::LightNode {
public:
    // The label is the marker's whole identity: each test picks a distinct one so that a line of
    // the recorded text can be traced back to one node.
    explicit Marker(std::string label) : label_(std::move(label)) {}
    // Goes straight to the scene API, so the marker leaves exactly one print line at the point
    // where its parent reached it.
    void emit(qor::qorSceneapi_oo& layer) override { layer.api()->print(label_.c_str()); }
    void define(qor::qorSceneapi_oo&) override {}
    bool is_defined() override { return false; }

private:
    std::string label_;
};

TEST(QorGroup, EmptyGroupWritesOnlyItsBlock) {
    RecordedScene scene;
    QorGroup group("g");
    // Null children are dropped rather than stored: both lists stay empty, and the emission below
    // has no null entry to follow.
    group.add_child(nullptr);
    group.add_group(nullptr);
    scene.layer().emit(group);
    EXPECT_TRUE(group.nodes().empty());
    EXPECT_TRUE(group.groups().empty());
    EXPECT_EQ(scene.text(), "begin_group(\"g\", true)\n"
                            "end_group()\n");
}

// The matrix is set before the flags, yet flags come out first, so the order of lines does not
// follow the order of setter calls. An identity matrix is not skipped either: once set, it is
// written, while a group that was never given one writes no transform line.
TEST(QorGroup, WritesFlagsThenCombiningTransformEvenForIdentity) {
    RecordedScene scene;
    QorGroup group("g");
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    group.set_matrix(identity);
    // 0x8401 is 32768 + 1024 + 1, recorded in decimal as 33793.
    group.set_flags(0x8401);
    scene.layer().emit(group);
    EXPECT_EQ(scene.text(), "begin_group(\"g\", true)\n"
                            "flags(33793)\n"
                            "transform(1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1)\n"
                            "end_group()\n");
}

TEST(QorGroup, TransformIsCopiedInStorageOrder) {
    RecordedScene scene;
    QorGroup group("g");
    // The values differ enough to expose a transpose: written the other way round, the line would
    // start 1 5 9 10.5 instead of 1 2 3 4.
    double m[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 10.5, 20.25, -30, 1};
    group.set_matrix(m);
    m[12] = 99; // the group keeps its own copy
    scene.layer().emit(group);
    // Call 0 is begin_group; no flags were set, so the transform follows directly as call 1.
    EXPECT_EQ(scene.recording().calls().at(1),
              "transform(1 2 3 4 5 6 7 8 9 10 11 12 10.5 20.25 -30 1)");
}

// Groups and leaves are added alternately, and the output still has both leaves first. Within each
// kind the order of adding is kept.
TEST(QorGroup, LeafNodesComeBeforeChildGroupsWhateverTheCallOrder) {
    RecordedScene scene;
    QorGroup group("parent");
    group.add_group(std::make_shared<QorGroup>("first group"));
    group.add_child(std::make_shared<Marker>("first leaf"));
    group.add_group(std::make_shared<QorGroup>("second group"));
    auto shared_leaf = std::make_shared<Marker>("second leaf");
    group.add_child(shared_leaf);
    // Adding the same node twice is allowed and writes it twice; the list does not remove
    // duplicates.
    group.add_child(shared_leaf);
    scene.layer().emit(group);
    EXPECT_EQ(scene.text(), "begin_group(\"parent\", true)\n"
                            "print(\"first leaf\")\n"
                            "print(\"second leaf\")\n"
                            "print(\"second leaf\")\n"
                            "begin_group(\"first group\", true)\n"
                            "end_group()\n"
                            "begin_group(\"second group\", true)\n"
                            "end_group()\n"
                            "end_group()\n");
}

TEST(QorGroup, CreatedGroupIsTheOneTheParentHolds) {
    RecordedScene scene;
    QorGroup parent("body");
    auto child = parent.create_group("appearance");
    ASSERT_EQ(parent.groups().size(), 1u);
    // Compares pointers, not contents: the flags and the leaf added through child below must show
    // up when the parent is emitted.
    EXPECT_EQ(parent.groups().front(), child);
    child->set_flags(0x10000);
    child->add_child(std::make_shared<Marker>("mesh"));
    scene.layer().emit(parent);
    EXPECT_EQ(scene.text(), "begin_group(\"body\", true)\n"
                            "begin_group(\"appearance\", true)\n"
                            "flags(65536)\n"
                            "print(\"mesh\")\n"
                            "end_group()\n"
                            "end_group()\n");
}

// Freeing a tree takes the child groups of the groups that die with it; a group held elsewhere
// keeps its own.
TEST(QorGroup, GroupKeptPastItsParentStillHoldsItsChildren) {
    auto parent = std::make_unique<QorGroup>("parent");
    std::shared_ptr<QorGroup> kept = parent->create_group("kept");
    // The returned handles are temporaries, so after this line the child is owned only by the kept
    // group and the grandchild only by the child.
    kept->create_group("child")->create_group("grandchild");
    // Drops the parent's reference to the kept group, leaving the local handle as its owner.
    parent.reset();
    ASSERT_EQ(kept->groups().size(), 1u);
    // Stops the test here on a null entry, before the emission would walk into it.
    ASSERT_NE(kept->groups().front(), nullptr) << "freeing the parent took the kept group's child";
    RecordedScene scene;
    scene.layer().emit(*kept);
    EXPECT_EQ(scene.text(), "begin_group(\"kept\", true)\n"
                            "begin_group(\"child\", true)\n"
                            "begin_group(\"grandchild\", true)\n"
                            "end_group()\n"
                            "end_group()\n"
                            "end_group()\n");
}

} // namespace
