#pragma once

#include "engine/ui/controls/InputField.h"

namespace Quorvanta::UI::ResourceUI {

// The one-line text control of the field input. In VR it asks for no soft keyboard and
// keeps its selection while the VR keyboard types into it.
class TextInputFieldVR : public engine::InputField {
 public:
  QV_CLONEABLE(TextInputFieldVR)

  void Start() override;
  void OnDeselect(engine::BaseEventData& eventData) override;
};

}  // namespace Quorvanta::UI::ResourceUI
