#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resource_ui/elements/inputs/InputElementData.h"

namespace Quorvanta::UI::ResourceUI {

class InputElementToggleGroupView;

// A true/false question per authored option; the key lists the true options joined with
// ",". Once every true option is marked true without a wrong mark, the rest turn false.
class InputElementToggleGroupData : public InputElementData {
 public:
  static constexpr const char* kTemplate = "ResourceUI/WindowElements/Group";

  using InputElementData::InputElementData;
  using UIData::Draw;

  InputElementToggleGroupView* groupView() const;
  // The stored list itself (a fresh empty one when absent).
  std::shared_ptr<std::vector<std::string>> options() const;
  // Stores the list; a drawn view adds rows for new options.
  void options(std::shared_ptr<std::vector<std::string>> value);
  bool shuffle() const;
  void shuffle(bool value);
  // The key under the current answer id split at ",".
  std::vector<std::string> correctAnswers() const;
  // Joined with ","; none or empty removes the entry.
  void correctAnswers(const std::vector<std::string>& value);

  void Draw() override;
  static void RegisterTemplate();
};

}  // namespace Quorvanta::UI::ResourceUI
