#pragma once

#include <cstdint>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

// Explicit layout sizes for its rectangle (-1 leaves a value to other elements), at
// priority 1 by default; `ignoreLayout` takes the rectangle out of its parent's group.
// Changing a value does not lay anything out until a rebuild is asked for.
class LayoutElement final : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  QV_CLONEABLE(LayoutElement)

  bool ignoreLayout() const override { return ignoreLayout_; }
  void ignoreLayout(bool value) { ignoreLayout_ = value; }
  float minWidth() const override { return minWidth_; }
  void minWidth(float value) { minWidth_ = value; }
  float minHeight() const override { return minHeight_; }
  void minHeight(float value) { minHeight_ = value; }
  float preferredWidth() const override { return preferredWidth_; }
  void preferredWidth(float value) { preferredWidth_ = value; }
  float preferredHeight() const override { return preferredHeight_; }
  void preferredHeight(float value) { preferredHeight_ = value; }
  float flexibleWidth() const override { return flexibleWidth_; }
  void flexibleWidth(float value) { flexibleWidth_ = value; }
  float flexibleHeight() const override { return flexibleHeight_; }
  void flexibleHeight(float value) { flexibleHeight_ = value; }
  int32_t layoutPriority() const override { return layoutPriority_; }
  void layoutPriority(int32_t value) { layoutPriority_ = value; }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}

 private:
  bool ignoreLayout_ = false;
  float minWidth_ = -1.0f;
  float minHeight_ = -1.0f;
  float preferredWidth_ = -1.0f;
  float preferredHeight_ = -1.0f;
  float flexibleWidth_ = -1.0f;
  float flexibleHeight_ = -1.0f;
  int32_t layoutPriority_ = 1;
};

}  // namespace engine
