/*
 * Navigation is a list of URLs with a current position; going back or forward only moves the
 * position, without raising page events. Load records and enters a URL, and the driver then
 * reports the page's progress through the Page methods.
 */
#include "engine/host/HeadlessWebView.h"

namespace engine {

void HeadlessWebView::Enter(const std::string& url) {
  // Entering a URL drops the forward entries: from b in a, b, c, going to d leaves a, b, d.
  if (!history_.empty()) history_.resize(position_ + 1);
  history_.push_back(url);
  position_ = history_.size() - 1;
}

void HeadlessWebView::Load(const std::string& url) {
  loads_.push_back(url);
  Enter(url);
}

void HeadlessWebView::Show(float fadeSeconds) {
  visible_ = true;
  visibility_.push_back({true, fadeSeconds});
}

void HeadlessWebView::Hide(float fadeSeconds) {
  visible_ = false;
  visibility_.push_back({false, fadeSeconds});
}

std::string HeadlessWebView::url() const {
  return history_.empty() ? std::string() : history_[position_];
}

void HeadlessWebView::GoBack() {
  if (CanGoBack()) --position_;
}

void HeadlessWebView::GoForward() {
  if (CanGoForward()) ++position_;
}

bool HeadlessWebView::NavigateFromPage(const std::string& url) {
  // A message leaves the history and current URL untouched.
  if (auto message = WebViewMessage::Parse(url); message && schemes_.count(message->scheme) > 0) {
    onMessage.Raise(*message);
    return true;
  }
  Enter(url);
  onPageStarted.Raise(url);
  return false;
}

void HeadlessWebView::PageStarted(const std::string& url) {
  // Load has already entered its URL, so only a different one, such as a redirect, adds an entry.
  if (this->url() != url) Enter(url);
  onPageStarted.Raise(url);
}

void HeadlessWebView::PageFinished() {
  onPageFinished.Raise(url());
}

void HeadlessWebView::PageError(const std::string& error) {
  onPageError.Raise(url(), error);
}

}  // namespace engine
