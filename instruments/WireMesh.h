#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Language.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "instruments/WireProfile.h"
#include "interaction/IWireMesh.h"

namespace engine {
class CapsuleCollider;
class Material;
class Mesh;
class MeshCollider;
class SceneObject;
class Texture2D;
class Transform;
}  // namespace engine

namespace Quorvanta::Instruments {

class WireMesh;

// An object fixed at a point of one curve of a wire; the wire moves it at every build.
struct WireAttachment {
  engine::Ref<WireMesh> myWire;
  int32_t firstControlIndex = 0;
  float percent = 0.5f;
  engine::Ref<engine::SceneObject> attachedItem;
  float ForwardRotation = 0.0f;
  float UpRotation = 0.0f;
  bool Expanded = false;

  // Places the item at `location` (wire space) facing `forward`, then turns it about its
  // own up and forward axes.
  void update(const engine::Vector3& location, const engine::Vector3& forward);
};

// A tube swept along cubic Bezier curves through scene transforms: its colour comes from
// its wire type and the region, it can carry stripped ends, caps, attachments and a chain
// of capsule colliders that stand in for the interactive object owning it.
class WireMesh : public engine::Behaviour, public InteractionSystem::IWireMesh {
 public:
  QV_CLONEABLE(WireMesh)

  using Stripe = WireStripe;

  // One shared vertex-colour material per metallic and smoothness pair.
  struct SmoothnessMetallicSetup {
    float smoothness = 0.0f;
    float metallic = 0.0f;
    engine::Ref<engine::Material> material;
  };

  // A stretch of the wire (curve-parameter fractions, both ends included) with another
  // radius and colour.
  struct WireSectionVariation {
    engine::Color32 color{255, 255, 255, 255};
    float radiusMultiplier = 1.2f;
    float sectionStart = 0.0f;
    float sectionEnd = 0.0f;

    // Whether a value differs from the saved copy (alpha not compared); saves them.
    bool isChanged();
    engine::Material* GetMaterial();

   private:
    engine::Color32 savedColor_{0, 0, 0, 0};
    float savedMultiplier_ = 0.0f;
    float savedStart_ = 0.0f;
    float savedEnd_ = 0.0f;
    engine::Ref<engine::Material> material_;
  };

  static inline std::vector<SmoothnessMetallicSetup> vertexColorMats;
  static constexpr float matMatchThreshold = 0.05f;
  // Authored limits; values outside are clamped (and logged) before a build.
  static constexpr int32_t kMinSegments = 2, kMaxSegments = 50, kMinSides = 3, kMaxSides = 20;

  WireType wireType = WireType::User_Set;
  bool shouldOverrideRegion = false;
  Globalization::Region overrideRegion = Globalization::Region::US;
  std::vector<engine::Ref<engine::Transform>> controlPoints;
  int32_t segmentCount = 50;
  int32_t sideCount = 6;
  float radius = 0.005f;
  engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float metallic = 0.0f;
  float smoothness = 0.5f;
  std::vector<engine::Vector3> profilePoints;
  float twist = 0.0f;
  std::vector<engine::Color32> vertexColors;
  std::string s3Texture;
  float textureRepeat = 1.0f;
  bool addWireCaps = false;
  engine::Ref<engine::Mesh> wireMesh;
  bool addStrippedWireToStart = false;
  bool addStrippedWireToEnd = false;
  engine::Color strippedWireColor{0.74f, 0.46f, 0.17f, 1.0f};
  float stripLength = 0.01f;
  std::vector<WireSectionVariation> sectionVariations;
  bool alwaysDraw = false;
  float time = 15.0f;
  bool inverted = false;
  float colliderRadiusMultiplierSS = 1.0f;
  float colliderRadiusMultiplierVR = 1.0f;
  std::vector<WireAttachment> myAttachments;
  bool useExistingMaterial = false;

