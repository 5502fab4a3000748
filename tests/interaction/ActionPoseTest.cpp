/*
 * Checks pose trees that mirror an object hierarchy, the positioner that returns an object to its
 * place, and the setup of grab handles. The pose tests look at the shape of the tree and at which
 * nodes received a target, while the positioner and handle tests inspect the real transforms
 * afterwards. No scene objects are shared through the fixture: each test builds what it needs, and
 * child indexes follow the order in which siblings are created.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "interaction/ActionPose.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/InteractionConfiguration.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;

class ActionPoseTest : public InteractionTest {};

TEST_F(ActionPoseTest, APoseOfAnObjectCoversItsWholeSubtree) {
  engine::SceneObject* root = engine::SceneObject::Create("Root");
  engine::SceneObject* a = engine::SceneObject::Create("A", root->transform());
  engine::SceneObject::Create("A1", a->transform());
  engine::SceneObject::Create("B", root->transform());
  a->transform()->localPosition(V(1.0f, 0.0f, 0.0f));

  const ActionPose pose(root);
  // A1 belongs to A, so the root pose has two direct children rather than three. A was created
  // first and therefore sits at index 0.
  ASSERT_EQ(pose.children.size(), 2u);
  ASSERT_EQ(pose.children[0].children.size(), 1u);
  EXPECT_TRUE(pose.children[1].children.empty());
  EXPECT_EQ(pose.children[0].position, V(1.0f, 0.0f, 0.0f));
  // One node per depth is checked, root, A and A1, so the default name and the target must reach
  // the deepest level too.
  for (const ActionPose* p : {&pose, &pose.children[0], &pose.children[0].children[0]}) {
    EXPECT_EQ(p->poseName, "Start");
    EXPECT_NE(p->poseTarget.get(), nullptr);
  }
}

TEST_F(ActionPoseTest, TargetsAreFilledWhereTheHierarchyHasChildren) {
  engine::SceneObject* root = engine::SceneObject::Create("Root");
  engine::SceneObject::Create("A", root->transform());
  engine::SceneObject::Create("B", root->transform());
  ActionPose pose;
  pose.poseTarget = root->transform();
  // Three child poses face only two child transforms. Indexes 0 and 1 pair with A and B; index 2
  // has no partner, so its target stays null, yet it and its own child are still visited and
  // flagged.
  pose.children.resize(3);
  pose.children[2].children.resize(1);
  pose.AddTargetsToChildren();
  EXPECT_NE(pose.children[0].poseTarget.get(), nullptr);
  EXPECT_NE(pose.children[1].poseTarget.get(), nullptr);
  EXPECT_EQ(pose.children[2].poseTarget.get(), nullptr);
  EXPECT_TRUE(pose.children[2].childrenHaveTargets) << "it still descends";
  EXPECT_TRUE(pose.childrenHaveTargets);
}

TEST_F(ActionPoseTest, MatchingComparesTheShapesOfTheTrees) {
  ActionPose a, b;
  EXPECT_TRUE(ActionPose::AreHierarchiesMatching(a, b));
  a.children.resize(2);
  b.children.resize(2);
  a.children[0].children.resize(1);
  // Both roots have two children, so comparing the counts at the top would wrongly match. The
  // extra level under the first child of a is what makes the trees differ.
  EXPECT_FALSE(ActionPose::AreHierarchiesMatching(a, b));
  b.children[0].children.resize(1);
  EXPECT_TRUE(ActionPose::AreHierarchiesMatching(a, b));
  EXPECT_EQ(ActionPose().scale, ActionPose::MISSING_SCALE);
}

TEST_F(ActionPoseTest, ThePositionerPutsAnObjectBackUnderItsParent) {
  engine::SceneObject* shelf = engine::SceneObject::Create("Shelf");
  engine::SceneObject* hand = engine::SceneObject::Create("Hand");
  engine::SceneObject* tool = engine::SceneObject::Create("Tool", shelf->transform());
  tool->transform()->localPosition(V(0.0f, 1.0f, 0.0f));
  auto* positioner = tool->AddComponent<DefaultPositioner>();
  // The default has to be recorded before the tool is moved, since it holds the shelf as parent
  // and (0, 1, 0) as local position. The two belong together: the same local position under the
  // hand would be a different place.
  positioner->SetAsDefault();
  tool->transform()->SetParent(hand->transform());
  tool->transform()->localPosition(V(5.0f, 5.0f, 5.0f));
  positioner->ResetTransform();
  EXPECT_EQ(tool->transform()->parent(), shelf->transform());
  EXPECT_EQ(tool->transform()->localPosition(), V(0.0f, 1.0f, 0.0f));
}

TEST_F(ActionPoseTest, GrabHandlesDefaultToTheObjectAndAreMadeOnce) {
  Interaction* part = Make("Part");
  InteractionConfiguration plain;
  // With no handle parent given, the part's own transform serves for both the ssHandle field and
  // the VR handle.
  plain.SetGrabHandleParent(nullptr, part);
  EXPECT_EQ(plain.ssHandle.get(), part->transform());
  EXPECT_EQ(plain.GetVRHandle(false), part->transform());

  engine::SceneObject* handles = engine::SceneObject::Create("Handles", part->transform());
  engine::SceneObject::Create("MouseAttachPoint", handles->transform());
  engine::SceneObject* vr =
      engine::SceneObject::Create("VrControllerAttachPoint", handles->transform());
  InteractionConfiguration config;
  // The hierarchy has no Left or Right object yet. This call creates them under
  // VrControllerAttachPoint, and repeating it must reuse them, so the child count stays at 2
  // instead of growing to 4.
  config.SetGrabHandleParent(handles->transform(), part);
  ASSERT_NE(config.vrHandleLeft.get(), nullptr);
  ASSERT_NE(config.vrHandleRight.get(), nullptr);
  EXPECT_EQ(config.vrHandleLeft->sceneObject()->name(), "Left");
  EXPECT_EQ(config.vrHandleLeft->parent(), vr->transform());
  EXPECT_EQ(vr->transform()->childCount(), 2);
  config.SetGrabHandleParent(handles->transform(), part);
  EXPECT_EQ(vr->transform()->childCount(), 2) << "found the second time";
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
