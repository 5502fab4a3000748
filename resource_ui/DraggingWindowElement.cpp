/*
 * Carries a screen picture of a UI view during a drag. Show stores the view and its callbacks and
 * starts a routine that waits for the end of the frame, crops the view out of a screenshot and
 * cross-fades the two. Drag moves the picture, and Hide sends it back, fades it out and resets the
 * drag state. Both fades share alphaTween, so starting one first ends the other.
 */
#include "resource_ui/DraggingWindowElement.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Raster.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(DraggingWindowElement) {
  engine::RegisterClass<DraggingWindowElement>("Quorvanta.UI.ResourceUI.DraggingWindowElement",
                                               kSystemModule, registry);
}

namespace {

// The region of the screen picture, clipped to it; empty when nothing of it is on screen.
engine::Raster Crop(const engine::Raster& screen, int left, int bottom, int width, int height) {
  // With left -5 and width 20 the columns kept are 0 up to 15, so the result is 15 wide; callers
  // must take the size from the result, not from their request.
  const int x0 = std::max(left, 0);
  const int y0 = std::max(bottom, 0);
  const int x1 = std::min(left + width, screen.width);
  const int y1 = std::min(bottom + height, screen.height);
  if (x1 <= x0 || y1 <= y0) return {};
  engine::Raster out(x1 - x0, y1 - y0);
  // On a screen 100 high with y0 10 and a result 20 high, row 0 copies screen row 89 to output row
  // 19, so the picture stays upright.
  for (int row = 0; row < out.height; ++row) {
    // Screen rows count from the bottom, raster rows from the top.
    const int from = screen.height - 1 - (y0 + row);
    const int to = out.height - 1 - row;
    std::copy_n(screen.at(x0, from), out.stride(), out.at(0, to));
  }
  for (size_t i = 3; i < out.pixels.size(); i += 4)
    out.pixels[i] = 255;  // an opaque RGB picture
  return out;
}

}  // namespace

DraggingWindowElement* DraggingWindowElement::Ensure() {
  if (DraggingWindowElement* existing = Instance()) return existing;
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("DraggingWindowElement");
  // Awake finds the image by this route, so the child is made before the component is added.
  engine::UIFactory::CreateImage(object->transform(), kBackgroundRoute);
  object->AddComponent<DraggingWindowElement>();
  return Instance();
}

void DraggingWindowElement::Awake() {
  SingletonComponent::Awake();
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  if (!rectTransform) rectTransform = sceneObject()->AddComponent<engine::RectTransform>();
  canvas = GetComponent<engine::Canvas>();
  if (!canvas) canvas = sceneObject()->AddComponent<engine::Canvas>();
  canvas->overrideSorting(true);
  canvas->sortingOrder(kSortingOrder);
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = sceneObject()->AddComponent<engine::CanvasGroup>();
  if (engine::Transform* image = transform()->Find(kBackgroundRoute))
    background = image->GetComponent<engine::Image>();
  // The element starts invisible and lets pointer rays through, so the picture does not catch
  // events meant for what lies under it.
  canvasGroup->alpha(0.0f);
  canvasGroup->blocksRaycasts(false);
}

float DraggingWindowElement::pictureAlpha() const {
  return canvasGroup ? canvasGroup->alpha() : 0.0f;
}

void DraggingWindowElement::Show(UIView* dragged, engine::Delegate<int> moveToCallback,
                                 engine::Delegate<> hideCallback,
                                 engine::CanvasGroup* contentCanvasGroup) {
  dragged_ = dragged;
  moveToCallback_ = std::move(moveToCallback);
  hideCallback_ = std::move(hideCallback);
  contentCanvasGroup_ = contentCanvasGroup;
  // Hide passes null to get here: by now the view, callbacks and content group are cleared, and no
  // routine starts.
  if (!dragged_) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(dragged_->transform());
  if (rect != nullptr && rectTransform) rectTransform->sizeDelta(rect->rect().size());
  StartRoutine(TakePicture(), "TakePicture");
}

