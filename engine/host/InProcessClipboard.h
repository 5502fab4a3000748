#pragma once

#include <string>

#include "engine/host/IClipboard.h"

namespace engine {

// A clipboard kept in the process: what one part of a run copies, another pastes. Used
// without a window, where there is no desktop selection to share.
class InProcessClipboard : public IClipboard {
 public:
  std::string Text() override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

}  // namespace engine
