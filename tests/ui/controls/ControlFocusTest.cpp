/*
 * Checks that a text field holding the keyboard focus stops the walking rig, so that typing does
 * not move the user. The field's select and deselect events set and clear the walker's focus
 * holder, and the effect is measured as the distance covered while the forward key is held. Input
 * and the finished-loading flag are shared state, so they are set up before each test and reset
 * after it.
 */
#include <gtest/gtest.h>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "navigation/inspection/FirstPersonController.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/ControlFocus.h"
#include "ui/controls/MaterialInputField.h"

namespace Quorvanta::Tests {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::Player;
using engine::SceneObject;
using engine::Vector3;

// A walking rig on a floor after the load, and a text field on a canvas.
class ControlFocusTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(0.02);
    Input::Reset();
    Json::JsonLoaderObject::finishedLoading() = true;
    auto* floor = SceneObject::Create("Floor")->AddComponent<engine::BoxCollider>();
    // A box 1 high centred at -0.5 has its top at 0, just below the rig's start at 0.08.
    floor->transform()->position(Vector3(0.0f, -0.5f, 0.0f));
    floor->size = Vector3(4.0f, 1.0f, 4.0f);
    rig = SceneObject::Create("Inspector");
    rig->transform()->position(Vector3(0.0f, 0.08f, 0.0f));
    rig->AddComponent<engine::CharacterController>()->center = Vector3(0.0f, 1.0f, 0.0f);
    walker = rig->AddComponent<ViewHandling::FirstPersonController>();
    // Gravity is off, so the forward key is the only thing meant to move the rig.
    walker->m_GravityMultiplier = 0.0f;
    walker->m_RunSpeed = 1.0f;
    field = UI::MaterialInputField::Create(engine::UIFactory::CreateCanvas()->transform());
    // Two frames let the new components start before a test uses them.
    Player::Run(2);
  }
  void TearDown() override {
    Input::Reset();
    Json::JsonLoaderObject::finishedLoading() = false;
    EngineTest::TearDown();
  }
  // How far the rig walks forwards while the key is held for `frames` frames.
  float Walked(int frames) {
    const float start = rig->transform()->position().z;
    Input::state().PressKey(KeyCode::UpArrow);
    Player::Run(frames);
    // The key is let go before returning, so a later call starts from a fresh press.
    Input::state().ReleaseKey(KeyCode::UpArrow);
    return rig->transform()->position().z - start;
  }
  SceneObject* rig = nullptr;
  ViewHandling::FirstPersonController* walker = nullptr;
  UI::MaterialInputField* field = nullptr;
};

TEST_F(ControlFocusTest, AFocusedFieldBlocksWalkingUntilItLosesTheFocus) {
  field->inputField->onSelect.Invoke("");
  EXPECT_EQ(walker->hasKeyboardFocus.get(), field->sceneObject());
  // Fifteen frames of 0.02 s are 0.3 s of holding the key, the same span that must give more than
  // 0.1 once the field is left.
  EXPECT_FLOAT_EQ(Walked(15), 0.0f);

  // Another control giving up the focus leaves the field's hold in place.
  SceneObject* other = SceneObject::Create("Other");
  // A release counts only when it comes from the current holder; otherwise a control losing focus
  // late could free the keys while the user types elsewhere.
  UI::ControlFocus::Report(other, false);
  EXPECT_FLOAT_EQ(Walked(15), 0.0f);

  field->inputField->onDeselect.Invoke("");
  EXPECT_EQ(walker->hasKeyboardFocus.get(), nullptr);
  EXPECT_GT(Walked(15), 0.1f);
}

}  // namespace
}  // namespace Quorvanta::Tests
