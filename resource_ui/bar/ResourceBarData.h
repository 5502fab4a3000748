#pragma once

#include <string>

#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

class ResourceBarButtonView;

// The record of the resource bar, assembled afresh at every load from the stored button
// records and never saved.
class ResourceBarData : public UIData {
 public:
  ResourceBarData() = default;
  explicit ResourceBarData(const std::string& text) : UIData(text) {}
  explicit ResourceBarData(const UIData& data) : UIData(data) {}
};

// The record of one button of the resource bar: an on/off switch whose children are the
// windows it shows while on.
class ResourceBarButtonData : public UIData {
 public:
  ResourceBarButtonData() = default;
  explicit ResourceBarButtonData(const std::string& text) : UIData(text) {}
  explicit ResourceBarButtonData(const UIData& data) : UIData(data) {}
  using UIData::Draw;

  // A button with exactly one child that carries a label shows and edits that child's
  // label; otherwise its own. Setting it relabels the drawn button.
  std::string label() const override;
  void label(const std::string& text) override;
  // The bound view when it is a bar button view, else null.
  ResourceBarButtonView* buttonView() const;
  // The first child's icon when there are children, else the record's own.
  void GetIconImageData(IconCallback callback) const override;
  // Creates the view from the "ResourceUI/ResourceBarButton" builder under the content
  // parent, then queues the child windows for drawing.
  void Draw() override;

 private:
  // The only child when it carries a "label" text, else null.
  UIDataPtr LabelChild() const;
};

}  // namespace Quorvanta::UI::ResourceUI
