/*
 * Builds request values for the common cases; nothing is sent here. Each factory starts from a
 * default HttpRequest and fills in only what its case needs, so the caller can still set headers,
 * a timeout or other fields before passing it to HttpClient::Send.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

std::string_view ToString(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Head:
      return "HEAD";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
    case HttpMethod::Patch:
      return "PATCH";
    case HttpMethod::Delete:
      return "DELETE";
  }
  // Reached only by a value that matches none of the enumerators.
  return "GET";
}

namespace {
HttpRequest Make(HttpMethod method, std::string url) {
  HttpRequest r;
  r.method = method;
  r.url = std::move(url);
  return r;
}

// The body is copied out of the view, so the caller's text need not outlive the call. An empty
// contentType is stored as it is.
HttpRequest WithBody(HttpMethod method, std::string url, std::string_view body,
                     std::string contentType) {
  HttpRequest r = Make(method, std::move(url));
  r.body.assign(body.begin(), body.end());
  r.contentType = std::move(contentType);
  return r;
}
}  // namespace

HttpRequest HttpRequest::Get(std::string url) {
  return Make(HttpMethod::Get, std::move(url));
}
HttpRequest HttpRequest::Head(std::string url) {
  return Make(HttpMethod::Head, std::move(url));
}
HttpRequest HttpRequest::Delete(std::string url) {
  return Make(HttpMethod::Delete, std::move(url));
}

HttpRequest HttpRequest::Post(std::string url, std::string_view body, std::string contentType) {
  return WithBody(HttpMethod::Post, std::move(url), body, std::move(contentType));
}

// Takes the bytes by value and moves them in, so a caller that passes a temporary or moves its
// vector avoids a copy of the body.
HttpRequest HttpRequest::Post(std::string url, std::vector<std::uint8_t> body,
                              std::string contentType) {
  HttpRequest r = Make(HttpMethod::Post, std::move(url));
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return r;
}

// Leaves body and contentType empty, as the form takes the place of both.
HttpRequest HttpRequest::PostForm(std::string url, HttpForm form) {
  HttpRequest r = Make(HttpMethod::Post, std::move(url));
  r.form = std::move(form);
  return r;
}

HttpRequest HttpRequest::Put(std::string url, std::string_view body, std::string contentType) {
  return WithBody(HttpMethod::Put, std::move(url), body, std::move(contentType));
}

HttpRequest HttpRequest::Patch(std::string url, std::string_view body, std::string contentType) {
  return WithBody(HttpMethod::Patch, std::move(url), body, std::move(contentType));
}

// The download kind set here decides which accessor works later: HttpTransfer::texture() returns
// null for a request of another kind, even if the body is an image.
HttpRequest HttpRequest::GetTexture(std::string url) {
  HttpRequest r = Make(HttpMethod::Get, std::move(url));
  r.download = DownloadKind::Texture;
  return r;
}

HttpRequest HttpRequest::GetAudioClip(std::string url, AudioType type) {
  HttpRequest r = Make(HttpMethod::Get, std::move(url));
  r.download = DownloadKind::AudioClip;
  // Kept with the request until audioClip() is first called, which hands it to the decoder.
  r.audioType = type;
  return r;
}

HttpRequest HttpRequest::GetBundle(std::string url) {
  HttpRequest r = Make(HttpMethod::Get, std::move(url));
  r.download = DownloadKind::Bundle;
  return r;
}

}  // namespace engine
