#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/text/Text.h"

// A translated text label in the 3D scene: on a small world-space canvas of its own, or by
// taking over a label already under it; optionally turned about the vertical axis to face
// the camera.
class WorldSpaceText : public engine::Behaviour {
 public:
  QV_CLONEABLE(WorldSpaceText)

  static constexpr const char* kFont = "Fonts & Materials/Roboto-Regular SDF";

  std::string text;
  // 0 top-left ... 4 centre ... 8 bottom-right.
  int32_t alignment = 4;
  float boxWidth = 100.0f;
  float boxHeight = 100.0f;
  int32_t fontSize = 10;
  bool wordWrap = false;
  engine::Vector3 textScale{0.1f, 0.1f, 0.1f};
  engine::Color32 color{255, 255, 255, 255};
  bool useExistingLabelSettings = false;
  std::string savedText;
  engine::Ref<engine::Text> textComp;
  bool makeBillboard = false;
  engine::Ref<engine::SceneObject> ui;
  engine::Ref<engine::Transform> mainCam;

  // Builds (or adopts) the label; creators call it to have the label at once.
  void Start() override;
  void Update() override;

  void SetText(const std::string& value);
  void ForceUpdate();
  void TranslateAndSetText(const std::string& value);
  void MakeBillboard();
  static void FixTransformScaleZ(engine::Transform* node);

  void RemapRefs(const engine::RefRemap& remap) override;
};