engine::Routine DraggingWindowElement::TakePicture() {
  auto endOfFrame = engine::Wait::EndOfFrame();
  co_await endOfFrame;
  // The drag may have ended during the wait, since Hide clears dragged_. A sprite still set from
  // an earlier drag also stops here, before the fade.
  if (!dragged_ || !background || background->sprite() != nullptr) co_return;
  auto* rect = dynamic_cast<engine::RectTransform*>(dragged_->transform());
  if (rect == nullptr) co_return;
  engine::Vector2 size = rect->rect().size();
  // A view whose rect has no size yet falls back to its minimum size; one zero side alone does not
  // trigger this.
  if (size.x == 0.0f && size.y == 0.0f)
    size = engine::Vector2(dragged_->minWidth(), dragged_->minHeight());
  const engine::Vector3 at = rect->position();
  // A 220 by 50 view at (300, 400) gives width 200, left 210 and bottom 350, so the region spans x
  // 210 to 410 and y 350 to 400. This takes the position as the view's top centre and leaves out
  // 20 units at its left side.
  const int width = static_cast<int>(size.x - 20.0f);
  const int height = static_cast<int>(size.y);
  if (width > 0 && height > 0) {
    const engine::Raster screen = engine::ScreenCapture::CaptureScreenshotAsRaster();
    const int left = static_cast<int>(at.x) + 10 - width / 2;
    const int bottom = static_cast<int>(at.y) - height;
    const engine::Raster region = Crop(screen, left, bottom, width, height);
    // The sprite's rect uses the cropped size, which can be less than width by height at a screen
    // edge. When nothing is on screen the sprite stays null, yet the fade below still runs.
    if (!region.empty()) {
      engine::Texture2D* texture = engine::Texture2D::FromRaster(region, false);
      background->sprite(engine::Sprite::Create(
          texture,
          engine::Rect(0, 0, static_cast<float>(region.width), static_cast<float>(region.height)),
          engine::Vector2(0.5f, 0.5f)));
    }
  }
  // The picture fades in while the element fades out.
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(alphaTween);
  // The tween holds its own references because Hide clears contentCanvasGroup_; each is tested on
  // every update, as a group may be gone by then.
  engine::Ref<engine::CanvasGroup> picture = canvasGroup;
  engine::Ref<engine::CanvasGroup> content = contentCanvasGroup_;
  engine::TweenSpec<float> fade;
  fade.from = 0.0f;
  fade.to = 1.0f;
  fade.duration = kFadeInSeconds;
  fade.ease = engine::Ease::OutQuint;
  fade.onUpdate = [picture, content](float t) {
    if (picture) picture->alpha(t);
    if (content) content->alpha(1.0f - t);
  };
  fade.owner = this;
  alphaTween = tweens.Start(fade);
}

void DraggingWindowElement::SetPicture(const engine::Vector2& at) {
  // The position is kept here as well as on the transform because Hide starts the return from it.
  picture_ = at;
  if (rectTransform) rectTransform->position(engine::Vector3(at.x, at.y, 0.0f));
}

void DraggingWindowElement::Drag(engine::Vector2 position) {
  SetPicture({position.x - 10.0f, position.y});
}

void DraggingWindowElement::MoveTo(int index) {
  if (moveToCallback_) moveToCallback_(index);
}

void DraggingWindowElement::Hide() {
  auto& tweens = engine::TweenManager::Instance();
  engine::Ref<DraggingWindowElement> self(this);
  // Without a dragged view the return is skipped, but the fade-out below still runs.
  if (dragged_) {
    tweens.End(moveTween);
    engine::Vector2 home = picture_;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(dragged_->transform())) {
      const engine::Vector3 at = rect->position();
      // A view 220 wide at (300, 400) sends the picture to (190, 390). Without a rect transform
      // home stays at the current position, and the tween still runs to its end for the callback.
      home = {at.x - 0.5f * rect->rect().width, at.y - 10.0f};
    }
    engine::TweenSpec<engine::Vector2> back;
    back.from = picture_;
    back.to = home;
    back.duration = kReturnSeconds;
    back.ease = engine::Ease::OutQuint;
    back.onUpdate = [self](engine::Vector2 at) {
      if (self) self->SetPicture(at);
    };
    // Handed to the tween before the Show call at the end empties hideCallback_.
    back.onComplete = hideCallback_;
    back.owner = this;
    moveTween = tweens.Start(back);
  }
  tweens.End(alphaTween);
  engine::Ref<engine::CanvasGroup> picture = canvasGroup;
  engine::TweenSpec<float> fade;
  // The start is read from the group, since a short drag can end before the fade-in reaches 1 and
  // a fixed start would make the picture jump.
  fade.fromCurrent = [picture] { return picture ? picture->alpha() : 0.0f; };
  fade.to = 0.0f;
  // The delay equals the return time of 0.2 s, so the picture starts to fade once it is home and
  // is gone after 0.4 s.
  fade.delay = kFadeOutDelay;
  fade.duration = kFadeOutSeconds;
  fade.ease = engine::Ease::OutQuint;
  fade.onUpdate = [picture](float t) {
    if (picture) picture->alpha(t);
  };
  // Clearing the sprite lets the next TakePicture capture again.
  fade.onComplete = [self] {
    if (self && self->background) self->background->sprite(nullptr);
  };
  fade.owner = this;
  alphaTween = tweens.Start(fade);
  Show(nullptr, {}, {}, nullptr);
}

void DraggingWindowElement::RemapRefs(const engine::RefRemap& remap) {
  SingletonComponent::RemapRefs(remap);
  // A new Ref member needs its own line here to be remapped with the others; the callbacks and
  // tween ids are left as they are.
  remap(rectTransform);
  remap(canvas);
  remap(canvasGroup);
  remap(background);
  remap(dragged_);
  remap(contentCanvasGroup_);
}

}  // namespace Quorvanta::UI::ResourceUI
