#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class Renderer;
class SceneObject;
}  // namespace engine

namespace Quorvanta::InteractionSystem {

class IInteractable;

// One overlay slot of an input device: what it overlays and how far its fill has grown.
struct DeviceTouchHighlight {
  IInteractable* target = nullptr;
  float alpha = 0.0f;
  float pulseTimeStart = 0.0f;
  engine::Ref<engine::Material> material;
  // The alpha shown this frame (the fill, pulsing once full).
  float shownAlpha = 0.0f;
};

// The selection overlay of each input device (a translucent fill that fades in, then
// pulses, while a device is snapped) and the entry point of the guidance outlines.
class OutlineManager : public engine::Behaviour {
 public:
  QV_CLONEABLE(OutlineManager)

  static constexpr const char* kOverlayShader = "Hidden/OverlayShader";
  // The template of the object that carries the manager.
  static constexpr const char* kTemplate = "Highlighter";

  engine::Color fillColorSS{0.270989f, 0.3854066f, 0.548f, 0.4509804f};
  engine::Color fillColorVR{0.9686275f, 0.5333334f, 0.1098039f, 1.0f};

  // Fill alpha gained per second while an overlay grows.
  static float& alphaSpeed();
  // The manager in use (the first to wake), or null.
  static OutlineManager* instance();
  // The overlay colour in use: r, g, b and the full alpha.
  static engine::Color& fillColor();
  static std::vector<DeviceTouchHighlight>& touchHighlights();

  // A new slot for an input device; slots follow the order devices are made in.
  static int32_t AddDevice();
  // Advances the slot's fill: it grows only with showHighlight and never fades.
  using engine::Behaviour::Update;
  static void Update(bool showHighlight, int32_t device);
  static void AddSelectionHighlight(IInteractable* interaction, int32_t device);
  static void RemoveSelectionHighlight(IInteractable* interaction, int32_t device);
  static bool SelectionHighlightsContains(const IInteractable* interaction);
  // Every slot idle (on scene load).
  static void ResetOutlines();
  // Forgets a destroyed interactable in every slot.
  static void Forget(const IInteractable* gone);
  // The guidance outline of an object: its Outline2 (added when missing) on or off.
  static void AddPGOutline(engine::SceneObject* outlineObj);
  static void RemovePGOutline(engine::SceneObject* outlineObj);
  // Caches the main camera and sets the selection drawing up.
  static void InitializeSelectionOutline();
  // The camera the overlays are drawn for, or null while the drawing is not set up.
  static engine::Camera* mainCamera();

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Submits the overlay draws of every slot with a target for this frame.
  void LateUpdate() override;
};

// The guidance outline of an object (and its active descendants): the meshes it outlines,
// with normals smoothed across seams so that the extruded outline stays closed.
class Outline2 : public engine::Behaviour {
 public:
  QV_CLONEABLE(Outline2)

  bool applyToChildren = true;
  std::vector<engine::Ref<engine::Mesh>> meshes;
  std::vector<engine::Ref<engine::Renderer>> meshRenderers;

  static constexpr const char* kMaskMaterial = "Materials/OutlineMask";
  static constexpr const char* kFillVisibleMaterial = "Materials/OutlineFillVisible";
  static constexpr const char* kFillHiddenMaterial = "Materials/OutlineFillHidden";

  // The camera held tools are drawn by (layer 24); the main camera draws the rest.
  engine::Ref<engine::Camera> toolCamera;

  // Each vertex's normal, averaged over all vertices at exactly its position; stored as
  // the mesh's texture channel 3 (three floats), along which the outline extrudes.
  static std::vector<engine::Vector3> SmoothNormals(engine::Mesh& mesh);
  // The outline's three materials (mask, fill in front, fill behind), made once.
  static engine::Material* Material(const char* name);

 protected:
  void Start() override;
  // Submits the three outline draws of every outlined submesh for this frame.
  void LateUpdate() override;
};

// Authoring tool: a copy of the object's mesh (all submeshes as one) for outlines.
class OutlineBake : public engine::Behaviour {
 public:
  QV_CLONEABLE(OutlineBake)

  engine::Ref<engine::Mesh> mesh;

  void BakeMesh();
  void ClearMesh() { mesh = nullptr; }
};

}  // namespace Quorvanta::InteractionSystem
