#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resource_ui/elements/inputs/InputElementData.h"

namespace Quorvanta::UI::ResourceUI {

class InputElementDropdownView;

// The multiple-choice question: the pick is compared with the key by exact string equality.
class InputElementDropdownData : public InputElementData {
 public:
  static constexpr const char* kTemplate = "ResourceUI/WindowElements/InputElementDropdown";

  using InputElementData::InputElementData;
  using UIData::Draw;

  InputElementDropdownView* dropdownView() const;
  // The stored list itself (a fresh empty one, not stored, when absent).
  std::shared_ptr<std::vector<std::string>> options() const;
  // Stores the list; a drawn view rebuilds its answer list.
  void options(std::shared_ptr<std::vector<std::string>> value);
  bool shuffle() const;
  void shuffle(bool value);

  void Draw() override;
  static void RegisterTemplate();
};

}  // namespace Quorvanta::UI::ResourceUI
