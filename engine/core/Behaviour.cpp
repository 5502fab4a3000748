/*
 * Passes a behaviour's requests on to the parts that carry them out: Lifecycle for the enabled
 * flag, RoutineScheduler for routines, PlayerState for delayed calls. Calls are filed under this
 * behaviour's pointer, so cancelling and querying reach only its own.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/PictureEpoch.h"
#include "engine/runtime/PlayerState.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"

namespace engine {

void Behaviour::enabled(bool value) {
  // Setting the same value again must not count as a picture change or refresh the lifecycle.
  if (enabled_ == value) return;
  enabled_ = value;
  detail::PictureChanged();
  if (alive()) Lifecycle::Refresh(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string name) {
  return RoutineScheduler::Current().Start(*this, std::move(routine), std::move(name));
}

void Behaviour::StopRoutine(const RoutineHandle& routine) {
  auto task = routine.task_.lock();
  // An expired handle, or one for another behaviour's routine, is ignored.
  if (!task || task->owner.get() != this) return;
  RoutineScheduler::Current().Stop(task);
}

void Behaviour::StopRoutine(std::string_view name) {
  // Matches are gathered first, so stopping them does not depend on routines_ staying unchanged;
  // the shared pointers keep each task alive meanwhile.
  std::vector<std::shared_ptr<detail::RoutineTask>> matching;
  for (const auto& task : routines_) {
    if (task->name == name) matching.push_back(task);
  }
  for (const auto& task : matching)
    RoutineScheduler::Current().Stop(task);
}

void Behaviour::StopAllRoutines() {
  RoutineScheduler::Current().StopAll(*this);
}

size_t Behaviour::routineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& t) {
    // A task asked to stop no longer counts, even while still in the list.
    return !t->finished && !t->stopRequested;
  }));
}

void Behaviour::Invoke(Delegate<> call, float delay) {
  if (!alive() || call.empty()) return;
  // A negative delay counts as zero. The last argument is the repeat interval, and 0.0 means a
  // single call.
  PlayerState::Current().AddDelayed(this, std::move(call),
                                    Time::timeAsDouble() + std::max(delay, 0.0f), 0.0);
}

void Behaviour::InvokeRepeating(Delegate<> call, float delay, float repeatRate) {
  if (!alive() || call.empty()) return;
  // Written as a negation so that NaN is refused along with zero and negative rates.
  if (!(repeatRate > 0.0f)) {
    Log::Error("InvokeRepeating: the repeat rate must be above zero", this);
    return;
  }
  PlayerState::Current().AddDelayed(this, std::move(call),
                                    Time::timeAsDouble() + std::max(delay, 0.0f), repeatRate);
}

void Behaviour::CancelInvoke() {
  // Null in place of a call matches all of this behaviour's delayed calls.
  PlayerState::Current().CancelDelayed(this, nullptr);
}

void Behaviour::CancelInvoke(const Delegate<>& call) {
  PlayerState::Current().CancelDelayed(this, &call);
}

bool Behaviour::IsInvoking() const {
  return PlayerState::Current().HasDelayed(this, nullptr);
}

bool Behaviour::IsInvoking(const Delegate<>& call) const {
  return PlayerState::Current().HasDelayed(this, &call);
}

}  // namespace engine
