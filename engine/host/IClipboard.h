#pragma once

#include <string>

namespace engine {

// The text clipboard that copy and paste share. In a window it is the desktop's, so text
// moves between the program and other programs; otherwise it lives in the process.
class IClipboard {
 public:
  virtual ~IClipboard() = default;

  // The text it holds; empty when it holds none (or no text).
  virtual std::string Text() = 0;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace engine
