#pragma once

#include <string>

#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/WindowElementData.h"

namespace Quorvanta::UI::ResourceUI {

class LabelElementView;

// A heading or paragraph: the record's label in one of the four label formats.
class LabelElementData : public WindowElementData {
 public:
  using UIData::Draw;
  using WindowElementData::WindowElementData;

  LabelElementView* labelView() const;
  // The "format" entry; heading 2 when absent.
  Label::Format format() const;
  // Stores the entry and re-renders a drawn label at once.
  void format(Label::Format value);

  // Draws the view from the label template once.
  void Draw() override;
};

// A divider line.
class SeparatorElementData : public WindowElementData {
 public:
  using UIData::Draw;
  using WindowElementData::WindowElementData;
  void Draw() override;
};

// A free text in small print: the record's label.
class NoteElementData : public WindowElementData {
 public:
  using UIData::Draw;
  using WindowElementData::WindowElementData;
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
