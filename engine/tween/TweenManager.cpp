/*
 * Keeps running tweens in a map from id to shared record and moves them on by the time passed on a
 * scaled or unscaled clock. Update adds that time to each live record, runs Begin once the delay
 * is over and then Step, which applies the eased value and calls Finish when the time is up. User
 * callbacks run through Guard and may add or end tweens, so loops that run them work on copies,
 * and a record's ended flag marks it as done for code still holding it. The engine's manager
 * belongs to the current world and is driven by the frame loop.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

// Clock sums of frame times carry rounding; a tween due within this many seconds of now
// counts as due, so that it ends on the frame its time is up.
constexpr double kTimeTolerance = 1e-6;

// Steps the process-wide tweens in the frame's tween stage. Hooked once, on first use; the
// hook outlives world resets.
void HookIntoFrameLoop() {
  // The function-local static makes the connection a single time. The callback asks for Instance
  // on each run and captures no manager, so the same hook serves whichever world is current.
  static const Connection hook = Player::AddService(
      PlayerStage::Tweens, Delegate<>([] { TweenManager::Instance().Update(); }));
  (void)hook;
}

std::unique_ptr<TweenManager> MakeEngineManager() {
  auto manager = std::make_unique<TweenManager>();
  // With these clocks set, Now reads engine time and ignores the sums kept by Tick.
  manager->UseClock([] { return Time::timeAsDouble(); },
                    [] { return Time::unscaledTimeAsDouble(); });
  return manager;
}

// The tweens of the current world: a new world (Engine::Reset) starts without tweens.
PerWorld<TweenManager>& World() {
  static PerWorld<TweenManager> manager([] {
    HookIntoFrameLoop();
    return MakeEngineManager();
  });
  return manager;
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Instance() {
  return World().Get();
}

void TweenManager::ResetInstance() {
  World().Renew();
}

// ---- Clocks ----

void TweenManager::UseClock(std::function<double()> scaledNow,
                            std::function<double()> unscaledNow) {
  scaledNow_ = std::move(scaledNow);
  unscaledNow_ = std::move(unscaledNow);
  // Running tweens continue from the new clock's present.
  for (auto& [id, record] : records_)
    record->lastSeen = Now(record->unscaled);
}

double TweenManager::scaledTime() const {
  return Now(false);
}
double TweenManager::unscaledTime() const {
  return Now(true);
}

// A supplied clock wins; otherwise the time is the sum built up by Tick.
double TweenManager::Now(bool unscaled) const {
  if (unscaled) return unscaledNow_ ? unscaledNow_() : unscaledClock_;
  return scaledNow_ ? scaledNow_() : scaledClock_;
}

// Steps a manager by hand. Zero, negative and NaN deltas do not move the clocks, but Update still
// runs.
void TweenManager::Tick(float scaledDelta, float unscaledDelta) {
  if (scaledDelta > 0.0f) scaledClock_ += scaledDelta;
  if (unscaledDelta > 0.0f) unscaledClock_ += unscaledDelta;
  Update();
}

// ---- Starting and ending ----

int32_t TweenManager::Add(std::shared_ptr<Record> record) {
  // Ids count upwards and wrap from the largest int32_t to 1. After a wrap, low ids may still
  // belong to long-running tweens, so those in use are skipped.
  while (records_.contains(nextId_)) {
    nextId_ = nextId_ == std::numeric_limits<int32_t>::max() ? 1 : nextId_ + 1;
  }
  const int32_t id = nextId_;
  nextId_ = nextId_ == std::numeric_limits<int32_t>::max() ? 1 : nextId_ + 1;
  record->id = id;
  // Time counts from here, so the first Update adds just what has passed since the tween was
  // added.
  record->lastSeen = Now(record->unscaled);
  records_.emplace(id, std::move(record));
  return id;
}

// The common lookup for live tweens: one that has ended or lost its owner is treated as absent
// even while still in the map. The shared handle keeps the record alive if it is erased during the
// caller's work.
std::shared_ptr<TweenManager::Record> TweenManager::Find(int32_t id) const {
  const auto it = records_.find(id);
  if (it == records_.end() || it->second->ended || OwnerGone(*it->second)) return nullptr;
  return it->second;
}

// A null ownerLife means the tween has no owner to outlive; a null object inside it means the
// owner is gone.
bool TweenManager::OwnerGone(const Record& record) const {
  return record.ownerLife != nullptr && record.ownerLife->object == nullptr;
}

bool TweenManager::IsTweening(int32_t id) const {
  return Find(id) != nullptr;
}

std::vector<int32_t> TweenManager::ActiveIds() const {
  std::vector<int32_t> ids;
  for (const auto& [id, record] : records_) {
    if (!record->ended && !OwnerGone(*record)) ids.push_back(id);
  }
  return ids;
}

size_t TweenManager::count() const {
  return ActiveIds().size();
}

bool TweenManager::End(int32_t id, bool complete) {
  const std::shared_ptr<Record> record = Find(id);
  if (!record) return false;
  if (!complete) {
    record->ended = true;
    records_.erase(id);
    return true;
  }
  // Completing a tween that is still in its delay runs its begin and onStart first, so the
  // callbacks keep their order.
  if (!record->started) Begin(*record);
  if (!record->ended) {
    // Applies the curve's own end fraction, whatever the loop type. The ended checks around it
    // matter because a callback may end this tween or fail, and it must not finish twice.
    const float end = EvaluateEase(record->ease, 1.0f);
    Guard(*record, [&] { record->apply(end); });
  }
  if (!record->ended) Finish(record);
  return true;
}

int32_t TweenManager::EndAll(const Object* owner, bool complete) {
  if (owner == nullptr) return 0;
  // Ids are collected first, because End erases from the map and can run callbacks that change it,
  // which would invalidate the iteration.
  std::vector<int32_t> ids;
  for (const auto& [id, record] : records_) {
    if (record->owner == owner && !record->ended) ids.push_back(id);
  }
  int32_t ended = 0;
  for (int32_t id : ids)
    ended += End(id, complete) ? 1 : 0;
  return ended;
}

void TweenManager::EndAll() {
  // The flags are for an Update that may be under way: its snapshot still holds these records and
  // skips those marked as ended.
  for (auto& [id, record] : records_)
    record->ended = true;
  records_.clear();
}

bool TweenManager::SetPaused(int32_t id, bool paused) {
  const std::shared_ptr<Record> record = Find(id);
  if (!record) return false;
  record->paused = paused;
  return true;
}

bool TweenManager::IsPaused(int32_t id) const {
  const std::shared_ptr<Record> record = Find(id);
  return record && record->paused;
}

void TweenManager::SetPaused(const Object* owner, bool paused) {
  if (owner == nullptr) return;
  for (auto& [id, record] : records_) {
    if (record->owner == owner) record->paused = paused;
  }
}

bool TweenManager::HasTweens(const Object* owner) const {
  if (owner == nullptr) return false;
  for (const auto& [id, record] : records_) {
    if (record->owner == owner && !record->ended && !OwnerGone(*record)) return true;
  }
  return false;
}

// ---- Stepping ----

bool TweenManager::Guard(Record& record, const std::function<void()>& fn) {
  // Stops an exception from one tween's callback from reaching the others: it is logged and that
  // tween is dropped. A record that had already ended, as in Finish, is just logged. Callers must
  // hold a shared handle, since the erase gives up the map's own.
  try {
    fn();
    return true;
  } catch (...) {
    Log::Exception(std::current_exception(), record.owner);
    if (!record.ended) {
      record.ended = true;
      records_.erase(record.id);
    }
    return false;
  }
}

void TweenManager::Begin(Record& record) {
  // Set before the callbacks, so that a callback completing this same tween does not begin it
  // again.
  record.started = true;
  if (!Guard(record, record.begin)) return;
  if (!record.ended) Guard(record, [&] { record.onStart(); });
}

// The handle is taken by value on purpose: Step passes the one stored in the map, and the erase
// below would destroy it if this were a reference.
void TweenManager::Finish(std::shared_ptr<Record> record) {
  record->ended = true;
  records_.erase(record->id);
  // Ended before its completion runs, so the completion may start a tween on the same value.
  Guard(*record, [&] { record->onComplete(); });
}

void TweenManager::Step(Record& record) {
  // Update lets a tween start slightly before its delay is over, within the tolerance; clamping
  // keeps that from giving a negative time.
  const double active = std::max(0.0, record.elapsed - record.delay);
  bool finished = false;
  float progress = 1.0f;
  // Without a duration the tween finishes on its first step, even with a loop type, and the
  // division below is avoided.
  if (record.duration <= 0.0f) {
    finished = true;
  } else {
    const double cycles = active / record.duration;
    switch (record.loop) {
      case LoopType::none:
        // Progress stays at its initial 1 when finished, so a late frame does not run past the
        // end.
        if (active >= record.duration - kTimeTolerance) {
          finished = true;
        } else {
          progress = static_cast<float>(cycles);
        }
        break;
      case LoopType::loop:
        // Keeps the fraction of the current cycle: 2.25 cycles give 0.25. Looping tweens with a
        // duration run until ended from outside.
        progress = static_cast<float>(cycles - std::floor(cycles));
        break;
      case LoopType::pingPong: {
        const double whole = std::floor(cycles);
        const auto part = static_cast<float>(cycles - whole);
        // Even cycles run forwards and odd ones backwards: 1.25 cycles give 1 - 0.25 = 0.75.
        progress = std::fmod(whole, 2.0) == 0.0 ? part : 1.0f - part;
        break;
      }
    }
  }
  const float eased = EvaluateEase(record.ease, progress);
  if (!Guard(record, [&] { record.apply(eased); })) return;
  if (finished && !record.ended) {
    // Find the shared handle again: the caller holds one, so the lookup cannot fail.
    const auto it = records_.find(record.id);
    if (it != records_.end()) Finish(it->second);
  }
}

void TweenManager::Update() {
  // The copy keeps records alive and the iteration valid while callbacks change the map. A tween
  // added during this pass is first stepped by the next Update.
  std::vector<std::shared_ptr<Record>> snapshot;
  snapshot.reserve(records_.size());
  for (const auto& [id, record] : records_)
    snapshot.push_back(record);

  // Both clocks are read once, so all tweens in this pass see the same time.
  const double scaledNow = Now(false);
  const double unscaledNow = Now(true);
  for (const std::shared_ptr<Record>& record : snapshot) {
    if (record->ended) continue;
    if (OwnerGone(*record)) {
      record->ended = true;
      records_.erase(record->id);
      continue;
    }
    const double now = record->unscaled ? unscaledNow : scaledNow;
    const double delta = now - record->lastSeen;
    // Advanced even while paused, so the paused time is not added in one jump on resuming.
    record->lastSeen = now;
    if (record->paused) continue;
    if (delta > 0.0) record->elapsed += delta;
    if (record->elapsed < record->delay - kTimeTolerance) continue;
    if (!record->started) {
      Begin(*record);
      if (record->ended) continue;
    }
    Step(*record);
  }
}

}  // namespace engine
