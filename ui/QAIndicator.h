#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta {

// The "(Scene QA)" marker of QA launches (platform version -1), on the main UI: outside
// VR a flat label of the immediate-mode pass near the bottom centre of the screen, in VR
// a label pinned to the camera.
class QAIndicator : public engine::Behaviour {
 public:
  QV_CLONEABLE(QAIndicator)

  static constexpr const char* kLabel = "(Scene QA)";
  static constexpr float kLabelWidth = 100.0f;
  static constexpr float kLabelHeight = 20.0f;

  // The indicator of the main UI once one has started, else null.
  static QAIndicator* Instance();

  // The text label on the indicator's object.
  engine::Ref<engine::Text> text;

  // In VR and in a QA launch only: shows the label, pinned to the main camera at local
  // position (0.554, 0.426, 1) with no rotation, in the upper right of the view.
  void Setup();
  // Outside VR, in a QA launch: the label "(Scene QA)", 100 x 20 at (screen width / 2,
  // screen height - 50).
  void OnGUI();

 protected:
  void Start() override;

 private:
  // Shared so that a copied component does not copy the hook; Start makes its own.
  std::shared_ptr<engine::Connection> guiHook_;
};

}  // namespace Quorvanta
