#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/EngineEvent.h"
#include "engine/net/HttpTransfer.h"

namespace Quorvanta::WebPlatform {

// A status event with the response message.
class BridgeEvent : public engine::EngineEvent<std::string> {};
// Downloading requests, their mean download progress, uploading requests, their mean
// upload progress.
class ProgressEvent : public engine::EngineEvent<int32_t, float, int32_t, float> {};

// Sees every finished request of the HTTP layer: raises the status events and, while
// requests run, an aggregate progress event every 0.2 s.
class BridgeHTTPResponseHandler : public AutoGenerateSingleton<BridgeHTTPResponseHandler> {
 public:
  static constexpr float kProgressInterval = 0.2f;

  // Never raised by the system; for listeners of their own.
  BridgeEvent genericResponseEvent;
  BridgeEvent response200Event;
  BridgeEvent response401Event;
  BridgeEvent response403Event;
  BridgeEvent response500Event;
  ProgressEvent progressEvent;

  // Adds the request once; starts the progress reports when they are not running.
  void AddRunningRequest(engine::HttpTransferPtr request);
  void RemoveRunningRequest(const engine::HttpTransferPtr& request);
  const std::vector<engine::HttpTransferPtr>& runningRequests() const { return runningRequests_; }
  // 200-299: response200Event; 401, 403: their events; 500 and above: response500Event;
  // any other code: nothing.
  void ResponseHandler(const std::string& message, long responseCode);

 private:
  void UpdateProgressHandler();

  std::vector<engine::HttpTransferPtr> runningRequests_;
  bool reporting_ = false;
};

}  // namespace Quorvanta::WebPlatform
