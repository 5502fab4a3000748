#pragma once

#include <string>

namespace Quorvanta::Navigation {

// The launcher settings, read from the text resource "TabletAppDetails" with the field
// utility (absent keys keep these defaults).
class TabletAppDetails {
 public:
  virtual ~TabletAppDetails() = default;

  // The launcher page; its address is a setting.
  std::string startUrl;
  std::string appName;
  bool qa = false;
  // The JavaScript expression of the host page's frame that receives attempts and the
  // end of a simulation; empty: the page's own functions are called.
  std::string scormAttemptPath;
  std::string userAgent;
  std::string buildNumber;
};

}  // namespace Quorvanta::Navigation
