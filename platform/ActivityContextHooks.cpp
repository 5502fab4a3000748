// Tells the activity context how to read the platform's learning resource records.
#include "core/ActivityContext.h"
#include "platform/LearningResource.h"
#include "platform/User.h"
#include "platform/UserBridge.h"

namespace Quorvanta::WebPlatform {
namespace {

ActivityContext::LevelMode LevelModeOf(const LearningResource& resource) {
  switch (resource.level_mode_enum()) {
    case LevelMode::training:
      return ActivityContext::LevelMode::Training;
    case LevelMode::challenge:
      return ActivityContext::LevelMode::Challenge;
    case LevelMode::assessment:
      return ActivityContext::LevelMode::Assessment;
    case LevelMode::none:
      break;
  }
  return ActivityContext::LevelMode::None;
}

// A new app name drops the logged-in user's cached membership and, for an authenticated
// user, fetches it again for the new name.
void RefreshMembership() {
  const std::shared_ptr<User> user = UserBridge::user();
  if (!user) return;
  user->member = nullptr;
  if (user->hasAuth()) user->GetMemberPermissions();
}

const bool installed = [] {
  auto& hooks = ActivityContext::hooks();
  hooks.levelMode = &LevelModeOf;
  hooks.emptyResource = [] { return std::make_shared<LearningResource>(); };
  hooks.appNameChanged = &RefreshMembership;
  return true;
}();

}  // namespace
}  // namespace Quorvanta::WebPlatform
