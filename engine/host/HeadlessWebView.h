#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/host/IWebView.h"

namespace engine {

// A web view with no page behind it: it records what it was asked (loads, scripts,
// schemes, shows and hides) and a driver plays the page's side (page events,
// navigations from the page, custom-scheme messages).
class HeadlessWebView final : public IWebView {
 public:
  struct Visibility {
    bool visible;
    float fadeSeconds;
    bool operator==(const Visibility&) const = default;
  };

  void Load(const std::string& url) override;
  void EvaluateJavaScript(const std::string& script) override { scripts_.push_back(script); }
  void AddUrlScheme(const std::string& scheme) override { schemes_.insert(scheme); }
  void RemoveUrlScheme(const std::string& scheme) override { schemes_.erase(scheme); }

  std::string userAgent() const override { return userAgent_; }
  void userAgent(const std::string& value) override { userAgent_ = value; }
  void ClearCache() override { ++cacheClears_; }

  void Show(float fadeSeconds) override;
  void Hide(float fadeSeconds) override;
  bool isVisible() const override { return visible_; }
  void UpdateFrame() override { ++frameUpdates_; }

  std::string url() const override;
  bool CanGoBack() const override { return position_ > 0; }
  bool CanGoForward() const override { return position_ + 1 < history_.size(); }
  void GoBack() override;
  void GoForward() override;
  void Reload() override { ++reloads_; }
  void Stop() override { ++stops_; }

  // What was asked.
  const std::vector<std::string>& loadedUrls() const { return loads_; }
  const std::vector<std::string>& scripts() const { return scripts_; }
  const std::set<std::string>& schemes() const { return schemes_; }
  const std::vector<Visibility>& visibilityChanges() const { return visibility_; }
  int cacheClears() const { return cacheClears_; }
  int reloads() const { return reloads_; }
  int stops() const { return stops_; }
  int frameUpdates() const { return frameUpdates_; }

  // Driver: the page's side.
  // The page navigates: a registered scheme raises onMessage; any other URL enters
  // the history and starts loading (onPageStarted). Returns whether it was a message.
  bool NavigateFromPage(const std::string& url);
  void PageStarted(const std::string& url);
  void PageFinished();
  void PageError(const std::string& error);
  void PageProgress(float progress) { onProgress.Raise(progress); }
  // Sets the user agent the view reports before any change.
  void SetDefaultUserAgent(const std::string& value) { userAgent_ = value; }

 private:
  void Enter(const std::string& url);

  std::vector<std::string> loads_;
  std::vector<std::string> scripts_;
  std::set<std::string> schemes_;
  std::vector<Visibility> visibility_;
  std::vector<std::string> history_;
  std::size_t position_ = 0;
  std::string userAgent_ = "Mozilla/5.0 (Headless)";
  bool visible_ = true;
  int cacheClears_ = 0;
  int reloads_ = 0;
  int stops_ = 0;
  int frameUpdates_ = 0;
};

}  // namespace engine
