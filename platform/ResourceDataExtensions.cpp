#include "platform/ResourceDataExtensions.h"

#include <vector>

#include "core/ActivityContext.h"
#include "platform/ActivityBridge.h"
#include "platform/UserBridge.h"

namespace Quorvanta::WebPlatform {

namespace {
// One fetch of a document: once it has ended, its waiters are taken off the document, so
// that after a failure a later call (even one made from a waiter's callback) starts a new
// fetch, and after a success the document no longer holds callbacks that may hold it.
struct Fetch {
  std::shared_ptr<ResourceData> document;
  bool ended = false;
  std::vector<ResourceDataCallback> endedWaiters;

  std::vector<ResourceDataCallback>& waiters() {
    return ended ? endedWaiters : document->callbacks;
  }
};
}  // namespace

void ResourceDataExtensions::GetJsonData(const std::shared_ptr<ResourceData>& document,
                                         engine::Delegate<std::string> onFinished,
                                         ProgressCallback onProgress, ErrorCallback onError) {
  if (!document) return;
  if (document->jsonDataReceived) {
    onFinished(document->json_text);
    return;
  }
  const bool waiting = !document->callbacks.empty();
  document->callbacks.emplace_back(std::move(onFinished), std::move(onProgress),
                                   std::move(onError));
  if (waiting) return;

  auto fetch = std::make_shared<Fetch>();
  fetch->document = document;
  ActivityBridge::GetResourceData<ResourceData>(
      document,
      [fetch](std::shared_ptr<ResourceData> reply) {
        if (!reply) return;
        fetch->document->json_text = reply->json_text;
        fetch->document->jsonDataReceived = true;
        if (!fetch->ended) {
          fetch->ended = true;
          fetch->endedWaiters = std::move(fetch->document->callbacks);
          fetch->document->callbacks = {};
        }
        // A copy: a callback may queue or reset.
        const std::vector<ResourceDataCallback> waiters = fetch->waiters();
        for (const ResourceDataCallback& waiter : waiters)
          waiter.onFinished(reply->json_text);
      },
      [fetch](float progress, bool done) {
        const std::vector<ResourceDataCallback> waiters = fetch->waiters();
        for (const ResourceDataCallback& waiter : waiters)
          waiter.onProgress(progress, done);
      },
      [fetch](std::string error) {
        if (!error.empty() && !fetch->ended) {
          fetch->ended = true;
          fetch->endedWaiters = std::move(fetch->document->callbacks);
          fetch->document->callbacks = {};
        }
        const std::vector<ResourceDataCallback> waiters = fetch->waiters();
        for (const ResourceDataCallback& waiter : waiters)
          waiter.onError(error);
      });
}

void ResourceDataExtensions::UpdateResourceData(
    const std::shared_ptr<ResourceData>& document,
    engine::Delegate<std::shared_ptr<ResourceData>> onFinished, ProgressCallback onProgress) {
  ActivityBridge::UpdateResourceData<ResourceData>(document, std::move(onFinished),
                                                   std::move(onProgress), {});
}

void ResourceDataExtensions::DeleteResourceData(const std::shared_ptr<ResourceData>& document,
                                                ProgressCallback onProgress) {
  ActivityBridge::DeleteResourceData<ResourceData>(document, std::move(onProgress), {});
}

}  // namespace Quorvanta::WebPlatform
