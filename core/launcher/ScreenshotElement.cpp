/*
 * Loads an activity item's screenshot and fades it in as a new child image of this element. Init
 * records the wanted item and starts the load; Arrived builds the image when the texture comes and
 * starts the tween. activityItem is the shared state that decides whether an arriving picture is
 * still wanted, and screenshot changes over to the new image once its fade has ended.
 */
#include "core/launcher/ScreenshotElement.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/ActivityItemExtensions.h"

namespace Quorvanta::Navigation {

QV_REGISTER_TYPES(ScreenshotElement) {
  engine::RegisterClass<ScreenshotElement>("Quorvanta.Navigation.ScreenshotElement", kSystemModule,
                                           registry);
}

// The item is stored before the null check, so Init with null also makes a picture still on its
// way fail the comparison in Arrived.
void ScreenshotElement::Init(std::shared_ptr<WebPlatform::ActivityItem> item) {
  activityItem = item;
  if (!item) return;
  if (progressIndicator) progressIndicator->sceneObject()->SetActive(true);
  WebPlatform::ActivityItemExtensions::LoadScreenshot(
      *item, {this, [this, item](engine::Texture2D* texture) { Arrived(item, texture); }},
      {this, [this](float p, bool done) {
         if (!progressIndicator) return;
         progressIndicator->value(p);
         if (p >= 1.0f || done) progressIndicator->sceneObject()->SetActive(false);
       }});
}

void ScreenshotElement::Arrived(const std::shared_ptr<WebPlatform::ActivityItem>& item,
                                engine::Texture2D* texture) {
  // A later Init with another item wins.
  if (texture == nullptr || item != activityItem) return;
  engine::Image* image = engine::UIFactory::CreateImage(transform(), item->name);
  // Full transparency keeps the image unseen during the half second before the fade begins.
  image->color(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
  const float width = static_cast<float>(texture->width());
  const float height = static_cast<float>(texture->height());
  image->sprite(engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, width, height),
                                       engine::Vector2(0.5f, 0.5f)));
  image->preserveAspect = true;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(image->transform()); rect != nullptr) {
    rect->anchorMin(engine::Vector2(0.0f, 0.0f));
    rect->anchorMax(engine::Vector2(0.0f, 0.0f));
    if (auto* parent = dynamic_cast<engine::RectTransform*>(transform()))
      rect->sizeDelta(engine::Vector2(parent->rect().width, parent->rect().height));
    rect->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
  }
  auto* fitter = image->sceneObject()->AddComponent<engine::AspectRatioFitter>();
  fitter->aspectMode(engine::AspectRatioFitter::AspectMode::EnvelopeParent);
  // A 1600 by 900 texture gives about 1.78; a height of zero gives 1 instead of a division by
  // zero.
  fitter->aspectRatio(height > 0.0f ? width / height : 1.0f);

  engine::Ref<engine::Image> shown(image);
  engine::TweenSpec<engine::Color> fade;
  fade.from = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  fade.to = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  fade.duration = kFadeSeconds;
  fade.delay = kFadeDelaySeconds;
  fade.ease = engine::Ease::OutQuint;
  fade.owner = image;
  // The image may be destroyed while the tween runs, so the callback tests its Ref first.
  fade.onUpdate = [shown](engine::Color c) {
    if (shown) shown->color(c);
  };
  // The old picture stays in place until the fade ends and is destroyed just then, so the element
  // does not go blank in between.
  fade.onComplete = {this, [this, shown] {
                       if (screenshot && screenshot.get() != shown.get())
                         engine::Object::Destroy(screenshot->sceneObject());
                       screenshot = shown;
                     }};
  engine::TweenManager::Instance().Start(std::move(fade));
  if (progressIndicator) progressIndicator->sceneObject()->SetActive(false);
}

}  // namespace Quorvanta::Navigation
