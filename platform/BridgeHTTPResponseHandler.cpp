/*
 * Turns finished responses into events by status code and reports the mean progress of the
 * requests in runningRequests_. Adding a request starts a repeating call of UpdateProgressHandler
 * unless one is running. Removal only shortens the list; the next tick reports zeros for an empty
 * list and ends the repetition. reporting_ stays true between that start and end.
 */
#include "platform/BridgeHTTPResponseHandler.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(BridgeHTTPResponseHandler) {
  engine::RegisterClass<BridgeHTTPResponseHandler>(
      "Quorvanta.WebPlatform.BridgeHTTPResponseHandler", kSystemModule, registry)
      .SceneSaverObjectIgnore();
}

void BridgeHTTPResponseHandler::AddRunningRequest(engine::HttpTransferPtr request) {
  if (!request) return;
  if (std::find(runningRequests_.begin(), runningRequests_.end(), request) ==
      runningRequests_.end()) {
    runningRequests_.push_back(std::move(request));
  }
  if (reporting_) return;
  // Set before the first report, because a progress listener that adds a request re-enters here
  // and must not start a second repetition.
  reporting_ = true;
  UpdateProgressHandler();
  // A listener may have emptied the list during the first report; the flag is then false again and
  // nothing is scheduled.
  if (reporting_) {
    InvokeRepeating(engine::Delegate<>(this, [this] { UpdateProgressHandler(); }),
                    kProgressInterval, kProgressInterval);
  }
}

void BridgeHTTPResponseHandler::RemoveRunningRequest(const engine::HttpTransferPtr& request) {
  std::erase(runningRequests_, request);
}

void BridgeHTTPResponseHandler::ResponseHandler(const std::string& message, long responseCode) {
  if (responseCode >= 200 && responseCode <= 299) {
    response200Event.Invoke(message);
  } else if (responseCode == 401) {
    response401Event.Invoke(message);
  } else if (responseCode == 403) {
    response403Event.Invoke(message);
  } else if (responseCode >= 500) {
    response500Event.Invoke(message);
  }
}

void BridgeHTTPResponseHandler::UpdateProgressHandler() {
  int32_t downloads = 0;
  int32_t uploads = 0;
  float downloadSum = 0.0f;
  float uploadSum = 0.0f;
  for (const engine::HttpTransferPtr& request : runningRequests_) {
    // A progress of exactly 0 is left out of the mean: 0.5, 0.25 and 0 give 2 downloads at 0.375.
    if (request->downloadProgress() != 0.0f) {
      ++downloads;
      downloadSum += request->downloadProgress();
    }
    if (request->uploadProgress() != 0.0f) {
      ++uploads;
      uploadSum += request->uploadProgress();
    }
  }
  const float downloadMean = downloads > 0 ? downloadSum / static_cast<float>(downloads) : 0.0f;
  const float uploadMean = uploads > 0 ? uploadSum / static_cast<float>(uploads) : 0.0f;
  // Raised after the loop, so listeners can add or remove requests without invalidating its
  // iterators.
  progressEvent.Invoke(downloads, downloadMean, uploads, uploadMean);
  if (runningRequests_.empty()) {
    CancelInvoke();
    reporting_ = false;
  }
}

}  // namespace Quorvanta::WebPlatform
