#pragma once

#include <cstdint>

namespace engine {

class CanvasGroup;

// Tweens a canvas group's alpha from where it stands to `alpha` over `seconds` (ease-out
// quint), owned by the group, so the tween ends with it. Returns the tween's id; with no
// positive duration the alpha is set at once and 0 is returned. Ending a fade already
// running on the group is the caller's choice (its id, or `TweenManager::EndAll(group)`).
int32_t FadeCanvasGroup(CanvasGroup* group, float alpha, float seconds, bool unscaledTime = false);

}  // namespace engine
