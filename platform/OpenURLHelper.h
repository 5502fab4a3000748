#pragma once

#include <string>

namespace Quorvanta::WebPlatform {

// Opens addresses outside the simulator (help pages, external links) in the system browser.
class OpenURLHelper {
 public:
  static void OpenURL(const std::string& url);
};

}  // namespace Quorvanta::WebPlatform
