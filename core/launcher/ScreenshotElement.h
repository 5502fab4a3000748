#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "platform/LearningResource.h"

namespace engine {
class Image;
class Slider;
class Texture2D;
}  // namespace engine

namespace Quorvanta::Navigation {

// Shows the screenshot picture of an activity item in its UI element, fading it in once
// it has arrived; a later item wins over one whose picture is still on its way.
class ScreenshotElement : public engine::Behaviour {
 public:
  static constexpr float kFadeDelaySeconds = 0.5f;
  static constexpr float kFadeSeconds = 2.0f;

  std::shared_ptr<WebPlatform::ActivityItem> activityItem;
  engine::Ref<engine::Image> screenshot;
  // The load progress, when the element has one.
  engine::Ref<engine::Slider> progressIndicator;

  void Init(std::shared_ptr<WebPlatform::ActivityItem> item);

 private:
  void Arrived(const std::shared_ptr<WebPlatform::ActivityItem>& item, engine::Texture2D* texture);
};

}  // namespace Quorvanta::Navigation
