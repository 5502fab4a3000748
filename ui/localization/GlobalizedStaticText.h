#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/text/Text.h"

class WorldSpaceText;

namespace Quorvanta::Globalization {

// Translates the text on its object and resolves its region and measurement variants:
// when enabled, and once at start after the translations are ready.
class GlobalizedStaticText : public engine::Behaviour {
 public:
  QV_CLONEABLE(GlobalizedStaticText)

  // The world-space label on the same object, or none.
  engine::Ref<WorldSpaceText> text;
  // The UI text on the same object, or none.
  engine::Ref<engine::Text> textGUI;

  void Globalize();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::Routine GlobalizeWhenReady();
};

}  // namespace Quorvanta::Globalization
