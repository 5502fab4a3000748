#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/controls/SmallControls.h"
#include "ui/dialogs/DialogProgress.h"

namespace Quorvanta::UI {

// A progress dialog with the animated logo in its icon column: a row of blocks that pulse
// while work goes on. With animateInOut the blocks appear one by one (one every 0.3 s)
// while loading and fall away one by one once a progress of 1 was set; the delayed hide
// waits for the last one. A hide asked while still loading ends the loading state first,
// so that the blocks can fall and the dialog does go.
class DialogProgressQuorvantaLogo : public DialogProgress {
 public:
  static constexpr const char* kLogoTemplate = "Progress Indicators/Quorvanta Progress Indicator";
  static constexpr float kFastCycleSeconds = 0.3f;
  static constexpr float kCycleSeconds = 1.0f;

  engine::Ref<engine::RectTransform> blocksContainer;
  std::vector<engine::Ref<LoadingLogoAnimationBlock>> blocks;
  int32_t tween = -1;
  bool animateInOut = true;
  bool isLoading = true;

  float iconWidth() const override { return 80.0f; }
  void InitializeProgressIndicator(bool isLinear, bool startStationaryAtZero) override;
  // Also sets every block's progress; a progress of 1 or more ends the loading state.
  void SetProgress(float progress, bool animated = true) override;
  void Hide() override;
  void HideDelayed() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // Blocks shown now.
  int shownBlocks() const;
  // The block animation still runs.
  bool animating() const { return tween != -1; }

  void OnDestroy() override;

 private:
  void StartCycle();
  bool OutOfPlace(const LoadingLogoAnimationBlock& block) const;
  void PlaceLogo();
  bool waitingForBlocks_ = false;
};

}  // namespace Quorvanta::UI
