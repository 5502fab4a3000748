/*
 * Builds the response of a transfer that failed in transport.
 */
#include "engine/net/HttpResponse.h"

namespace engine {

HttpResponse HttpResponse::TransportError(std::string text) {
  HttpResponse r;
  // hasTransportError() tests this text, so an empty one would hide the failure.
  r.error = text.empty() ? std::string("Transport error") : std::move(text);
  return r;
}

}  // namespace engine
