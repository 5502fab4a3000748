#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "core/LoadingAction.h"
#include "engine/core/Delegate.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::Json {

// One named stage of a scenario load: queued deferred initialisations, run and polled
// until every one reports done, with a weighted share of the loading bar.
class LoadingBucket {
 public:
  // The stages; the number is also the row of the progress table.
  enum class Bucket : int32_t {
    AO = 0,
    AssetBundle = 1,
    Audio = 2,
    DownloadResources = 3,
    DR = 4,
    EMS = 5,
    EMSInit = 6,
    GroupAction = 7,
    House = 8,
    L2L = 9,
    PG = 10,
    Probe = 11,
    S3TL = 12,
    SP = 13,
    TeleportImg = 14,
    Tool = 15,
    Material = 16,
    Texture = 17,
    UI = 18,
    VRTP = 19,
    Wire = 20,
    WRT = 21,
    WorldSpaceText = 22
  };
  static constexpr int32_t kBucketCount = 23;
  enum class State : int32_t { Waiting = 0, Started = 1, Complete = 2 };
  using ProgressSink = engine::Delegate<float, bool>;

  // --- Shared by all buckets.
  // Share of the bar held back until shortly after the asset bundles start.
  static float& fudge();
  // Share of the bar already spent on the scene bundle download; kept across loads.
  static float& sceneBundleAmt();
  static float& totalWeight();
  // Per bucket row: progress (0..1, NaN for an empty bucket) and weight; empty before the
  // first Initialize.
  static std::vector<std::array<float, 2>>& progressBars();
  static ProgressSink& onProgress();

  // Prepares the progress table for a new load: AssetBundle 0.4, Audio 0.2, Material 0.4.
  static void Initialize(ProgressSink onProgressValue);
  static void SetWeight(Bucket bucket, float newWeight);
  // Hands the overall progress to onProgress (done false).
  static void RunProgress();

  // Queues an action, or runs it at once when the bucket takes future actions directly.
  void AddAction(engine::Delegate<> action, float weight, std::function<float()> progress);
  // The step routine that runs this bucket, updating progress row `bucket`. An action
  // added while it runs is taken in (invoked in turn) rather than only polled.
  engine::Routine Load(Bucket bucket, bool oneByOne, bool invokeFutureActionsValue);
  bool Complete() const { return state == State::Complete; }
  int32_t GetNumActions() const { return static_cast<int32_t>(actions.size()); }
  void Reset() { actions.clear(); }
  // Recomputes this bucket's progress into row `bucketIndex`.
  void UpdateProgressReturnIsDone(int32_t bucketIndex);

  State state = State::Waiting;
  // A deque: an invoked action may queue more, and appending must not move the element
  // (or the callable) that is still running.
  std::deque<LoadingAction> actions;
  bool invokeFutureActions = false;

 private:
  // Invokes actions[index] and contains what it throws: logged, counted as done.
  void InvokeGuarded(size_t index);
  bool ActionDone(size_t index);

  // Actions below this index have been invoked by the current Load.
  size_t invoked_ = 0;
  // Actions whose invocation threw; treated as done.
  std::vector<bool> failed_;
};

}  // namespace Quorvanta::Json
