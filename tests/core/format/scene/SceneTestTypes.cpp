/*
 * Describes the test components and records to the engine's type registry, so that scene documents
 * can name them and their members. The registration block at the end runs one function for the
 * general components and one for the particle types. The strings are the names used in documents
 * and may differ from the C++ ones: upperMesh is registered as "MESH". Members that only record
 * what happened, such as `pings` or `updatedWith`, are not registered. The setter of SlowComponent
 * also lives here and moves the virtual clock.
 */
#include "tests/core/format/scene/SceneTestTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Time.h"

namespace scenetest {

// Setting the value is what costs time, so a reader that fills in this property appears to take
// that long without any real waiting.
void SlowComponent::cost(float milliseconds) {
  cost_ = milliseconds;
  // Under any other kind of clock the cast gives null and the value is just stored.
  if (auto* clock = dynamic_cast<engine::VirtualClock*>(&engine::Time::clock())) {
    // The clock counts in seconds: a cost of 250 advances it by 0.25.
    clock->Advance(milliseconds / 1000.0);
  }
}

namespace {

// The module follows the type name in a document's "$type", as in "Tests.Pinger, Tests".
const char* const kModule = "Tests";

void RegisterComponents(engine::Registry& registry) {
  // Records held by value are registered as structs; components, and the curves and gradients held
  // through shared pointers, as classes.
  engine::RegisterStruct<Settings>("Tests.Settings", kModule, registry)
      .Field("limit", &Settings::limit)
      .Field("label", &Settings::label);
  // The obsolete mark applies to the field named just before it, `legacy`, so the order of these
  // calls matters. The Ping methods differ in argument type, and each records its calls in the
  // component for a test to inspect.
  engine::RegisterClass<Pinger>("Tests.Pinger", kModule, registry)
      .Base<engine::Behaviour>()
      .Field("light", &Pinger::light)
      .Field("other", &Pinger::other)
      .Field("anchor", &Pinger::anchor)
      .Field("partner", &Pinger::partner)
      .Field("body", &Pinger::body)
      .Field("mask", &Pinger::mask)
      .Field("onClick", &Pinger::onClick)
      .Field("label", &Pinger::label)
      .Field("legacy", &Pinger::legacy)
      .Obsolete("use label")
      .Field("meshes", &Pinger::meshes)
      .Field("SharedMaterials", &Pinger::SharedMaterials)
      .Field("MESH", &Pinger::upperMesh)
      .Field("meshAsset", &Pinger::meshAsset)
      .Field("settings", &Pinger::settings)
      .Method("Ping", &Pinger::Ping)
      .Method("PingInt", &Pinger::PingInt)
      .Method("PingFloat", &Pinger::PingFloat)
      .Method("PingText", &Pinger::PingText)
      .Method("PingBool", &Pinger::PingBool)
      .Method("PingObject", &Pinger::PingObject)
      .Method("UpdateJsonApi", &Pinger::UpdateJsonApi);
  // The marker is set on the type, and `value` is still registered as an ordinary field.
  engine::RegisterClass<Ignored>("Tests.Ignored", kModule, registry)
      .Base<engine::Behaviour>()
      .SceneSaverIgnore()
      .Field("value", &Ignored::value);
  engine::RegisterClass<DerivedFromIgnored>("Tests.DerivedFromIgnored", kModule, registry)
      .Base<Ignored>();
  engine::RegisterClass<ObjectIgnored>("Tests.ObjectIgnored", kModule, registry)
      .Base<engine::Behaviour>()
      .SceneSaverObjectIgnore();
  engine::RegisterClass<PivotTransform>("Tests.PivotTransform", kModule, registry)
      .Base<engine::Transform>();
  // Registered as a property, not a field, so that a write goes through the setter and advances
  // the clock. The two identical names are overloads, told apart by their signatures.
  engine::RegisterClass<SlowComponent>("Tests.SlowComponent", kModule, registry)
      .Base<engine::Behaviour>()
      .Property("cost", &SlowComponent::cost, &SlowComponent::cost);
  // isResurrected returns `loaded`, so a test can decide the answer through the component or
  // through the document.
  engine::RegisterClass<FakeBundle>("Tests.FakeBundle", kModule, registry)
      .Base<engine::Behaviour>()
      .Field("loaded", &FakeBundle::loaded);
  // The value of `state` tells which callback ran last: 0 for none, 1 for PreSerialize, 2 for
  // PostSerialize.
  engine::RegisterClass<SaverCallbacks>("Tests.SaverCallbacks", kModule, registry)
      .Base<engine::Behaviour>()
      .Field("state", &SaverCallbacks::state);
}

void RegisterParticles(engine::Registry& registry) {
  using P = CurvedParticles;
  engine::RegisterStruct<Keyframe>("Tests.Keyframe", kModule, registry)
      .Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent)
      .Field("inWeight", &Keyframe::inWeight)
      .Field("outWeight", &Keyframe::outWeight)
      .Field("weightedMode", &Keyframe::weightedMode);
  // `length` has a getter only and is computed from `keys`, so three keys give 3 and it cannot be
  // set by itself.
  engine::RegisterClass<AnimationCurve>("Tests.AnimationCurve", kModule, registry)
      .Field("keys", &AnimationCurve::keys)
      .Field("preWrapMode", &AnimationCurve::preWrapMode)
      .Field("postWrapMode", &AnimationCurve::postWrapMode)
      .Property("length", &AnimationCurve::length);
  engine::RegisterStruct<GradientColorKey>("Tests.GradientColorKey", kModule, registry)
      .Field("color", &GradientColorKey::color)
      .Field("time", &GradientColorKey::time);
  engine::RegisterStruct<GradientAlphaKey>("Tests.GradientAlphaKey", kModule, registry)
      .Field("alpha", &GradientAlphaKey::alpha)
      .Field("time", &GradientAlphaKey::time);
  engine::RegisterClass<Gradient>("Tests.Gradient", kModule, registry)
      .Field("mode", &Gradient::mode)
      .Field("colorKeys", &Gradient::colorKeys)
      .Field("alphaKeys", &Gradient::alphaKeys);
  // This name and those of the gradient and the component come from constants in the header, which
  // are also the names meant for the converter, so both sides change together.
  engine::RegisterStruct<P::MinMaxCurve>(kCurvedMinMaxCurve, kModule, registry)
      .Field("mode", &P::MinMaxCurve::mode)
      .Field("curveMultiplier", &P::MinMaxCurve::curveMultiplier)
      .Field("curveMax", &P::MinMaxCurve::curveMax)
      .Field("curve", &P::MinMaxCurve::curve)
      .Field("curveMin", &P::MinMaxCurve::curveMin)
      .Field("constant", &P::MinMaxCurve::constant)
      .Field("constantMax", &P::MinMaxCurve::constantMax)
      .Field("constantMin", &P::MinMaxCurve::constantMin);
  engine::RegisterStruct<P::MinMaxGradient>(kCurvedMinMaxGradient, kModule, registry)
      .Field("mode", &P::MinMaxGradient::mode)
      .Field("gradientMax", &P::MinMaxGradient::gradientMax)
      .Field("gradient", &P::MinMaxGradient::gradient)
      .Field("gradientMin", &P::MinMaxGradient::gradientMin)
      .Field("color", &P::MinMaxGradient::color)
      .Field("colorMin", &P::MinMaxGradient::colorMin)
      .Field("colorMax", &P::MinMaxGradient::colorMax);
  engine::RegisterStruct<P::Burst>("Tests.CurvedParticles+Burst", kModule, registry)
      .Field("time", &P::Burst::time)
      .Field("curveScalar", &P::Burst::curveScalar);
  // Nested types are named with a plus sign after the outer type.
  engine::RegisterStruct<P::MainModule>("Tests.CurvedParticles+MainModule", kModule, registry)
      .Field("duration", &P::MainModule::duration)
      .Field("curveScalar", &P::MainModule::curveScalar)
      .Field("startLifetime", &P::MainModule::startLifetime)
      .Field("startSize", &P::MainModule::startSize)
      .Field("startColor", &P::MainModule::startColor)
      .Field("burst", &P::MainModule::burst);
  // The cast makes `main` a pointer to a const member, so it is registered as read-only, although
  // the members of MainModule are ordinary fields. `stops` stays unregistered and counts the calls
  // to Stop.
  engine::RegisterClass<P>(kCurvedParticles, kModule, registry)
      .Base<engine::Behaviour>()
      .Field("main", static_cast<const P::MainModule P::*>(&P::main))
      .Field("playbackSpeed", &P::playbackSpeed)
      .Method("Stop", &P::Stop);
}

}  // namespace

// The macro supplies the `registry` that the body passes on.
QV_REGISTER_TYPES(SceneTestTypes) {
  RegisterComponents(registry);
  RegisterParticles(registry);
}

}  // namespace scenetest
