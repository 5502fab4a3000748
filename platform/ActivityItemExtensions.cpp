#include "platform/ActivityItemExtensions.h"

#include "platform/assets/AssetBridge.h"

namespace Quorvanta::WebPlatform {

void ActivityItemExtensions::LoadScreenshot(const ActivityItem& item,
                                            engine::Delegate<engine::Texture2D*> onFinished,
                                            ProgressCallback onProgress) {
  if (item.screenshot.empty()) {
    onFinished(nullptr);
    return;
  }
  AssetBridge::GetTexture2D(item.screenshot, std::move(onFinished), std::move(onProgress), {},
                            false);
}

}  // namespace Quorvanta::WebPlatform
