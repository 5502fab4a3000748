/*
 * Checks when input written through Input::state() reaches behaviours and actions as Player runs
 * frames. A test writes key state, runs whole frames and then compares the Time::frameCount()
 * values its callbacks noted, the first frame being 1. The input, the scene and the frame count
 * live in one global world, so the fixture resets that world before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

class InputFrameLoop : public testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

// Notes, in its Update, what the input says about the space bar.
class SpaceWatcher : public Behaviour {
 public:
  std::vector<int32_t> downFrames;
  std::vector<int32_t> heldFrames;
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Space)) downFrames.push_back(Time::frameCount());
    if (Input::GetKey(KeyCode::Space)) heldFrames.push_back(Time::frameCount());
  }
};

TEST_F(InputFrameLoop, WritesBeforeAFrameAreReadInThatFramesUpdate) {
  auto* watcher = SceneObject::Create("Watcher")->AddComponent<SpaceWatcher>();
  Input::state().PressKey(KeyCode::Space);
  Player::Run(2);
  // The release comes after frame 2, so frames 3 and 4 add nothing to heldFrames.
  Input::state().ReleaseKey(KeyCode::Space);
  Player::Run(2);
  EXPECT_EQ(watcher->downFrames, std::vector<int32_t>{1});
  EXPECT_EQ(watcher->heldFrames, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Input::state().frame(), 4);
}

TEST_F(InputFrameLoop, ActionsPerformBeforeUpdate) {
  auto* watcher = SceneObject::Create("Watcher")->AddComponent<SpaceWatcher>();
  auto map = InputActionMap::Create("Map");
  InputAction& jump =
      map->AddAction("Jump", InputActionType::Button, InputBinding::Key(KeyCode::Space));
  std::vector<int32_t> performed;
  size_t downsSeenByUpdate = 0;
  jump.performed.Add([&](const InputActionContext&) {
    performed.push_back(Time::frameCount());
    downsSeenByUpdate = watcher->downFrames.size();
  });
  map->Enable();
  // One frame passes without input first, so the press is read in frame 2 and both lists hold 2.
  Player::Frame();
  Input::state().PressKey(KeyCode::Space);
  Player::Run(3);
  EXPECT_EQ(performed, std::vector<int32_t>{2});
  EXPECT_EQ(downsSeenByUpdate, 0u);  // this frame's Update had not run yet
  EXPECT_EQ(watcher->downFrames, std::vector<int32_t>{2});
}

TEST_F(InputFrameLoop, ANewWorldStartsWithFreshInput) {
  Input::state().PressKey(KeyCode::Q);
  Player::Frame();
  ASSERT_TRUE(Input::GetKey(KeyCode::Q));
  Engine::Reset();
  // Read before another frame runs, so the reset itself must drop the held key. The check after
  // the next frame also rules out a press left pending.
  EXPECT_FALSE(Input::GetKey(KeyCode::Q));
  Player::Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Q));
}

}  // namespace
}  // namespace engine
