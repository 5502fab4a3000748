/*
 * Keeps the current UI state's list of ray casters in step with enabling and disabling, and lets
 * All read it.
 */
#include "engine/ui/events/BaseRaycaster.h"

#include "engine/ui/UIState.h"

namespace engine {

void BaseRaycaster::OnEnable() {
  detail::AddOnce(detail::UIState::Current().raycasters, this);
}

void BaseRaycaster::OnDisable() {
  detail::RemoveFrom(detail::UIState::Current().raycasters, this);
}

std::vector<BaseRaycaster*> BaseRaycaster::All() {
  return detail::LiveEntries(detail::UIState::Current().raycasters);
}

}  // namespace engine
