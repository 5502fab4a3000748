/*
 * Steers the headset's render scale with a feedback loop that runs every frame. Update sums GPU
 * times into a window; once updateRate seconds have passed, it compares their average with the
 * threshold, steps the scale through Apply, refreshes the debug text and starts the next window.
 * Dropped frames bypass the wait and lower the scale at once. Steps down are larger than steps up
 * by default, so the scale falls quickly and recovers slowly.
 */
#include "navigation/settings/DynamicResolution.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta::Navigation {

namespace {
// Uses the fewest digits that read back as the same float, so 0.8f prints as 0.8. NaN is handled
// first to give it one fixed spelling.
std::string Shortest(float value) {
  if (std::isnan(value)) return "NaN";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}
}  // namespace

QV_REGISTER_TYPES(DynamicResolution) {
  engine::RegisterClass<DynamicResolution>("Quorvanta.Navigation.DynamicResolution", kSystemModule,
                                           registry)
      .Base<engine::Behaviour>()
      .Field("gpuTimeThreshold", &DynamicResolution::gpuTimeThreshold)
      .Field("updateRate", &DynamicResolution::updateRate)
      .Field("upgradeAmount", &DynamicResolution::upgradeAmount)
      .Field("downgradeAmount", &DynamicResolution::downgradeAmount)
      .Field("minimumResolution", &DynamicResolution::minimumResolution)
      .Field("maximumResolution", &DynamicResolution::maximumResolution)
      .Field("debugText", &DynamicResolution::debugText);
}

std::string DynamicResolution::DebugText(float scale, int droppedFrames, float gpu,
                                         float frameTime) {
  char fps[32];
  // A frame time of 0.02 gives "50.00"; zero or less gives "0.00" instead of a division by zero.
  std::snprintf(fps, sizeof(fps), "%.2f", frameTime > 0.0f ? 1.0f / frameTime : 0.0f);
  return "scale: " + Shortest(scale) + "\ndropped frames: " + std::to_string(droppedFrames) +
         "\ngpu:" + Shortest(gpu) + "\nfps: " + fps;
}

void DynamicResolution::Start() {
  // The loader's resolution stage counts this one finished item.
  ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::DR, engine::Delegate<>(this, [] {}),
                                   {}, 1.0f);
}

void DynamicResolution::Apply(float scale) {
  // Stores the clamped value, so steps past a limit do not pile up: at 0.6 a further drop asks for
  // 0.2 and stays at 0.6, and the next step up starts from there.
  currentRenderScale = std::clamp(scale, minimumResolution, maximumResolution);
  engine::Host::xrRuntime().eyeTextureResolutionScale(currentRenderScale);
}

// Leaves totalDroppedFrames alone, because a drop also resets the window and its count must last
// until the debug text has shown it.
void DynamicResolution::ResetWindow(float now) {
  avgGpuTime = 0.0f;
  gpuTimeAmt = 0;
  avgDeltaTime = 0.0f;
  frameAmount = 0;
  lastUpdate = now;
}

void DynamicResolution::Update() {
  const float now = engine::Time::realtimeSinceStartup();
  if (engine::Input::GetKeyDown(engine::KeyCode::P) &&
      engine::Input::GetKeyDown(engine::KeyCode::M) && debugText) {
    if (engine::Transform* parent = debugText->transform()->parent())
      parent->sceneObject()->SetActive(true);
  }
  const engine::XrStatistics stats = engine::Host::xrRuntime().statistics();
  if (stats.droppedFrames > 0) {
    totalDroppedFrames += stats.droppedFrames;
    // With the defaults, one report of dropped frames takes 1.0 to 0.6, however many frames it
    // contains. The new window then keeps GPU times from before the change out of the next
    // average.
    Apply(currentRenderScale - 2.0f * downgradeAmount);
    ResetWindow(now);
  }
  // A time the compositor could not measure (NaN, negative) would spoil the average.
  if (stats.gpuTimeReported && std::isfinite(stats.gpuTimeMs) && stats.gpuTimeMs >= 0.0f) {
    // Holds a sum until the window closes; the division by gpuTimeAmt happens there.
    avgGpuTime += stats.gpuTimeMs;
    ++gpuTimeAmt;
  }
  const float frameTime = engine::Time::deltaTime();
  avgDeltaTime += frameTime;
  ++frameAmount;

  if (now - lastUpdate < updateRate) return;
  // Without a usable sample the average is NaN, which the debug text shows, and the scale is left
  // as it is.
  const float average = gpuTimeAmt > 0 ? avgGpuTime / static_cast<float>(gpuTimeAmt)
                                       : std::numeric_limits<float>::quiet_NaN();
  float scale = currentRenderScale;
  // Samples of 5, 6 and 10 ms average 7, above the default threshold of 6, so 1.0 becomes 0.8. An
  // average equal to the threshold counts as a step up.
  if (gpuTimeAmt > 0) scale += average > gpuTimeThreshold ? -downgradeAmount : upgradeAmount;
  Apply(scale);
  if (engine::Text* text = debugText.get())
    text->text(DebugText(currentRenderScale, totalDroppedFrames, average, frameTime));
  totalDroppedFrames = 0;
  ResetWindow(now);
}

void DynamicResolution::RemapRefs(const engine::RefRemap& remap) {
  remap(debugText);
}

}  // namespace Quorvanta::Navigation
