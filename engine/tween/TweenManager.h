#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/TweenLerp.h"

namespace engine {

// What a value tween does: from a start value (or the value a getter reads when the tween
// starts) to an end value, over `duration` seconds after `delay` seconds, along `ease`, in
// scaled time (stopped by a time scale of 0) or unscaled time.
template <class T>
struct TweenSpec {
  T from{};
  // When set, the start value is read from it as the tween starts (after its delay).
  std::function<T()> fromCurrent{};
  T to{};
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::Linear;
  bool unscaledTime = false;
  LoopType loop = LoopType::none;  // a looping tween never completes; end it by id
  // Receives the value at every step, the start value included.
  Delegate<T> onUpdate{};
  // Runs once, when the delay has passed, before the first step.
  Delegate<> onStart{};
  // Runs once, after the step that reaches the end value, or when the tween is ended with
  // completion; not when it is ended without.
  Delegate<> onComplete{};
  // The tween belongs to this engine object: it ends quietly (no step, no completion) once
  // the object is destroyed, and `EndAll(owner)` ends it.
  const Object* owner = nullptr;
};

// Runs value tweens. Each tween gets an integer id (never 0 or negative), which the caller
// keeps to ask whether it still runs and to end it early.
//
// Timing: a tween's clock starts when it is created and advances by the manager's clock
// (scaled or unscaled) from then on, so it reaches its end value in the first update at
// which delay + duration have passed since its creation. A tween created during an update
// (by a callback) is first stepped by the next update.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The process-wide manager: it runs on the engine clock (Time) and the frame loop steps
  // it in the tween stage. A new world (Engine::Reset) gets a fresh one.
  static TweenManager& Instance();
  // Replaces it with a fresh one: running tweens are dropped without callbacks.
  static void ResetInstance();

  template <Tweenable T>
  int32_t Start(TweenSpec<T> spec);

  bool IsTweening(int32_t id) const;
  // Ids of the running tweens (paused ones included), ascending.
  std::vector<int32_t> ActiveIds() const;
  size_t count() const;

  // Ends a tween. With `complete`, it first steps to its end value and runs its completion.
  // False when no tween of that id runs.
  bool End(int32_t id, bool complete = false);
  // Ends every tween of `owner`; returns how many.
  int32_t EndAll(const Object* owner, bool complete = false);
  // Ends every tween without completion.
  void EndAll();

  // A paused tween keeps its place and its id; its clock stands still.
  bool SetPaused(int32_t id, bool paused);
  bool IsPaused(int32_t id) const;
  void SetPaused(const Object* owner, bool paused);
  // Whether `owner` has running (or paused) tweens.
  bool HasTweens(const Object* owner) const;

  // Advances the manager's clocks, then steps every tween.
  void Tick(float scaledDelta, float unscaledDelta);
  // The clocks: the frame loop points them at the engine's clock; standalone, `Tick`
  // advances them.
  void UseClock(std::function<double()> scaledNow, std::function<double()> unscaledNow);
  double scaledTime() const;
  double unscaledTime() const;
  // Steps every tween to the present of the clocks.
  void Update();

 private:
  struct Record {
    int32_t id = 0;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    LoopType loop = LoopType::none;
    double elapsed = 0.0;
    double lastSeen = 0.0;
    bool started = false;
    bool paused = false;
    bool ended = false;
    const Object* owner = nullptr;
    std::shared_ptr<detail::ObjectLife> ownerLife;
    std::function<void()> begin;       // reads the start value
    std::function<void(float)> apply;  // steps to an eased fraction
    Delegate<> onStart;
    Delegate<> onComplete;
  };

  int32_t Add(std::shared_ptr<Record> record);
  double Now(bool unscaled) const;
  // Runs `fn`; an exception is logged and ends the tween quietly. False when it threw.
  bool Guard(Record& record, const std::function<void()>& fn);
  bool OwnerGone(const Record& record) const;
  void Begin(Record& record);
  void Step(Record& record);
  void Finish(std::shared_ptr<Record> record);
  std::shared_ptr<Record> Find(int32_t id) const;

  std::map<int32_t, std::shared_ptr<Record>> records_;
  int32_t nextId_ = 1;
  double scaledClock_ = 0.0;
  double unscaledClock_ = 0.0;
  std::function<double()> scaledNow_;
  std::function<double()> unscaledNow_;
};

template <Tweenable T>
int32_t TweenManager::Start(TweenSpec<T> spec) {
  auto record = std::make_shared<Record>();
  record->duration = spec.duration;
  record->delay = spec.delay;
  record->ease = spec.ease;
  record->unscaled = spec.unscaledTime;
  record->loop = spec.loop;
  record->owner = spec.owner;
  record->ownerLife = LifeOf(spec.owner);
  record->onStart = std::move(spec.onStart);
  record->onComplete = std::move(spec.onComplete);
  // The typed part lives in the two closures; they share the start value.
  auto from = std::make_shared<T>(spec.from);
  record->begin = [from, getter = std::move(spec.fromCurrent)] {
    if (getter) *from = getter();
  };
  record->apply = [from, to = spec.to, update = std::move(spec.onUpdate)](float eased) {
    update(TweenLerp(*from, to, eased));
  };
  return Add(std::move(record));
}

}  // namespace engine
