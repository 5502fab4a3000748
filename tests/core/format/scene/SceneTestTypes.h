#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/IAssetBundleReference.h"
#include "core/IObjectGuidHolder.h"
#include "core/format/ISceneSaverCallbacks.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"

// Scene components and records for the scene-format tests, registered under "Tests.*"
// (module "Tests").
namespace scenetest {

struct Settings {
  int32_t limit = 3;
  std::string label = "low";
};

// A component with a bit of everything the scene format handles, and methods that event
// calls can name.
class Pinger : public engine::Behaviour {
 public:
  engine::Ref<engine::Light> light;
  engine::Ref<engine::SceneObject> other;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<Pinger> partner;
  engine::Ref<engine::Rigidbody> body;
  engine::LayerMask mask;
  engine::EngineEvent<> onClick;
  std::string label;
  int32_t legacy = 0;           // registered as obsolete
  int32_t meshes = 0;           // a name the contract keeps
  int32_t SharedMaterials = 0;  // names the contract drops (ignoring case)
  int32_t upperMesh = 0;        // registered as "MESH"
  engine::Ref<engine::Mesh> meshAsset;
  Settings settings;
  std::string updatedWith;    // the text UpdateJsonApi received
  std::string labelAtUpdate;  // `label` when it did

  void Ping() { ++pings; }
  void PingInt(int32_t v) { ints.push_back(v); }
  void PingFloat(float v) { floats.push_back(v); }
  void PingText(std::string v) { texts.push_back(std::move(v)); }
  void PingBool(bool v) { bools.push_back(v); }
  void PingObject(engine::Object* o) { objects.push_back(o); }
  void UpdateJsonApi(std::string json) {
    updatedWith = std::move(json);
    labelAtUpdate = label;
  }

  int pings = 0;
  std::vector<int32_t> ints;
  std::vector<float> floats;
  std::vector<std::string> texts;
  std::vector<bool> bools;
  std::vector<engine::Object*> objects;
};

// Left out of written scenes and never created by the reader.
class Ignored : public engine::Behaviour {
 public:
  int32_t value = 0;
};
// Derived from an ignored type: the marker is not inherited.
class DerivedFromIgnored : public Ignored {};
// Its scene object is left out of written scenes.
class ObjectIgnored : public engine::Behaviour {};

// A transform kind of its own, neither the plain nor the rectangle transform.
class PivotTransform : public engine::Transform {};

// Reading its "cost" takes that many milliseconds of the virtual clock.
class SlowComponent : public engine::Behaviour {
 public:
  float cost() const { return cost_; }
  void cost(float milliseconds);

 private:
  float cost_ = 0.0f;
};

// An asset-bundle reference whose loading a test decides.
class FakeBundle : public engine::Behaviour, public Quorvanta::IAssetBundleReference {
 public:
  bool loaded = false;
  bool isResurrected() const override { return loaded; }
};

class GuidHolder : public Quorvanta::IObjectGuidHolder {
 public:
  std::string guid;
  std::string ObjectGuid() const override { return guid; }
};

class SaverCallbacks : public engine::Behaviour, public Quorvanta::ISceneSaverCallbacks {
 public:
  int32_t state = 0;
  void PreSerialize() override { state = 1; }
  void PostSerialize() override { state = 2; }
};

// A particle system with min-max curves and gradients, as the particle-system converter
// expects them.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  float inWeight = 0.0f;
  float outWeight = 0.0f;
  int32_t weightedMode = 0;
};
class AnimationCurve {
 public:
  std::vector<Keyframe> keys;
  int32_t preWrapMode = 8;
  int32_t postWrapMode = 8;
  int32_t length() const { return static_cast<int32_t>(keys.size()); }
};
struct GradientColorKey {
  engine::Color color;
  float time = 0.0f;
};
struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};
class Gradient {
 public:
  int32_t mode = 0;
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
};

class CurvedParticles : public engine::Behaviour {
 public:
  struct MinMaxCurve {
    int32_t mode = 0;
    float curveMultiplier = 0.0f;
    std::shared_ptr<AnimationCurve> curveMax;
    std::shared_ptr<AnimationCurve> curve;
    std::shared_ptr<AnimationCurve> curveMin;
    float constant = 0.0f;
    float constantMax = 0.0f;
    float constantMin = 0.0f;
  };
  struct MinMaxGradient {
    int32_t mode = 0;
    std::shared_ptr<Gradient> gradientMax;
    std::shared_ptr<Gradient> gradient;
    std::shared_ptr<Gradient> gradientMin;
    engine::Color color;
    engine::Color colorMin;
    engine::Color colorMax;
  };
  struct Burst {
    float time = 0.0f;
    float curveScalar = 1.0f;
  };
  struct MainModule {
    float duration = 5.0f;
    float curveScalar = 1.0f;
    MinMaxCurve startLifetime;
    MinMaxCurve startSize;
    MinMaxGradient startColor;
    Burst burst;
  };

  MainModule main;
  float playbackSpeed = 1.0f;
  int stops = 0;
  void Stop() { ++stops; }
};

// The names the particle-system converter is given for CurvedParticles.
inline constexpr const char* kCurvedParticles = "Tests.CurvedParticles";
inline constexpr const char* kCurvedMinMaxCurve = "Tests.CurvedParticles+MinMaxCurve";
inline constexpr const char* kCurvedMinMaxGradient = "Tests.CurvedParticles+MinMaxGradient";

}  // namespace scenetest
