#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Quorvanta {

// The rotating captions shown while a scenario loads.
class LoadingText {
 public:
  // The caption to show now, translated; empty once loading has finished.
  static std::string& text();

  static constexpr std::array<const char*, 10> textArray = {
      "Creating sim blueprints", "Preparing materials",
      "Laying the foundation",   "Building the structures",
      "Preparing systems",       "Installing lights",
      "Decorating the house",    "Reviewing work",
      "Still working",           "Almost there"};

  // Moves to the next caption; past the last one the last stays.
  void GetNextText();
  void Finish();

  int32_t current = -1;
};

}  // namespace Quorvanta
