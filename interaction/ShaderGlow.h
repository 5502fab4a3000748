#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/events/EventHandlers.h"
#include "interaction/IWireMesh.h"

namespace Quorvanta::UI {
class LateParentTo;
}

namespace Quorvanta::InteractionSystem {

// When the glow is on.
enum class GlowMode : int32_t { onMouseEnter = 0, alwaysOn = 1, userCallFunctions = 2 };
// When the label shows.
enum class GlowLabelMode : int32_t { onMouseEnter = 0, whenGlowIsOn = 1, none = 2 };

// Makes an object glow: a stripped copy of it (its child copy) is drawn with glow
// materials whose strength follows the distance to the main camera and may flash. The
// glow switches on while the pointer is over the object, always, or only on authored
// calls. A label text may show with the glow or under the pointer.
class ShaderGlow : public engine::Behaviour,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
 public:
  QV_CLONEABLE(ShaderGlow)

  static constexpr const char* kVisibleShader = "Halvex/GlowVisible";
  static constexpr const char* kHiddenShader = "Halvex/GlowHidden";

  GlowMode glowMode = GlowMode::onMouseEnter;
  bool flashing = false;
  float flashSpeed = 1.0f;
  bool noOcclusion = false;
  bool scaleGlow = true;
  float glowIntensity = 1.0f;
  float glowOpacity = 1.0f;
  engine::Color glowColor = engine::Color(1, 0, 0, 1);
  std::string labelToDisplay;
  GlowLabelMode labelMode = GlowLabelMode::onMouseEnter;
  engine::Color labelColor = engine::Color(1, 1, 1, 1);
  bool outlined = true;
  engine::Color outlineColor = engine::Color(0, 0, 0, 1);
  int32_t fontSize = 12;
  float clipGlow = 0.04f;
  float maxGlow = 0.25f;
  float lastGlow = 0.0f;
  float lastOpacity = 0.0f;
  engine::Color lastColor = engine::Color(1, 1, 1, 1);
  float clipDistance = 1.0f;
  float maxDistance = 10.0f;
  engine::Ref<engine::Shader> highightShaderVisible;
  engine::Ref<engine::Shader> highightShaderHidden;
  bool highlighted = false;
  float flashPosition = 1.0f;
  bool flashDirectionUp = true;
  bool showLabel = false;
  bool isWire = false;
  engine::Ref<engine::SceneObject> wireChild;
  engine::Ref<InteractionSystem::IWireMesh> wireM;
  engine::Ref<engine::Material> wireMat;

  // The glow copy of a wire is this much thicker than the wire.
  static constexpr float kWireRadiusFactor = 1.6f;
  // Size of the label box in interface pixels.
  static constexpr float kLabelWidth = 300.0f, kLabelHeight = 60.0f;

  void lightOn();
  void lightOff();
  void OtherPointerEnter() { PointerEnters(); }
  void OtherPointerExit() { PointerLeaves(); }
  void SetToDefault();
  // The renderers that carry the glow: none for a wire; the child copy's (and its
  // active descendants') once it exists; else the object's own.
  std::vector<engine::Renderer*> getRenderers() const;

  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  // Glow strength at a camera distance: linear from clipGlow at clipDistance to maxGlow
  // at maxDistance, clamped outside, times the multiplier. An empty distance range gives
  // clipGlow; the result is always a finite number.
  static float Strength(float distance, float clipDistance, float maxDistance, float clipGlow,
                        float maxGlow, float multiplier);
  // The "_ScaleTrick" correction for bounds of that size: the smallest axis over each
  // axis, so the glow keeps an even width. A flat axis (size 0) gets 1 and is left out
  // of the smallest; all axes flat give (1, 1, 1, 1).
  static engine::Vector4 ScaleCorrection(const engine::Vector3& size);
  // Splits an object whose mesh has two or more submeshes into children "Son_0", …, one
  // per submesh with its material; the object's own renderer is then disabled and
  // emptied and its filter loses the mesh.
  static void SplitBySubmesh(engine::SceneObject& object);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void PointerEnters();
  void PointerLeaves();
  void MakeChildCopy();
  void MakeWireMaterial();
  // Turns a fresh copy of the wire into the glow hull: its own mesh, thicker, inverted,
  // emissive, its control points snapped to the wire's in every late step.
  void MakeWireHull(engine::SceneObject& copy);
  // Snaps the hull's control points to the wire's and redraws it when they moved.
  void FollowWire();
  // Draws the label in the immediate-mode pass while it is shown.
  void DrawLabel();
  void WriteFloat(const char* name, float value) const;

  // The hook into the label pass; a copy of the component starts unhooked.
  struct LabelHook {
    engine::Connection connection;
    LabelHook() = default;
    LabelHook(const LabelHook&) {}
    LabelHook& operator=(const LabelHook&) { return *this; }
  };

  std::vector<engine::Ref<UI::LateParentTo>> followers_;
  LabelHook labelPass_;
};

}  // namespace Quorvanta::InteractionSystem
