#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta {

// The "(Scene QA)" marker of QA launches (platform version -1), on the main UI.
class QAIndicator : public engine::Behaviour {
 public:
  QV_CLONEABLE(QAIndicator)

  static constexpr const char* kLabel = "(Scene QA)";

  // The indicator of the main UI once one has started, else null.
  static QAIndicator* Instance();

  // The text label on the indicator's object.
  engine::Ref<engine::Text> text;

  // In VR and in a QA launch only: shows the label, pinned to the main camera at local
  // position (0.554, 0.426, 1) with no rotation, in the upper right of the view.
  void Setup();

 protected:
  void Start() override;
};

}  // namespace Quorvanta
