#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/WindowElementView.h"

namespace Quorvanta::UI::ResourceUI {

class LabelElementData;
class Note;

// Shows a label element: its text in its format beside the add-on strip.
class LabelElementView : public WindowElementView {
 public:
  QV_CLONEABLE(LabelElementView)

  static constexpr const char* kLabelTextRoute = "Label";
  // Extra height of a label laid out vertically.
  static constexpr float kVerticalExtra = 30.0f;

  engine::Ref<Label> labelText;

  LabelElementData* labelData() const;
  // "Label Element": adds a new label in that format under the parent view. The general
  // menus pass heading 2, the notification window's normal.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent,
                                                             Label::Format format);

  void Draw(std::shared_ptr<UIData> record) override;
  void PasteTo(const UIData& source) override;
  void SetLabel() override;
  // "Set Format" follows the base entries "Edit Label" and "Show Element ID".
  OptionDataList EditorOptions() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

  void RemapRefs(const engine::RefRemap& remap) override;
};

// Shows a separator: 10 units high, with only a header and "Delete" in its edit menu.
class SeparatorElementView : public WindowElementView {
 public:
  QV_CLONEABLE(SeparatorElementView)

  static constexpr float kHeight = 10.0f;

  // "Separator": adds a new separator under the parent view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);

  float minHeight() const override { return kHeight; }
  void minHeight(float) override {}
  OptionDataList EditorOptions() override;
};

// Shows a note element: its label as a note, as high as its text.
class NoteElementView : public WindowElementView {
 public:
  QV_CLONEABLE(NoteElementView)

  static constexpr const char* kNoteRoute = "Note";

  engine::Ref<Note> noteText;

  // "Note Element": adds a new note under the parent view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);

  void Draw(std::shared_ptr<UIData> record) override;
  void SetLabel() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI::ResourceUI
