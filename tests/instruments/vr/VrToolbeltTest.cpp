/*
 * Exercises the belt that lays registered tools out in slots, opens them, shows them while a hand
 * is inside and puts taken ones back, along with the select and reset calls of VrToolUi. Tools are
 * registered before Belt() builds the belt, and the frame run after that is when its slots appear.
 * The tool registry, the input list and the teleport callbacks are shared between tests, so they
 * are reset, cleared or compared with an earlier count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Player.h"
#include "instruments/Tool.h"
#include "instruments/ToolManager.h"
#include "instruments/vr/VrToolUi.h"
#include "instruments/vr/VrToolbelt.h"
#include "interaction/InteractionDevice.h"
#include "interaction/InteractionManager.h"
#include "navigation/vr/VrTeleportPointer.h"
#include "tests/navigation/vr/VrTestSupport.h"
#include "ui/shell/LateParentTo.h"

namespace Quorvanta::VR::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;

// Euler angles come back from 0 to 360, so a slot turned left reads as 345; taking off 360 gives
// the -15 that the tables use.
float Yaw(const engine::Transform* t) {
  float y = t->eulerAngles().y;
  if (y > 180.0f) y -= 360.0f;
  return y;
}

// A belt at (0, 1, 0) following the head, whose slot template's material has the look
// properties; tools are registered by the tests.
class VrToolbeltTest : public VrFixture {
 protected:
  void SetUp() override {
    VrFixture::SetUp();
    // Tools left registered by an earlier test would otherwise get slots on this test's belt.
    Instruments::ToolManager::Reset();
    head->transform()->position(Vector3(0.0f, 1.0f, 5.0f));
  }
  VrToolbelt* Belt() {
    SceneObject* object = SceneObject::Create("Toolbelt");
    object->transform()->position(Vector3(0.0f, 1.0f, 0.0f));
    // The object stays inactive while it is put together, so the belt first wakes with its slot
    // template and follow target already set.
    object->SetActive(false);
    SceneObject* model = SceneObject::Create("Slot", object->transform());
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    engine::Material* material = engine::Material::Create("Standard");
    material->SetColor("_Color", engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
    material->SetColor("_SColor", engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
    // The rim starts at 0 so that the blend toward 1 can be measured from a known value.
    material->SetFloat("_Rim", 0.0f);
    material->SetFloat("_Thr", 0.0f);
    renderer->sharedMaterial(material);
    auto* follow = object->AddComponent<UI::LateParentTo>();
    follow->enabled(false);
    follow->target = head->transform();
    auto* belt = object->AddComponent<VrToolbelt>();
    belt->myModel = renderer;
    object->SetActive(true);
    return belt;
  }
  // The name given here is also what the hand's snap filter shows once the tool is open.
  Instruments::Tool* Tool(int i) {
    auto* tool =
        SceneObject::Create("Tool " + std::to_string(i))->AddComponent<Instruments::Tool>();
    tool->toolName = "Tool " + std::to_string(i);
    Instruments::ToolManager::RegisterTool(tool);
    return tool;
  }
};

// Neighbouring slots are 15 degrees apart for each count; only the first angle changes, -7.5 for 3
// tools and -15 for 4 or 5. The fan is not centred on zero: 4 tools run from -15 to 30.
TEST_F(VrToolbeltTest, SlotsFanOutAroundTheBelt) {
  struct Case {
    int tools;
    std::vector<float> angles;
  };
  for (const Case& c : {Case{4, {-15.0f, 0.0f, 15.0f, 30.0f}}, Case{3, {-7.5f, 7.5f, 22.5f}},
                        Case{5, {-15.0f, 0.0f, 15.0f, 30.0f, 45.0f}}}) {
    // Without this reset the second case would find 4 + 3 = 7 tools.
    Instruments::ToolManager::Reset();
    for (int i = 0; i < c.tools; ++i)
      Tool(i);
    VrToolbelt* belt = Belt();
    Player::Run(1);
    ASSERT_EQ(belt->slots.size(), static_cast<size_t>(c.tools));
    for (int i = 0; i < c.tools; ++i) {
      const engine::Transform* slot = belt->slots[static_cast<size_t>(i)]->transform();
      EXPECT_NEAR(Yaw(slot), c.angles[static_cast<size_t>(i)], 1e-3f) << c.tools << " " << i;
      Instruments::Tool* tool = belt->toolsInScene[static_cast<size_t>(i)].get();
      // The slot carries the whole offset, so a tool at rest has a zero local position under it.
      EXPECT_EQ(tool->transform()->parent(), slot);
      EXPECT_EQ(tool->transform()->localPosition(), Vector3());
    }
    // The template is only a pattern for the slots and is hidden once they exist.
    EXPECT_FALSE(belt->myModel->sceneObject()->activeSelf());
    belt->ResetToolbelt();
    EXPECT_TRUE(belt->slots.empty());
    // Destroyed at once so that two belts don't compete for the next case's tools.
    engine::Object::DestroyImmediate(belt->sceneObject());
  }
}

// The belt opens each tool in turn, and an open tool in VR hangs on the hand: each one is
// put away before the next opens, so the hand carries only the last (it kept them all).
TEST_F(VrToolbeltTest, TheHandCarriesOnlyTheLastToolTheBeltOpened) {
  auto hand = std::make_shared<InteractionSystem::InteractionDevice>();
  // The input list is static. It is emptied first so that this hand is the only device a tool can
  // attach to, and again at the end so that later tests don't find it.
  InteractionSystem::InteractionManager::inputs().clear();
  InteractionSystem::InteractionManager::AddInput(hand, true);
  std::vector<Instruments::Tool*> tools{Tool(0), Tool(1), Tool(2)};
  Belt();
  Player::Run(1);
  ASSERT_EQ(hand->trackedObjects.size(), 1u);
  EXPECT_EQ(hand->trackedObjects[0], tools[2]);
  EXPECT_EQ(hand->snapFilter, "Tool 2");
  InteractionSystem::InteractionManager::inputs().clear();
}

TEST_F(VrToolbeltTest, ToolsThatAreGoneAreSkippedAndTheBeltJoinsTheTeleportActions) {
  Tool(0);
  Instruments::Tool* gone = Tool(1);
  Tool(2);
  // The tool is destroyed while still registered, so the belt meets a dead entry between two live
  // ones and must make 2 slots, not 3.
  engine::Object::DestroyImmediate(gone->sceneObject());
  // The callback list may already hold entries from other belts, so only the growth by one is
  // checked.
  const size_t before = VrTeleportPointer::OnTeleportCallbacks().size();
  VrToolbelt* belt = Belt();
  Player::Run(1);
  EXPECT_EQ(belt->slots.size(), 2u);
  EXPECT_EQ(VrTeleportPointer::OnTeleportCallbacks().size(), before + 1);
}

TEST_F(VrToolbeltTest, AHandInTheBeltShowsTheToolsAndBlendsTheLook) {
  Tool(0);
  VrToolbelt* belt = Belt();
  // The belt notices a hand through trigger contact, so it needs a trigger collider of its own.
  belt->sceneObject()->AddComponent<engine::BoxCollider>()->isTrigger = true;
  Player::Run(1);
  Instruments::Tool* tool = belt->toolsInScene[0].get();
  Player::Run(1);
  EXPECT_FALSE(tool->sceneObject()->activeSelf());

  SceneObject* hand = SceneObject::Create("Hand");
  hand->tag("VrObject");
  hand->transform()->position(Vector3(0.0f, 1.0f, 0.0f));
  hand->AddComponent<engine::SphereCollider>()->radius = 0.05f;
  // Contact events need a Rigidbody on one of the two objects; a kinematic one keeps the hand from
  // falling out of the belt.
  hand->AddComponent<engine::Rigidbody>()->isKinematic = true;
  Player::Run(2);
  EXPECT_TRUE(belt->showingTools);
  EXPECT_TRUE(tool->sceneObject()->activeSelf());
  // 2 per second at 50 frames a second: 4 % a frame toward the active rim of 1.
  const float rim = belt->myMat->GetFloat("_Rim");
  // Two frames give 0.04 and then 0.04 + 0.96 * 0.04 = 0.078, which lies inside these bounds; a
  // look that switched at once would read 1.
  EXPECT_GT(rim, 0.0f);
  EXPECT_LT(rim, 0.1f);
  // After 200 more frames about 0.96^200, or 0.0003, of the gap is left, below the tolerance of
  // 0.001.
  Player::Run(200);
  EXPECT_NEAR(belt->myMat->GetFloat("_Rim"), 1.0f, 1e-3f);
  EXPECT_NEAR(belt->myMat->GetColor("_Color").r, 1.0f, 1e-3f);
  hand->transform()->position(Vector3(0.0f, 10.0f, 0.0f));
  Player::Run(2);
  EXPECT_FALSE(belt->showingTools);
  EXPECT_FALSE(tool->sceneObject()->activeSelf());
}

TEST_F(VrToolbeltTest, ResetToolPutsATakenToolBackIntoItsSlot) {
  Tool(0);
  Tool(1);
  VrToolbelt* belt = Belt();
  Player::Run(1);
  Instruments::Tool* tool = belt->toolsInScene[1].get();
  tool->transform()->SetParent(nullptr, true);
  tool->transform()->position(Vector3(3.0f, 2.0f, 1.0f));
  belt->ResetTool(1, true);
  // The tool is back under its slot as soon as the call returns, while its position is given 30
  // frames to glide to zero.
  EXPECT_EQ(tool->transform()->parent(), belt->slots[1]->transform());
  Player::Run(30);
  EXPECT_NEAR(tool->transform()->localPosition().magnitude(), 0.0f, 1e-4f);
  belt->ResetTool(7, false);  // outside the belt: nothing
}

TEST_F(VrToolbeltTest, SelectToolOpensAtTheRigsNormalScaleAndResetToolHidesIt) {
  Instruments::Tool* tool = Tool(0);
  tool->sceneObject()->SetActive(false);
  // The rig is shrunk to a quarter so the test can tell that opening a tool leaves the user's
  // scale as it was.
  rigObject->transform()->localScale(Vector3(0.25f, 0.25f, 0.25f));
  VrToolUi::SelectTool(tool);
  EXPECT_TRUE(tool->sceneObject()->activeSelf());
  EXPECT_EQ(Instruments::ToolManager::ActiveTool(), tool);
  EXPECT_FLOAT_EQ(rigObject->transform()->localScale().x, 0.25f);
  VrToolUi::ResetTool(tool);
  EXPECT_FALSE(tool->sceneObject()->activeSelf());
  // Nothing is checked afterwards; the call only has to return when given no tool.
  VrToolUi::SelectTool(nullptr);
}

}  // namespace
}  // namespace Quorvanta::VR::testing
