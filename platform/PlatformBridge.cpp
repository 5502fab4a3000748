#include "platform/PlatformBridge.h"

#include "core/ActivityController.h"
#include "engine/core/Guid.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/PerWorld.h"
#include "platform/UserBridge.h"

namespace Quorvanta::WebPlatform {

namespace {
struct Roots {
  // Settings of the deployment; the launch record's `platform` replaces both.
  std::string production;
  std::string staging;
  bool isProduction = true;
};
engine::PerWorld<Roots> roots;

// The error text of a finished transfer that failed: the transport's text, the reply
// body, or the status when the body is empty (never the empty text, which means success).
std::string FailureText(engine::HttpTransfer& transfer) {
  if (!transfer.error().empty()) return transfer.error();
  std::string body = transfer.text();
  if (!body.empty()) return body;
  return "HTTP " + std::to_string(transfer.status());
}
}  // namespace

std::string& PlatformBridge::productionEndpointRoot() {
  return roots->production;
}
std::string& PlatformBridge::stagingEndpointRoot() {
  return roots->staging;
}
bool& PlatformBridge::isProduction() {
  return roots->isProduction;
}
const std::string& PlatformBridge::endpointRoot() {
  return roots->isProduction ? roots->production : roots->staging;
}

std::string PlatformBridge::AppendRandom(std::string_view endpoint) {
  std::string url(endpoint);
  url += url.find('?') != std::string::npos ? '&' : '?';
  url += "random=" + engine::Guid::NewGuid().ToString();
  return url;
}

engine::HttpHeaders PlatformBridge::ExtraHeaders() {
  engine::HttpHeaders headers;
  const std::shared_ptr<User>& user = UserBridge::user();
  if (user && !user->token.empty()) headers.Set("X-Session-Token", user->token);
  headers.Set("X-Accept-Language", ActivityController::language_str());
  return headers;
}

std::string PlatformBridge::EscapeDataString(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

void PlatformBridge::SendGet(std::string endpoint, ReplyHandler onReply,
                             engine::Delegate<float, bool> onProgress,
                             engine::Delegate<std::string> onError) {
  engine::HttpRequest request = engine::HttpRequest::Get(endpointRoot() + endpoint);
  request.headers = ExtraHeaders();
  engine::HttpClient::Main().Send(
      std::move(request), [onReply, onProgress, onError](engine::HttpTransfer& transfer) {
        if (transfer.isSuccess()) {
          std::string error;
          if (onReply(transfer.text(), error)) {
            onError(std::string());
          } else {
            onError(error.empty() ? std::string("the reply could not be read") : error);
          }
        } else {
          onError(FailureText(transfer));
        }
        onProgress(1.0f, true);
      });
}

}  // namespace Quorvanta::WebPlatform
