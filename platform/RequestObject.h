#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/net/HttpTransfer.h"
#include "engine/runtime/Routine.h"
#include "platform/Bridge.h"

namespace Quorvanta::WebPlatform {

// Runs exactly one attempt of a request of the HTTP layer, on its own scene object: sends
// it, reports progress every frame (and names its object after it), delivers one outcome
// and the done report, then lingers one second and destroys its object.
class RequestObject : public engine::Behaviour {
 public:
  // What the finished body is turned into.
  enum class Kind { Text, Texture, AudioClip, Bundle, Bytes };

  // Starts the attempt. `deliver` turns a successful transfer into the caller's result;
  // `onError` receives the error text, or "" after a success; a non-empty `cacheURI`
  // caches the body of a successful GET.
  void Send(engine::HttpRequest request, Kind kind, Bridge::Deliver deliver,
            ProgressCallback onProgress, ErrorCallback onError, std::string cacheURI);

  // The transfer of this attempt once sent.
  const engine::HttpTransferPtr& transfer() const { return transfer_; }

  // How long the object stays after its outcome.
  static constexpr float kLinger = 1.0f;

 private:
  engine::Routine SendRoutine(engine::HttpRequest request, Kind kind, Bridge::Deliver deliver,
                              ProgressCallback onProgress, ErrorCallback onError,
                              std::string cacheURI);

  engine::HttpTransferPtr transfer_;
};

}  // namespace Quorvanta::WebPlatform
