/*
 * Points a beam along +z at world-space buttons and checks which one is chosen and which enter and
 * exit events it gets; a last test turns a gaze panel away and back in the middle of its fade.
 * Buttons carry a recorder that writes hover events to one shared list, so the order of events
 * across buttons can be compared. The pointer does nothing before Init, so the tests place their
 * buttons, call Init and then run frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/RectTransform.h"
#include "navigation/vr/VRUIInteractableObject.h"
#include "navigation/vr/VRUIInteractablePointer.h"
#include "navigation/vr/VrGazeDetect.h"
#include "tests/navigation/vr/VrTestSupport.h"

namespace Quorvanta::VR::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;

// One list for the whole process, shared by the recorders of different buttons; SetUp clears it so
// that a test sees only its own events.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// Writes the pointer enter and exit it receives as "<object> enter" and "<object> exit".
class HoverRecorder : public engine::Behaviour,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler {
 public:
  QV_CLONEABLE(HoverRecorder)
  void OnPointerEnter(engine::PointerEventData&) override { Heard().push_back(name() + " enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Heard().push_back(name() + " exit"); }
};

// A pointer at the origin looking along +z; buttons on world-space canvases are placed in
// front of it by the tests.
class VRUIInteractablePointerTest : public VrFixture {
 protected:
  // Leaves the pointer without Init, so that each test can place its buttons first and one test
  // can check the idle state.
  void SetUp() override {
    VrFixture::SetUp();
    Heard().clear();
    SceneObject* hand = SceneObject::Create("Hand");
    pointer = hand->AddComponent<VRUIInteractablePointer>();
    tip = SceneObject::Create("Tip");
    pointer->pointerTip = tip->transform();
  }
  // Depth and sorting order are separate arguments, so a test can set the nearer button against
  // the one with the higher order.
  engine::Button* ButtonOn(const std::string& name, float z, int order) {
    engine::Canvas* canvas =
        engine::UIFactory::CreateCanvas(name + " canvas", engine::RenderMode::WorldSpace);
    canvas->sortingOrder(order);
    canvas->transform()->position(Vector3(0.0f, 0.0f, z));
    engine::Button* button = engine::UIFactory::CreateButton(canvas->transform(), name, name);
    // The canvas is in world space, so a size of 1 by 1 is in world units. With the local position
    // at zero, the button is centred on the pointer's line.
    dynamic_cast<engine::RectTransform*>(button->transform())
        ->sizeDelta(engine::Vector2(1.0f, 1.0f));
    button->transform()->localPosition(Vector3());
    button->sceneObject()->AddComponent<VRUIInteractableObject>();
    button->sceneObject()->AddComponent<HoverRecorder>();
    return button;
  }
  engine::LineRenderer* beam() const { return pointer->line.get(); }

  VRUIInteractablePointer* pointer = nullptr;
  SceneObject* tip = nullptr;
};

TEST_F(VRUIInteractablePointerTest, NothingHappensUntilInit) {
  ButtonOn("Near", 1.0f, 1);
  Player::Run(2);
  EXPECT_TRUE(Heard().empty());
  // The line is created by Init and not when the component is added.
  EXPECT_FALSE(pointer->line);
}

TEST_F(VRUIInteractablePointerTest, TheHigherSortingOrderWinsEvenBehind) {
  ButtonOn("Near", 1.0f, 1);
  ButtonOn("Far", 3.0f, 5);
  pointer->Init(pointer->transform(), true);
  Player::Run(2);
  // Two frames ran but only one enter was heard: the event marks a change of target and is not
  // repeated while the target stays.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Far enter"}));
  EXPECT_EQ(pointer->currentInteractable->name(), "Far");
  EXPECT_EQ(pointer->currentPointerColor, pointer->onPointerColor);
  EXPECT_TRUE(beam()->enabled());
  // The beam's second point lies at z 2.5, beyond Near at 1 and a little short of Far at 3.
  EXPECT_NEAR(beam()->GetPosition(1).z, 2.5f, 1e-3f);
  EXPECT_TRUE(tip->activeSelf());
}

TEST_F(VRUIInteractablePointerTest, APassthroughElementIsNeverChosenAndDoesNotBlock) {
  engine::Button* near = ButtonOn("Near", 1.0f, 9);
  // With order 9 against 1, Near would win if it counted at all, so Far being entered shows the
  // flag comes before the sorting order.
  near->GetComponent<VRUIInteractableObject>()->passthroughRaycasts = true;
  ButtonOn("Far", 3.0f, 1);
  pointer->Init(pointer->transform(), false);
  Player::Run(2);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Far enter"}));
}

TEST_F(VRUIInteractablePointerTest, ANonInteractableButtonLosesItsColliderAndTheBeamPassesOn) {
  engine::Button* near = ButtonOn("Near", 1.0f, 9);
  ButtonOn("Far", 3.0f, 1);
  pointer->Init(pointer->transform(), false);
  Player::Run(2);
  ASSERT_EQ(Heard(), (std::vector<std::string>{"Near enter"}));
  // Near is chosen first, so the change happens while it is being pointed at. Its collider has to
  // go as well, or it would still catch the beam in front of Far.
  near->interactable(false);
  Player::Run(2);
  EXPECT_FALSE(near->GetComponent<engine::BoxCollider>()->enabled());
  // The new target hears its enter before the old one hears its exit.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Near enter", "Far enter", "Near exit"}));
}

TEST_F(VRUIInteractablePointerTest, PointingAtNothingHidesTheBeamAndSendsExit) {
  engine::Button* near = ButtonOn("Near", 1.0f, 1);
  pointer->Init(pointer->transform(), true);
  Player::Run(2);
  // Moves the whole canvas behind the pointer. The button stays alive, so it can still receive its
  // exit.
  near->transform()->parent()->position(Vector3(0.0f, 0.0f, -5.0f));
  Player::Run(2);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Near enter", "Near exit"}));
  EXPECT_FALSE(beam()->enabled());
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_EQ(pointer->currentPointerColor, pointer->offPointerColor);
  EXPECT_FALSE(pointer->currentInteractable);
}

TEST_F(VRUIInteractablePointerTest, AGazePanelTurnedAwayAndBackFadesFromItsCurrentAlpha) {
  // The headset stands 2 m behind the panel, which faces away from it (+z).
  head->transform()->position(Vector3(0.0f, 0.0f, -2.0f));
  head->AddComponent<engine::BoxCollider>();
  head->layer(engine::Layers::NameToLayer("VR"));
  SceneObject* panel = SceneObject::Create("Panel");
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  // Starts hidden, so the fade in can be seen as a rising alpha.
  group->alpha(0.0f);
  auto* box = panel->AddComponent<engine::BoxCollider>();
  std::vector<bool> told;
  auto* gaze = panel->AddComponent<VrGazeDetect>();
  gaze->onFacingHeadsetUpdate = engine::Delegate<bool>([&told](bool on) { told.push_back(on); });
  Player::Run(10);
  EXPECT_TRUE(gaze->isFacingHeadset);
  EXPECT_TRUE(box->enabled());
  // Ten frames leave the fade unfinished, which the test needs: the panel is then turned away in
  // mid-fade.
  const float partway = group->alpha();
  EXPECT_GT(partway, 0.0f);
  EXPECT_LT(partway, 1.0f);

  panel->transform()->eulerAngles(Vector3(0.0f, 180.0f, 0.0f));
  Player::Run(1);
  EXPECT_FALSE(gaze->isFacingHeadset);
  // The collider and the interactable flag go off within one frame, without waiting for the alpha
  // to fall.
  EXPECT_FALSE(box->enabled());
  EXPECT_FALSE(group->interactable());
  const float turned = group->alpha();
  // The fade out has to start from the alpha reached so far: it may not jump up to 1 first, nor
  // drop straight to 0.
  EXPECT_LE(turned, partway + 1e-3f);
  EXPECT_GT(turned, 0.0f);
  panel->transform()->eulerAngles(Vector3());
  Player::Run(1);
  // The new fade starts where the alpha was, not from 0.
  EXPECT_GE(group->alpha(), turned - 1e-3f);
  // The delegate hears changes only: ten frames of facing the headset gave a single true.
  EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace Quorvanta::VR::testing
