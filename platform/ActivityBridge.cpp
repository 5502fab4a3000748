#include "platform/ActivityBridge.h"

#include "engine/runtime/PerWorld.h"

namespace Quorvanta::WebPlatform {

namespace {
struct Version {
  int32_t value = ActivityBridge::kDefaultAppVersion;
};
engine::PerWorld<Version> version;
}  // namespace

int32_t& ActivityBridge::productAppVersion() {
  return version->value;
}

}  // namespace Quorvanta::WebPlatform
