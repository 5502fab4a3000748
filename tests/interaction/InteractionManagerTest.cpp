/*
 * Checks the static side of the interaction system: the registry of interactables, the device
 * list, the touch flags and the pointer state. These are handed out by reference, so the tests
 * write straight into them, make a manager or wrapper call and read the outcome back from small
 * recording devices or from the registry. The manager component itself is added only where the
 * test is about how the pointer device gets made. engine::Engine::Reset drops the shared state,
 * which lets one test run through two worlds.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "interaction/InteractionManager.h"
#include "interaction/MouseDevice.h"
#include "interaction/MouseWrapper.h"
#include "interaction/TouchDevice.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using InteractionSystem::IInteractable;
using InteractionSystem::InteractionDevice;
using InteractionSystem::InteractionManager;
using InteractionSystem::MouseWrapper;

class CountingDevice : public InteractionDevice {
 public:
  explicit CountingDevice(bool vr) : vr_(vr) {}
  void Setup() override { ++setups; }
  void ResetHand() override { ++handResets; }
  bool isVRController() const override { return vr_; }
  int setups = 0;
  int handResets = 0;

 private:
  bool vr_;
};

class InteractionManagerTest : public engine::testing::EngineTest {};

TEST_F(InteractionManagerTest, ClearInteractionsEmptiesTheRegistryAndSetsEveryDeviceUpAgain) {
  auto pointer = std::make_shared<CountingDevice>(false);
  auto hand = std::make_shared<CountingDevice>(true);
  // The null slot must be stepped over, not called, and it also survives: the size is still 3
  // after clearing.
  InteractionManager::inputs() = {pointer, nullptr, hand};
  InteractionManager::interactables()["Placement"] = std::vector<IInteractable*>{nullptr};
  InteractionManager::interactables()[""] = {};

  InteractionManager::ClearInteractions();
  EXPECT_TRUE(InteractionManager::interactables().empty());
  EXPECT_EQ(pointer->setups, 1);
  // Hands are reset only on devices that report themselves as VR controllers, so the same clearing
  // gives 0 here and 1 for hand.
  EXPECT_EQ(pointer->handResets, 0);
  EXPECT_EQ(hand->setups, 1);
  EXPECT_EQ(hand->handResets, 1);
  EXPECT_EQ(InteractionManager::inputs().size(), 3u) << "the devices stay";
}

TEST_F(InteractionManagerTest, StaticStateStartsAfreshInEachWorld) {
  InteractionManager::isTouch() = true;
  InteractionManager::inputs().push_back(std::make_shared<CountingDevice>(false));
  engine::Engine::Reset();
  // Both values were changed before the reset, so reading the defaults shows that neither is
  // carried over.
  EXPECT_FALSE(InteractionManager::isTouch());
  EXPECT_TRUE(InteractionManager::inputs().empty());
}

TEST_F(InteractionManagerTest, PointerStateFollowsThePlatformUnlessAPlayerOwnsIt) {
  auto& input = engine::Input::state();
  input.SetMousePosition(engine::Vector3(10.0f, 20.0f, 0.0f));
  input.SetMouseButton(0, true);
  engine::Player::Run(1);
  MouseWrapper::UpdateMouse();
  EXPECT_EQ(MouseWrapper::mousePosition(), engine::Vector3(10.0f, 20.0f, 0.0f));
  EXPECT_FLOAT_EQ(MouseWrapper::mousePressure(), 1.0f);

  // While this flag is set, UpdateMouse leaves the stored pointer alone: it stays at (10, 20) with
  // pressure 1 although the platform now says (50, 60) and released.
  MouseWrapper::playbackTesting() = true;
  input.SetMousePosition(engine::Vector3(50.0f, 60.0f, 0.0f));
  input.SetMouseButton(0, false);
  engine::Player::Run(1);
  MouseWrapper::UpdateMouse();
  EXPECT_EQ(MouseWrapper::mousePosition(), engine::Vector3(10.0f, 20.0f, 0.0f));
  EXPECT_FLOAT_EQ(MouseWrapper::mousePressure(), 1.0f);

  MouseWrapper::playbackTesting() = false;
  MouseWrapper::UpdateMouse();
  EXPECT_FLOAT_EQ(MouseWrapper::mousePressure(), 0.0f);
}

TEST_F(InteractionManagerTest, TheManagerMakesOnePointerDeviceForTheRun) {
  engine::SceneObject::Create("Manager")->AddComponent<InteractionManager>();
  ASSERT_EQ(InteractionManager::inputs().size(), 1u);
  EXPECT_NE(dynamic_cast<InteractionSystem::TouchDevice*>(InteractionManager::inputs()[0].get()),
            nullptr);
  EXPECT_TRUE(InteractionManager::isTouch());
  EXPECT_NE(InteractionManager::GetToolDevice(), nullptr);

  engine::Engine::Reset();
  // The flag has to be set before the component is added, because the device is chosen and listed
  // by the time AddComponent returns.
  InteractionManager::pointerIsTouch() = false;
  engine::SceneObject::Create("Manager")->AddComponent<InteractionManager>();
  ASSERT_EQ(InteractionManager::inputs().size(), 1u);
  auto* device = InteractionManager::inputs()[0].get();
  EXPECT_NE(dynamic_cast<InteractionSystem::MouseDevice*>(device), nullptr);
  // The cast above would also succeed for a subclass of MouseDevice, so this one rules the touch
  // kind out.
  EXPECT_EQ(dynamic_cast<InteractionSystem::TouchDevice*>(device), nullptr);
  EXPECT_FALSE(InteractionManager::isTouch());
  // Later scene loads only reset the devices.
  engine::SceneObject::Create("Second")->AddComponent<InteractionManager>();
  InteractionManager::ClearInteractions();
  EXPECT_EQ(InteractionManager::inputs().size(), 1u);
}

class FrameCounter : public InteractionDevice {
 public:
  void Update() override { ++frames; }
  int frames = 0;
};

TEST_F(InteractionManagerTest, AWindowWithoutFocusStopsAMouseButNotTouch) {
  struct Case {
    bool touch;
    bool focused;
    int frames;
  };
  for (const Case& c : {Case{false, true, 1}, Case{false, false, 0}, Case{true, false, 1}}) {
    auto device = std::make_shared<FrameCounter>();
    // Assigning the whole list drops the device of the previous round, so only the new counter,
    // starting at 0, can receive the update.
    InteractionManager::inputs() = {device};
    InteractionManager::isTouch() = c.touch;
    engine::Application::isFocused(c.focused);
    InteractionManager::UpdateDevices();
    EXPECT_EQ(device->frames, c.frames) << c.touch << c.focused;
  }
  // The last case leaves the focus off, so it is put back.
  engine::Application::isFocused(true);
}

TEST_F(InteractionManagerTest, AnInteractableDestroyedWhileRegisteredIsDropped) {
  using InteractionSystem::testing::FakeInteractable;
  auto* kept = engine::SceneObject::Create("Kept")->AddComponent<FakeInteractable>();
  auto* gone = engine::SceneObject::Create("Gone")->AddComponent<FakeInteractable>();
  kept->filter = gone->filter = "Socket";
  // The one to be destroyed is registered first, so the toggle has to get past its entry and still
  // reach kept.
  InteractionManager::RegisterInteraction(gone);
  InteractionManager::RegisterInteraction(kept);
  engine::Object::DestroyImmediate(gone->sceneObject());
  InteractionManager::ToggleFilteredPoints("Socket", true);
  EXPECT_EQ(kept->calls, std::vector<std::string>{"highlight"});
  const std::vector<IInteractable*>* list = InteractionManager::FilteredList("Socket");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(*list, std::vector<IInteractable*>{kept});
}

}  // namespace
}  // namespace Quorvanta::Tests
