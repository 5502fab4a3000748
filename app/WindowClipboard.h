#pragma once

#include <string>

#include "engine/host/IClipboard.h"

namespace Quorvanta::App {

// The desktop's clipboard (the X selection "CLIPBOARD", through SDL's video subsystem),
// used while the play has a window: text copied in the program can be pasted elsewhere and
// the other way round. Needs SDL's video subsystem started (the window does that).
class WindowClipboard : public engine::IClipboard {
 public:
  std::string Text() override;
  void SetText(const std::string& text) override;
};

}  // namespace Quorvanta::App
