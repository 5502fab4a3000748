#pragma once

#include "engine/core/Delegate.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "platform/Bridge.h"
#include "platform/LearningResource.h"

namespace Quorvanta::WebPlatform {

class ActivityItemExtensions {
 public:
  // The item's screenshot through the gallery client's texture cache, without mipmaps
  // and without an error callback; null at once when the item has none.
  static void LoadScreenshot(const ActivityItem& item,
                             engine::Delegate<engine::Texture2D*> onFinished,
                             ProgressCallback onProgress = {});
  // The screenshot as a sprite over the whole texture, pivot at its centre; null when the
  // item has no screenshot or it does not arrive.
  static void LoadScreenshotSprite(const ActivityItem& item,
                                   engine::Delegate<engine::Sprite*> onFinished,
                                   ProgressCallback onProgress = {});
};

}  // namespace Quorvanta::WebPlatform
