/*
 * Drives the frame loop: Frame() takes the world through its stages in a fixed order, and Run and
 * RunUntil repeat it until their limit or a quit. Other modules join in through one signal per
 * stage. Those signals and the running-frame flag are function statics outside the Engine world,
 * so a reset leaves them alone.
 */
#include "engine/runtime/Player.h"

#include <array>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTable.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/PlayerState.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

// Must cover every PlayerStage value, since the enum value is the array index: Render, the last,
// is 4.
constexpr size_t kStageCount = 5;

std::array<Signal<>, kStageCount>& Services() {
  static auto* services = new std::array<Signal<>, kStageCount>();
  return *services;
}

void RunServices(PlayerStage stage) {
  Services()[static_cast<size_t>(stage)].Raise();
}

bool& InFrame() {
  static bool inFrame = false;
  return inFrame;
}

// Marks the frame as running; a frame started from inside another is refused, since its
// end would free objects the outer frame's callbacks still hold.
class FrameScope {
 public:
  FrameScope() : entered_(!InFrame()) {
    if (entered_) InFrame() = true;
  }
  ~FrameScope() {
    // Only the scope that set the flag clears it; otherwise a refused inner frame would mark the
    // outer one as finished.
    if (entered_) InFrame() = false;
  }
  bool entered() const { return entered_; }

 private:
  bool entered_;
};

}  // namespace

bool Player::inFrame() {
  return InFrame();
}

void Player::Frame() {
  FrameScope scope;
  if (!scope.entered()) {
    Log::Error("Player::Frame was called from inside a frame; refused");
    return;
  }
  Time::BeginFrame();

  RunServices(PlayerStage::Delivery);
  MainThreadQueue::Drain();

  // A frame may hold no fixed step or several; each one begun is closed by EndFixedStep before the
  // next is asked for.
  while (Time::BeginFixedStep()) {
    Lifecycle::RunFixedUpdate();
    RunServices(PlayerStage::FixedStep);
    RoutineScheduler::Current().ResumeFixedStep();
    Time::EndFixedStep();
  }

  Lifecycle::RunStart();
  Lifecycle::RunUpdate();
  RoutineScheduler::Current().ResumeFrameWaits();
  PlayerState::Current().RunDelayed(Time::timeAsDouble());
  RunServices(PlayerStage::Tweens);
  Lifecycle::RunLateUpdate();
  RunServices(PlayerStage::CanvasUpdate);
  RunServices(PlayerStage::Render);
  RoutineScheduler::Current().ResumeEndOfFrame();

  ObjectTable::Current().DestroyDue(Time::timeAsDouble());
  SceneManager::CompletePendingOperations();

  PlayerState& state = PlayerState::Current();
  // The request stays set after the quit, so quitNotified keeps a further Frame() in this world
  // from notifying again.
  if (Application::quitRequested() && !state.quitNotified) {
    state.quitNotified = true;
    Lifecycle::RunApplicationQuit();
    Application::quitting().Raise();
  }
  // Comes last because callbacks up to here, the quit ones included, may still hold objects
  // destroyed in this frame.
  ObjectTable::Current().FreeGraveyard();
}

int32_t Player::Run(int32_t frames) {
  int32_t run = 0;
  // A quit asked during the third frame of Run(10) lets that frame finish and gives 3; one asked
  // earlier gives 0.
  while (run < frames && !Application::quitRequested()) {
    Frame();
    ++run;
  }
  return run;
}

bool Player::RunUntil(const std::function<bool()>& predicate, int32_t frameLimit) {
  auto holds = [&] {
    // Stays false when the predicate is empty or throws, so the wait goes on to its limit.
    bool result = false;
    Lifecycle::Safely(nullptr, [&] { result = predicate && predicate(); });
    return result;
  };
  if (holds()) return true;
  for (int32_t i = 0; i < frameLimit && !Application::quitRequested(); ++i) {
    Frame();
    if (holds()) return true;
  }
  return false;
}

Connection Player::AddService(PlayerStage stage, Delegate<> service) {
  return Services()[static_cast<size_t>(stage)].Connect(std::move(service));
}

}  // namespace engine
