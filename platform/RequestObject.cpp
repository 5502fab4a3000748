/*
 * Carries one HTTP attempt from sending to cleanup as a coroutine on its own scene object. Send
 * hands its arguments to SendRoutine, which polls the transfer once a frame, records a download
 * report and then takes one of three outcomes: transport error, failing status or success. Each
 * outcome reaches the caller through onError, where empty text stands for success, and a last
 * progress call marked done follows. In play mode BridgeHTTPResponseHandler, when there is one,
 * also lists the transfer from sending until the linger ends.
 */
#include "platform/RequestObject.h"

#include <fmt/format.h>

#include <cmath>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "platform/BridgeHTTPResponseHandler.h"
#include "platform/DownloadedDataDebug.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(RequestObject) {
  engine::RegisterClass<RequestObject>("Quorvanta.WebPlatform.RequestObject", kSystemModule,
                                       registry)
      .SceneSaverObjectIgnore();
}

namespace {
// The kind of download as the download report names it.
const char* HandlerName(RequestObject::Kind kind) {
  // Text and Bytes share the plain buffer name, so both leave the switch for the return below it.
  switch (kind) {
    case RequestObject::Kind::Texture:
      return "DownloadHandlerTexture";
    case RequestObject::Kind::AudioClip:
      return "DownloadHandlerAudioClip";
    case RequestObject::Kind::Bundle:
      return "DownloadHandlerAssetBundle";
    case RequestObject::Kind::Text:
    case RequestObject::Kind::Bytes:
      break;
  }
  return "DownloadHandlerBuffer";
}
}  // namespace

void RequestObject::Send(engine::HttpRequest request, Kind kind, Bridge::Deliver deliver,
                         ProgressCallback onProgress, ErrorCallback onError, std::string cacheURI) {
  StartRoutine(SendRoutine(std::move(request), kind, std::move(deliver), std::move(onProgress),
                           std::move(onError), std::move(cacheURI)),
               "SendRoutine");
}

engine::Routine RequestObject::SendRoutine(engine::HttpRequest request, Kind kind,
                                           Bridge::Deliver deliver, ProgressCallback onProgress,
                                           ErrorCallback onError, std::string cacheURI) {
  // Sampled once, so that adding the transfer to the handler and removing it stay paired even if
  // play mode changes while the request runs.
  const bool playing = engine::Application::isPlaying();
  // "WebRequest: <url>", with the attempt for text requests; the running name keeps it.
  const std::string baseName = sceneObject()->name();
  // Read before the request is moved into the client; the cache step still needs it after the
  // transfer.
  const bool isGet = request.method == engine::HttpMethod::Get;
  const float startTime = engine::Time::realtimeSinceStartup();
  engine::HttpTransferPtr transfer = engine::HttpClient::Main().Send(std::move(request));
  transfer_ = transfer;
  if (playing) {
    if (auto* handler = BridgeHTTPResponseHandler::Instance()) handler->AddRunningRequest(transfer);
  }

  while (!transfer->isDone()) {
    onProgress(transfer->downloadProgress(), false);
    if (transfer->hasTransportError()) {
      sceneObject()->name(transfer->error());
    } else {
      // A progress of 0.426 gives "43 - " and the base name. Building from baseName each frame
      // keeps earlier percentages from piling up in the name.
      const auto percent = static_cast<int>(std::lround(transfer->downloadProgress() * 100.0f));
      sceneObject()->name(fmt::format("{} - {}", percent, baseName));
    }
    co_await engine::Wait::NextFrame();
  }
  // The download report of a recorded launch (nothing without a recorder).
  DownloadedDataDebug::Record(transfer->url(), HandlerName(kind), startTime,
                              engine::Time::realtimeSinceStartup() - startTime,
                              static_cast<int64_t>(transfer->bytes().size()));

  if (transfer->hasTransportError()) {
    onError(transfer->error());
    if (playing) {
      if (auto* handler = BridgeHTTPResponseHandler::Instance())
        handler->ResponseHandler(transfer->error(), 500);
    }
  } else if (!transfer->isSuccess()) {
    const std::string message = Bridge::FailureText(*transfer, kind == Kind::Text);
    onError(message);
    if (auto* handler = BridgeHTTPResponseHandler::Instance())
      handler->ResponseHandler(message, transfer->status());
  } else {
    // The result goes out before the empty onError text, so a caller that takes that text as the
    // end already has its result.
    if (deliver) deliver(*transfer);
    if (!cacheURI.empty() && isGet) Bridge::SaveToLocalCache(cacheURI, transfer->bytes());
    onError(std::string());
    if (playing) {
      if (auto* handler = BridgeHTTPResponseHandler::Instance())
        handler->ResponseHandler("Success", transfer->status());
    }
  }
  onProgress(transfer->downloadProgress(), true);

  // Until this wait is over, the object and its transfer() can still be read.
  co_await engine::Wait::Seconds(kLinger);
  transfer->Abort();
  if (playing) {
    if (auto* handler = BridgeHTTPResponseHandler::Instance())
      handler->RemoveRunningRequest(transfer);
  }
  // Must stay last: the object carries this behaviour, so no member may be touched afterwards.
  engine::Object::DestroyImmediate(sceneObject());
}

}  // namespace Quorvanta::WebPlatform