  // The first build: references, materials, colliders and the tube.
  void OnJsonLoad();
  // Redraws when something the wire depends on changed; keeps the stripped ends in line.
  void RunUpdate() override;
  const std::vector<engine::Ref<engine::Transform>>& ControlPoints() const override {
    return controlPoints;
  }
  float Radius() const override { return radius; }
  void DetachCopy() override;
  void DressHull(const engine::Color& hullColor, engine::Material* material,
                 float hullRadius) override;
  // RunUpdate every frame, for `seconds` (-1: until stopped).
  engine::Routine AnimateRoutine(float seconds);
  void ToggleUpdate(bool isOn);
  bool animating() const { return runningAnimations_ > 0; }
  void DrawTube();
  void SetMaterials();
  void setSolidMaterial(engine::Material* material);
  void SetColliders();
  float TotalLength() const;
  void SetAddStrippedWireToStart(bool value) { addStrippedWireToStart = value; }
  void SetAddStrippedWireToEnd(bool value) { addStrippedWireToEnd = value; }
  void SetCachedValues();
  bool shouldRedraw();

  // The stripe texture (256 x 256) of a primary colour and its stripes.
  static engine::Texture2D* GetStripedTexture(const engine::Color& primary,
                                              const std::vector<Stripe>& stripes);

  int32_t GetCurvePointIndex(int32_t i) const;
  engine::Vector3 GetCachedPosition(int32_t i) const;
  engine::Quaternion GetCachedRotation(int32_t i) const;

  using Points = std::array<engine::Vector3, 4>;
  static engine::Vector3 CalculateCubicBezierPoint(float t, const Points& p);
  static engine::Vector3 GetTangent(const Points& p, float t);
  static engine::Vector3 GetNormal3D(const Points& p, float t, const engine::Vector3& up);
  static engine::Quaternion GetOrientation3D(const Points& p, float t, const engine::Vector3& up);
  static engine::Vector3 GetNewUp(const engine::Vector3& tangent, const engine::Vector3& oldUp);

  void RecursivelyAddWireReferences(engine::Transform* point);
  void InitializeNewWire();
  static WireMesh* CreateNewWireMesh(engine::Transform* parent = nullptr, bool isStatic = false);
  WireMesh* MakeWireEnd(int32_t parentIndex, const engine::Vector3& displacement);

  bool initialised() const { return initialised_; }
  int32_t curveCount() const { return curveCount_; }
  const std::vector<engine::Vector3>& curvePoints() const { return curvePoints_; }
  engine::Material* solidMaterial() const { return solidMaterial_.get(); }
  bool artificialColor() const { return artificialColor_; }
  WireMesh* startPiece() const { return startPiece_.get(); }
  WireMesh* endPiece() const { return endPiece_.get(); }
  engine::Transform* colliderHolder() const { return colliderHolder_.get(); }
  const std::vector<engine::Ref<engine::CapsuleCollider>>& capsules() const { return capsules_; }
  // The s3Texture path as it may be requested (percent-encoded), or none when refused.
  static std::optional<std::string> SafeTexturePath(const std::string& path);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ClampCounts();
  bool CheckPointPositions() const;
  void StoreControlPoints();
  void BuildColliders();
  bool HasInteraction() const;

  bool initialised_ = false;
  bool static_ = false;
  bool artificialColor_ = false;
  int32_t curveCount_ = 0;
  int runningAnimations_ = 0;
  // The last build's values.
  std::vector<engine::Vector3> storedPositions_;
  std::vector<engine::Vector3> storedScales_;
  std::vector<engine::Quaternion> storedRotations_;
  int32_t storedSegments_ = 0;
  int32_t storedSides_ = 0;
  float storedRadius_ = 0.0f;
  float storedTwist_ = 0.0f;
  engine::Color storedColor_;
  float storedMetallic_ = 0.0f;
  float storedSmoothness_ = 0.0f;
  std::optional<std::vector<engine::Vector3>> storedProfile_;
  bool storedCaps_ = false;
  bool storedInverted_ = false;
  bool hasMeshCollider_ = false;
  bool storedColliderEnabled_ = false;
  std::vector<engine::Ref<engine::Transform>> cachedParents_;
  std::vector<float> cachedScales_;
  std::vector<engine::Vector3> curvePoints_;
  std::vector<engine::Vector3> cachedPositions_;
  std::vector<engine::Quaternion> cachedRotations_;
  engine::Ref<engine::Material> solidMaterial_;
  engine::Ref<engine::MeshCollider> meshCollider_;
  engine::Ref<engine::Transform> colliderHolder_;
  std::vector<engine::Ref<engine::CapsuleCollider>> capsules_;
  engine::Ref<WireMesh> startPiece_;
  engine::Ref<WireMesh> endPiece_;
};

}  // namespace Quorvanta::Instruments
