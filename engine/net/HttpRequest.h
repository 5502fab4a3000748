#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioType.h"
#include "engine/net/HttpForm.h"
#include "engine/net/HttpHeaders.h"

namespace engine {

enum class HttpMethod { Get, Head, Post, Put, Patch, Delete };

std::string_view ToString(HttpMethod method);

// What a finished transfer's body is turned into; see HttpTransfer.
enum class DownloadKind { Buffer, Texture, AudioClip, Bundle };

// One HTTP request, a plain value: copy it to send it again.
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  // A raw body and its type; "application/octet-stream" when the type is empty and
  // no "Content-Type" header is set.
  std::vector<std::uint8_t> body;
  std::string contentType;
  // A form replaces the raw body (URL-encoded, or multipart with file parts).
  std::optional<HttpForm> form;
  // Whole-transfer limit; zero means none (the connect and stall limits still apply).
  std::chrono::milliseconds timeout{0};
  // Whether a "file" URL may be read. Only the program's own local paths (its cache) set
  // it; addresses that come from platform data are http or https only.
  bool allowFileScheme = false;
  DownloadKind download = DownloadKind::Buffer;
  AudioType audioType = AudioType::Unknown;  // for DownloadKind::AudioClip

  static HttpRequest Get(std::string url);
  static HttpRequest Head(std::string url);
  static HttpRequest Delete(std::string url);
  static HttpRequest Post(std::string url, std::string_view body, std::string contentType = {});
  static HttpRequest Post(std::string url, std::vector<std::uint8_t> body,
                          std::string contentType = {});
  static HttpRequest PostForm(std::string url, HttpForm form);
  static HttpRequest Put(std::string url, std::string_view body, std::string contentType = {});
  static HttpRequest Patch(std::string url, std::string_view body, std::string contentType = {});
  // GETs whose body is decoded (see HttpTransfer::texture, audioClip, bundle).
  static HttpRequest GetTexture(std::string url);
  static HttpRequest GetAudioClip(std::string url, AudioType type);
  static HttpRequest GetBundle(std::string url);

  std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

}  // namespace engine
