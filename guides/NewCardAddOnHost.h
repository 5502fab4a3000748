#pragma once

#include <memory>

#include "engine/core/SceneObject.h"

namespace Quorvanta::UI::ResourceUI {

class GuideCardElementData;

// A new add-on host of type `Host` for `card`, on its own inactive scene object named
// `objectName`, drawing into `window`.
template <class Host, class Window>
Host* NewCardAddOnHost(const char* objectName, const std::shared_ptr<GuideCardElementData>& card,
                       Window* window) {
  auto* object = engine::SceneObject::Create(objectName);
  object->SetActive(false);
  auto* host = object->AddComponent<Host>();
  host->data = card;
  host->window = window;
  return host;
}

}  // namespace Quorvanta::UI::ResourceUI
