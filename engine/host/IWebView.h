#pragma once

#include <string>

#include "engine/core/Signal.h"
#include "engine/host/WebViewMessage.h"

namespace engine {

// An embedded web view showing one page. Page events and messages arrive through the
// signals, on the main thread. Navigations to a registered custom scheme are not
// followed: they arrive as messages.
class IWebView {
 public:
  virtual ~IWebView() = default;

  virtual void Load(const std::string& url) = 0;
  // Runs a script in the page; no result is awaited.
  virtual void EvaluateJavaScript(const std::string& script) = 0;
  virtual void AddUrlScheme(const std::string& scheme) = 0;
  virtual void RemoveUrlScheme(const std::string& scheme) = 0;

  virtual std::string userAgent() const = 0;
  virtual void userAgent(const std::string& value) = 0;
  virtual void ClearCache() = 0;

  virtual void Show(float fadeSeconds) = 0;
  virtual void Hide(float fadeSeconds) = 0;
  virtual bool isVisible() const = 0;
  // Lays the view out again over its frame on screen.
  virtual void UpdateFrame() = 0;

  virtual std::string url() const = 0;
  virtual bool CanGoBack() const = 0;
  virtual bool CanGoForward() const = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Reload() = 0;
  virtual void Stop() = 0;

  Signal<const WebViewMessage&> onMessage;
  Signal<const std::string&> onPageStarted;                    // url
  Signal<const std::string&> onPageFinished;                   // url
  Signal<const std::string&, const std::string&> onPageError;  // url, error text
  Signal<float> onProgress;                                    // 0..1
};

}  // namespace engine
