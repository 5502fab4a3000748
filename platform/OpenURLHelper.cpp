/*
 * Passes the address unchanged to the engine host's URL opener.
 */
#include "platform/OpenURLHelper.h"

#include "engine/host/Host.h"

namespace Quorvanta::WebPlatform {

void OpenURLHelper::OpenURL(const std::string& url) {
  engine::Host::OpenUrl(url);
}

}  // namespace Quorvanta::WebPlatform
