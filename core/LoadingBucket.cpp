/*
 * Runs the queued actions of a loading stage and condenses their progress into one row of a table
 * shared by all stages, from which RunProgress computes a single bar value. Load either waits for
 * each action before invoking the next, or invokes them all and then polls, yielding frames in
 * between. An action that throws is marked failed and counts as done, so it cannot hold up its
 * stage. Initialize sets the sink and the default weights before progress is reported.
 */
#include "core/LoadingBucket.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta::Json {

namespace {

struct Shared {
  float fudge = 0.5f;
  float sceneBundleAmt = 0.05f;
  float totalWeight = 0.0f;
  std::vector<std::array<float, 2>> progressBars;
  LoadingBucket::ProgressSink onProgress;
};
engine::PerWorld<Shared> shared;

}  // namespace

float& LoadingBucket::fudge() {
  return shared->fudge;
}
float& LoadingBucket::sceneBundleAmt() {
  return shared->sceneBundleAmt;
}
float& LoadingBucket::totalWeight() {
  return shared->totalWeight;
}
std::vector<std::array<float, 2>>& LoadingBucket::progressBars() {
  return shared->progressBars;
}
LoadingBucket::ProgressSink& LoadingBucket::onProgress() {
  return shared->onProgress;
}

void LoadingBucket::Initialize(ProgressSink onProgressValue) {
  fudge() = 0.5f;
  onProgress() = std::move(onProgressValue);
  progressBars().assign(kBucketCount, {0.0f, 0.0f});
  progressBars()[static_cast<size_t>(Bucket::AssetBundle)][1] = 0.4f;
  progressBars()[static_cast<size_t>(Bucket::Audio)][1] = 0.2f;
  progressBars()[static_cast<size_t>(Bucket::Material)][1] = 0.4f;
  float sum = 0.0f;
  for (const auto& row : progressBars())
    sum += row[1];
  totalWeight() = sum;
}

void LoadingBucket::SetWeight(Bucket bucket, float newWeight) {
  auto& bars = progressBars();
  if (bars.empty()) bars.assign(kBucketCount, {0.0f, 0.0f});
  bars[static_cast<size_t>(bucket)][1] = newWeight;
  float sum = 0.0f;
  for (const auto& row : bars)
    sum += row[1];
  totalWeight() = sum;
}

// Scales the weighted mean of the rows into the part of the bar left after the bundle share and
// the held-back share. With the defaults and only AssetBundle at 0.5, the sum is 0.2 and the
// result is 0.05 + 0.44 * 0.2 = 0.138. With every weighted row at 1 and fudge at 0 it reaches
// 0.99, so completion has to be signalled elsewhere.
void LoadingBucket::RunProgress() {
  const auto& bars = progressBars();
  if (bars.empty()) return;
  float sum = 0.0f;
  for (const auto& row : bars) {
    const float product = row[0] * row[1];
    // A stage without actions stores 0 / 0, which is NaN; adding it would turn the whole sum into
    // NaN.
    if (!std::isnan(product)) sum += product;
  }
  const float amount = sceneBundleAmt();
  onProgress()(amount + (0.99f - amount - fudge()) * sum / totalWeight(), false);
}

void LoadingBucket::AddAction(engine::Delegate<> action, float weight,
                              std::function<float()> progress) {
  // On this path weight and progress are dropped, nothing is queued to poll, and an exception
  // reaches the caller.
  if (invokeFutureActions) {
    action();
    return;
  }
  actions.emplace_back(std::move(action), weight, std::move(progress));
}

void LoadingBucket::InvokeGuarded(size_t index) {
  // Actions can be queued after Load sized the flags, so the flags must catch up before being
  // indexed.
  if (failed_.size() < actions.size()) failed_.resize(actions.size(), false);
  try {
    actions[index].InvokeAction();
  } catch (const std::exception& error) {
    failed_[index] = true;
    engine::Log::Error(std::string("A loading action failed: ") + error.what());
  } catch (...) {
    failed_[index] = true;
    engine::Log::Error("A loading action failed.");
  }
}

bool LoadingBucket::ActionDone(size_t index) {
  if (failed_.size() < actions.size()) failed_.resize(actions.size(), false);
  if (failed_[index]) return true;
  try {
    return actions[index].IsDone();
  } catch (...) {
    failed_[index] = true;
    engine::Log::Error("A loading action's progress failed; it counts as done.");
    return true;
  }
}

void LoadingBucket::UpdateProgressReturnIsDone(int32_t bucketIndex) {
  float weights = 0.0f;
  float progress = 0.0f;
  for (size_t i = actions.size(); i-- > 0;) {
    LoadingAction& action = actions[i];
    // A failed action adds its full weight to both sums, so it reads as finished and its progress
    // function is not called again.
    if (i < failed_.size() && failed_[i]) {
      weights += action.GetWeight();
      progress += action.GetWeight();
      continue;
    }
    // Must precede GetProgress: the weight is re-estimated from the previous pass's cached
    // progress, and both sums then use the same weight.
    action.UpdateWeight();
    weights += action.GetWeight();
    try {
      progress += action.GetProgress();
    } catch (...) {
      failed_.resize(actions.size(), false);
      failed_[i] = true;
      progress += action.GetWeight();
    }
  }
  auto& bars = progressBars();
  if (bars.size() <= static_cast<size_t>(bucketIndex)) bars.resize(kBucketCount, {0.0f, 0.0f});
  // Weights of 4 and 1 with progress 0.25 and 1 give (1 + 1) / 5 = 0.4.
  bars[static_cast<size_t>(bucketIndex)][0] = progress / weights;
}

engine::Routine LoadingBucket::Load(Bucket bucket, bool oneByOne, bool invokeFutureActionsValue) {
  invokeFutureActions = invokeFutureActionsValue;
  state = State::Started;
  invoked_ = 0;
  failed_.assign(actions.size(), false);
  const auto row = static_cast<int32_t>(bucket);

  if (oneByOne) {
    // The size is read again on each turn, so an action queued by a running one gets its own turn
    // at the end.
    for (size_t i = 0; i < actions.size(); ++i) {
      invoked_ = i + 1;
      InvokeGuarded(i);
      while (!ActionDone(i)) {
        UpdateProgressReturnIsDone(row);
        co_await engine::Wait::NextFrame();
      }
    }
    state = State::Complete;
    co_return;
  }

  for (; invoked_ < actions.size(); ++invoked_)
    InvokeGuarded(invoked_);
  // Each sweep waits one frame per action, so five actions take five frames. The stage completes
  // only after a sweep in which every action was done when checked; an empty stage completes
  // without waiting a frame.
  while (state != State::Complete) {
    UpdateProgressReturnIsDone(row);
    bool done = true;
    for (size_t i = 0; i < actions.size(); ++i) {
      // An action queued while this Load runs is invoked when the sweep reaches it.
      for (; invoked_ < actions.size() && invoked_ <= i; ++invoked_)
        InvokeGuarded(invoked_);
      if (!ActionDone(i)) done = false;
      co_await engine::Wait::NextFrame();
    }
    if (done) state = State::Complete;
  }
}

}  // namespace Quorvanta::Json
