/*
 * Drives a row of five blocks that stand in for the progress dialog's icon.
 * InitializeProgressIndicator gathers the blocks and starts a tween cycle that restarts itself
 * from its own completion. SetProgress and Hide only change isLoading; the running cycle reads
 * that flag and shows or drops one block each time it completes. The chain stops once loading is
 * over and no block is shown, and at that point it also starts the final hide delay if HideDelayed
 * left waitingForBlocks_ set.
 */
#include "ui/dialogs/DialogProgressQuorvantaLogo.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogTemplates.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogProgressQuorvantaLogo) {
  engine::RegisterClass<DialogProgressQuorvantaLogo>("Quorvanta.UI.DialogProgress_QuorvantaLogo",
                                                     kSystemModule, registry)
      .Base<DialogProgress>();
}

namespace {
constexpr int kBlockCount = 5;

void RegisterLogoTemplate() {
  // The template is registered once, so later dialogs reuse it.
  if (engine::Resources::HasTemplate(DialogProgressQuorvantaLogo::kLogoTemplate)) return;
  engine::RegisterUITemplate(
      DialogProgressQuorvantaLogo::kLogoTemplate, [](engine::SceneObject& root) {
        for (int i = 0; i < kBlockCount; ++i) {
          engine::SceneObject* object =
              engine::UIFactory::CreateUIObject("Block " + std::to_string(i + 1), root.transform());
          auto* group = object->AddComponent<engine::CanvasGroup>();
          auto* block = object->AddComponent<LoadingLogoAnimationBlock>();
          block->canvasGroup = group;
          block->moveTransform = object->transform();
          // Blocks stand 12 apart: x runs 0, 12, 24, 36, 48, and the delays below run 0 to 0.4.
          block->startPos = engine::Vector3(12.0f * static_cast<float>(i), -8.0f, 0.0f);
          block->endPos = engine::Vector3(12.0f * static_cast<float>(i), 0.0f, 0.0f);
          block->startAlpha = 0.3f;
          block->endAlpha = 1.0f;
          block->delay = 0.1f * static_cast<float>(i);
        }
      });
}
}  // namespace

void DialogProgressQuorvantaLogo::InitializeProgressIndicator(bool isLinear,
                                                              bool startStationaryAtZero) {
  RegisterLogoTemplate();
  if (!blocksContainer) {
    if (engine::SceneObject* made = DialogTemplates::Make(kLogoTemplate, sceneObject())) {
      blocksContainer = DialogLayout::Rect(made);
      blocks.clear();
      for (LoadingLogoAnimationBlock* block :
           made->GetComponentsInChildren<LoadingLogoAnimationBlock>(true))
        blocks.emplace_back(block);
    }
  }
  for (auto& block : blocks) {
    if (!block) continue;
    // With animateInOut the blocks start inactive and the cycles bring them in; without it they
    // are all visible from the start.
    block->sceneObject()->SetActive(!animateInOut);
    block->SetProgress(0.0f);
  }
  StartCycle();
  DialogProgress::InitializeProgressIndicator(isLinear, startStationaryAtZero);
  if (icon) icon->SetActive(false);
}

// A block is out of place when its active state disagrees with isLoading: hidden while loading, or
// shown after it.
bool DialogProgressQuorvantaLogo::OutOfPlace(const LoadingLogoAnimationBlock& block) const {
  const bool shown = block.sceneObject()->activeSelf();
  return isLoading ? !shown : shown;
}

int DialogProgressQuorvantaLogo::shownBlocks() const {
  int count = 0;
  for (const auto& block : blocks)
    if (block && block->sceneObject()->activeSelf()) ++count;
  return count;
}

void DialogProgressQuorvantaLogo::StartCycle() {
  // Without animateInOut no cycle hides the blocks, so the count stays above zero and the pulse
  // goes on after loading ends.
  if (!isLoading && shownBlocks() == 0) {
    tween = -1;
    if (waitingForBlocks_) {
      // Cleared before the delay is started, so one request leads to one hide.
      waitingForBlocks_ = false;
      After(kHideDelaySeconds, [this] { BaseHide(); });
    }
    return;
  }
  bool someOutOfPlace = false;
  for (const auto& block : blocks)
    if (block && OutOfPlace(*block)) someOutOfPlace = true;
  engine::TweenSpec<float> cycle;
  cycle.from = 0.0f;
  cycle.to = 1.0f;
  // Cycles are short only while a block still has to move. With five blocks to show, they appear
  // at about 0.3, 0.6, 0.9, 1.2 and 1.5 s, then the cycle length goes back to 1 s.
  cycle.duration = animateInOut && someOutOfPlace ? kFastCycleSeconds : kCycleSeconds;
  cycle.ease = engine::Ease::InQuint;
  cycle.owner = this;  // ends without its completion once the dialog is gone
  cycle.onUpdate = [this](float t) {
    for (auto& block : blocks)
      if (block) block->Animate(t);
  };
  cycle.onComplete = [this] {
    if (animateInOut) {
      for (auto& block : blocks) {
        if (block && OutOfPlace(*block)) {
          block->sceneObject()->SetActive(isLoading);
          // One block per cycle: the first one out of place moves and the rest wait, so blocks
          // both come and go in row order.
          break;
        }
      }
    }
    // Reads isLoading afresh; when the step above hid the last block, this call is the one that
    // ends the chain.
    StartCycle();
  };
  tween = engine::TweenManager::Instance().Start(std::move(cycle));
}

void DialogProgressQuorvantaLogo::SetProgress(float progress, bool animated) {
  DialogProgress::SetProgress(progress, animated);
  for (auto& block : blocks)
    if (block) block->SetProgress(progress);
  // Set for the running cycle to pick up: blocks react when the current cycle completes, not at
  // once.
  isLoading = progress < 1.0f;
}

void DialogProgressQuorvantaLogo::Hide() {
  // Blocks fall away only once loading is over: a hide asked before that ends it, or
  // the delayed hide would wait for ever.
  if (animateInOut) isLoading = false;
  DialogProgress::Hide();
}

void DialogProgressQuorvantaLogo::HideDelayed() {
  if (!animateInOut) {
    After(kCycleSeconds + kHideDelaySeconds, [this] { BaseHide(); });
    return;
  }
  // With the chain already stopped, no further cycle would start the delay, so it is started here.
  if (!animating()) {
    After(kHideDelaySeconds, [this] { BaseHide(); });
    return;
  }
  // The block animation starts the last delay when its last block has gone.
  waitingForBlocks_ = true;
}

void DialogProgressQuorvantaLogo::PlaceLogo() {
  if (!blocksContainer) return;
  // Both x anchors are 0, so offsets 20 and 80 give a strip 60 wide at the left edge, inside the
  // 80 of iconWidth.
  DialogLayout::Anchor(*blocksContainer, {0, 0}, {0, 1}, {0, 0.5f});
  blocksContainer->offsetMin(engine::Vector2(20.0f, 60.0f));
  blocksContainer->offsetMax(engine::Vector2(80.0f, -10.0f));
}

void DialogProgressQuorvantaLogo::SetLayoutHorizontal() {
  DialogProgress::SetLayoutHorizontal();
  PlaceLogo();
}

void DialogProgressQuorvantaLogo::SetLayoutVertical() {
  DialogProgress::SetLayoutVertical();
  PlaceLogo();
}

void DialogProgressQuorvantaLogo::OnDestroy() {
  // A chain that ran out has already set -1, so only a live tween is ended.
  if (tween != -1) engine::TweenManager::Instance().End(tween, false);
  tween = -1;
  DialogProgress::OnDestroy();
}

}  // namespace Quorvanta::UI
