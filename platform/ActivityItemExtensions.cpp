/*
 * Loads an activity item's screenshot as a texture and, on top of that, as a sprite. The sprite
 * version hands the texture version a callback that wraps the result, so both share the same
 * handling of items without a screenshot.
 */
#include "platform/ActivityItemExtensions.h"

#include "platform/assets/AssetBridge.h"

namespace Quorvanta::WebPlatform {

void ActivityItemExtensions::LoadScreenshot(const ActivityItem& item,
                                            engine::Delegate<engine::Texture2D*> onFinished,
                                            ProgressCallback onProgress) {
  // The callback runs inside this call here, before LoadScreenshot returns, and onProgress is not
  // called.
  if (item.screenshot.empty()) {
    onFinished(nullptr);
    return;
  }
  AssetBridge::GetTexture2D(item.screenshot, std::move(onFinished), std::move(onProgress), {},
                            false);
}

void ActivityItemExtensions::LoadScreenshotSprite(const ActivityItem& item,
                                                  engine::Delegate<engine::Sprite*> onFinished,
                                                  ProgressCallback onProgress) {
  LoadScreenshot(
      item,
      [onFinished](engine::Texture2D* texture) {
        // Passed on as null, since the rectangle below reads the texture's size.
        if (texture == nullptr) {
          onFinished(nullptr);
          return;
        }
        // A 640 by 360 texture gives the rectangle (0, 0, 640, 360) with its pivot at (320, 180).
        onFinished(
            engine::Sprite::Create(texture,
                                   engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                                                static_cast<float>(texture->height())),
                                   engine::Vector2(0.5f, 0.5f)));
      },
      std::move(onProgress));
}

}  // namespace Quorvanta::WebPlatform
