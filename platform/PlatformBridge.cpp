/*
 * Turns REST calls on the platform into Bridge requests. Each one joins the current root and the
 * endpoint, normalizes the result and attaches freshly built headers. Reads and JSON writes also
 * pass through Wrap, which pairs the reply handler with the error callback so that an unreadable
 * reply reaches the caller as an error text; deletes and forms hand their callbacks on directly.
 * The roots and the production flag are held per world and can be changed through the returned
 * references, which affects the requests sent afterwards.
 */
#include "platform/PlatformBridge.h"

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/ActivityContext.h"
#include "engine/core/Guid.h"
#include "engine/runtime/PerWorld.h"
#include "platform/PlatformSettings.h"
#include "platform/UserBridge.h"

namespace Quorvanta::WebPlatform {

namespace {
// The settings are copied when a world's roots are first built, so a later change to the platform
// settings does not reach roots that already exist.
struct Roots {
  // The launch record's `platform` replaces both.
  std::string production = PlatformSettings::current().production_endpoint_root;
  std::string staging = PlatformSettings::current().staging_endpoint_root;
  bool isProduction = true;
};
engine::PerWorld<Roots> roots;

// What the reply handler of one request found, read by its error callback.
struct ReplyState {
  std::string error;
};

// The caller's callbacks around a reply handler: a reply that does not read turns the
// empty success text into the reason.
struct Wrapped {
  engine::Delegate<std::string> onFinished;
  ErrorCallback onError;
};
// Both callbacks share one ReplyState, which lives as long as either of them. This relies on
// Bridge calling onFinished before it ends a successful request with onError(""). For a reply of
// `{}` where a list is expected, onFinished stores "the reply is not a JSON array" and the empty
// text that follows is replaced by it.
Wrapped Wrap(std::function<bool(const std::string&, std::string&)> onReply, ErrorCallback onError) {
  auto state = std::make_shared<ReplyState>();
  Wrapped wrapped;
  // Without a handler onFinished stays empty and the reply text is not looked at, as for an Update
  // whose caller wants no record.
  if (onReply) {
    wrapped.onFinished = [onReply, state](std::string text) {
      std::string error;
      if (!onReply(text, error)) {
        state->error = error.empty() ? std::string("the reply could not be read") : error;
      }
    };
  }
  wrapped.onError = [onError, state](std::string text) {
    // A text that is not empty is a failure of the request itself and takes precedence over the
    // stored reason.
    if (text.empty() && !state->error.empty()) text = state->error;
    onError(std::move(text));
  };
  return wrapped;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is required: std::tolower is undefined for negative values, which
  // bytes above 127 are where char is signed.
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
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
  // The token is read for each request, so a user who signs in or changes is picked up by the next
  // one. An empty token sends no header at all.
  if (user && !user->token.empty()) headers.Set("X-Session-Token", user->token);
  headers.Set("X-Accept-Language", ActivityContext::language_str());
  return headers;
}

std::string PlatformBridge::EscapeDataString(std::string_view value) {
  return engine::HttpForm::Escape(value);
}

// Cuts the text into scheme, authority and tail and folds only the first two. Scheme `HTTPS`,
// authority `Host:443` and tail `?q=A` become `https`, `host` and `/?q=A`: the default port goes,
// a slash is put before the query, and the query keeps its case. Text without "://" is returned as
// it is.
std::string PlatformBridge::NormalizeUrl(std::string_view url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return std::string(url);
  const std::string scheme = Lower(url.substr(0, schemeEnd));
  std::string_view rest = url.substr(schemeEnd + 3);
  const auto authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  // The test for npos is needed because substr throws when its start lies past the end.
  const std::string_view tail =
      authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  std::string host(authority);
  // Only the host part is folded; user information and IPv6 brackets stay as written.
  if (authority.find('@') == std::string_view::npos) {
    const auto colon = authority.rfind(':');
    // Tells a colon inside an IPv6 address from one before a port. In `[::1]` the last colon comes
    // before the bracket, so there is no port to split off; in `[::1]:8080` it comes after, and
    // 8080 is the port.
    const bool bracketed = authority.find(']') != std::string_view::npos &&
                           (colon == std::string_view::npos || colon < authority.find(']'));
    if (colon != std::string_view::npos && !bracketed) {
      const std::string_view port = authority.substr(colon + 1);
      host = Lower(authority.substr(0, colon));
      // An empty port, as in `host:`, loses its colon too. A default port counts only for its own
      // scheme, so 443 under http is kept.
      if (!((scheme == "http" && port == "80") || (scheme == "https" && port == "443") ||
            port.empty())) {
        host += ":" + std::string(port);
      }
    } else {
      host = Lower(authority);
    }
  }
  std::string out = scheme + "://" + host;
  if (tail.empty() || tail.front() != '/') out += '/';
  out += tail;
  return out;
}

bool PlatformBridge::SplitArray(const std::string& text, std::vector<std::string>& elements,
                                std::string& error) {
  // With exceptions turned off, a parse failure comes back as a discarded value, which is tested
  // before the type.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "the reply is not JSON";
    return false;
  }
  if (!json.is_array()) {
    error = "the reply is not a JSON array";
    return false;
  }
  // Cleared only after both checks, so a failed call leaves the caller's elements untouched.
  elements.clear();
  // Each element becomes text again so that ReadList can read it into its own record. A JSON null
  // turns into "null", which ReadList matches to keep an empty entry at that position.
  for (const nlohmann::json& element : json)
    elements.push_back(element.dump());
  return true;
}

// The endpoint is used as given: Get and GetOverwrite have already added their random parameter,
// while the list reads come without one.
void PlatformBridge::SendRead(std::string endpoint, ReplyHandler onReply,
                              ProgressCallback onProgress, ErrorCallback onError) {
  Wrapped wrapped = Wrap(std::move(onReply), std::move(onError));
  Bridge::Get(NormalizeUrl(endpointRoot() + endpoint), ExtraHeaders(), wrapped.onFinished,
              std::move(onProgress), wrapped.onError);
}

void PlatformBridge::SendWrite(engine::HttpMethod method, std::string_view endpoint,
                               std::vector<std::uint8_t> body, ReplyHandler onReply,
                               ProgressCallback onProgress, ErrorCallback onError) {
  Wrapped wrapped = Wrap(std::move(onReply), std::move(onError));
  const std::string url = NormalizeUrl(endpointRoot() + std::string(endpoint));
  // Every method other than Post is sent as a PUT, so a new verb needs its own branch here.
  if (method == engine::HttpMethod::Post) {
    Bridge::Post(url, std::move(body), ExtraHeaders(), wrapped.onFinished, std::move(onProgress),
                 wrapped.onError);
  } else {
    Bridge::Put(url, std::move(body), ExtraHeaders(), wrapped.onFinished, std::move(onProgress),
                wrapped.onError);
  }
}

void PlatformBridge::Delete(std::string_view endpoint, ProgressCallback onProgress,
                            ErrorCallback onError) {
  // There is no reply to parse, so the caller's error callback is passed on without Wrap.
  Bridge::Delete(NormalizeUrl(endpointRoot() + std::string(endpoint)), ExtraHeaders(),
                 std::move(onProgress), std::move(onError));
}

void PlatformBridge::Form(std::string_view endpoint, engine::HttpForm form,
                          engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                          ErrorCallback onError) {
  Bridge::Form(NormalizeUrl(endpointRoot() + std::string(endpoint)), std::move(form),
               ExtraHeaders(), std::move(onFinished), std::move(onProgress), std::move(onError));
}

}  // namespace Quorvanta::WebPlatform
