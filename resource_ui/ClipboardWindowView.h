#pragma once

#include "engine/core/Behaviour.h"

namespace Quorvanta::UI::ResourceUI {

// The view of the clipboard window; the scenario unload destroys the scene object of
// every one. Its content comes with the resource windows.
class ClipboardWindowView : public engine::Behaviour {
 public:
  QV_CLONEABLE(ClipboardWindowView)
};

}  // namespace Quorvanta::UI::ResourceUI
