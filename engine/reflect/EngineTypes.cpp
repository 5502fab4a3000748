// The engine's own scene types in the type registry, with the members the scene format
// writes and reads. Their document names are "engine.<Class>, engine" (nested types
// "engine.Outer+Inner"); docs/scene-format.md lists them.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Vignette.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

namespace {

// Every registration in this file passes this one constant as its module, so the types cannot
// drift apart through a misspelled literal. Documents carry the module as part of a type's name,
// so changing the text changes the names that documents must use.
const char* const kModule = "engine";

// A collider setting as a field of its value type. The registry's readers and writers use
// the value's storage in place, so every look at it counts as a write: the physics index
// compares the colliders' settings at its next query (a read costs that pass, no more).
template <class C, class V>
void SettingField(TypeBuilder<C>& builder, std::string name, ColliderSetting<V> C::*setting) {
  // The member is built by hand because its declared type and its storage differ: the C++ member
  // is a ColliderSetting<V>, while the registry is told it is a plain V. That holds only as long
  // as storage() points at a real V. The trailing false marks the member as not static.
  auto member = std::make_unique<MemberInfo>(builder.info(), std::move(name), TypeOf<V>(),
                                             MemberInfo::Kind::Field, false);
  // As a field with an address function, the member is read and written in place: MemberInfo's
  // Get, Set, Read, Write and Address all call this lambda. It cannot tell a read from a write,
  // which is why both are counted.
  member->SetField(
      [setting](void* self) -> void* {
        // The mark is made before the pointer is handed out, so it comes before the caller's
        // write. A caller that kept the pointer and wrote through it again later would make no new
        // mark, so the address has to be fetched afresh for each access.
        ColliderSetting<V>::Touched();
        return (static_cast<C*>(self)->*setting).storage();
      },
      true);
  // Ownership passes to the type's info here and the local pointer is null afterwards, so all
  // setup of the member has to come before this line.
  builder.info().AddMember(std::move(member));
}

// Each base class is registered before the types that name it in Base, here and across the
// functions below; keep that order when adding a type. Member types do not follow it: SceneObject
// has a Ref<Transform> property although Transform is registered further down.
void RegisterCore(Registry& registry) {
  // The name goes through accessors, not an address. MemberInfo::Write therefore edits a boxed
  // copy of the string and calls the setter only when the edit succeeds, so a failed read leaves
  // the old name in place.
  RegisterClass<Object>("engine.Object", kModule, registry)
      .Property<std::string>(
          "name", [](const Object& o) { return o.name(); },
          [](Object& o, std::string value) { o.name(std::move(value)); });
  // The empty transform setter has a job: a property without a setter counts as read-only, and
  // MemberInfo::Write then returns false before it calls its fill function, so the transform would
  // never be filled. Storing a different Transform leaves the object's own one in place. Writes to
  // activeSelf go through SetActive, the same method that is registered by name, so both routes
  // have the same effect.
  RegisterClass<SceneObject>("engine.SceneObject", kModule, registry)
      .Base<Object>()
      .Property<bool>(
          "activeSelf", [](const SceneObject& o) { return o.activeSelf(); },
          [](SceneObject& o, bool value) { o.SetActive(value); })
      // Writable so that readers fill the object's own transform in place; storing the
      // result back changes nothing, the transform converter has already filled it.
      .Property<Ref<Transform>>(
          "transform", [](const SceneObject& o) { return Ref<Transform>(o.transform()); },
          [](SceneObject&, Ref<Transform>) {})
      .Property<std::string>(
          "tag", [](const SceneObject& o) { return o.tag(); },
          [](SceneObject& o, std::string value) { o.tag(std::move(value)); })
      .Property<int32_t>(
          "layer", [](const SceneObject& o) { return o.layer(); },
          [](SceneObject& o, int32_t value) { o.layer(value); })
      .Field("isStatic", &SceneObject::isStatic)
      .Method("SetActive", &SceneObject::SetActive);
  // The gameObject property has a getter and no setter, so canWrite() is false and MemberInfo::Set
  // refuses it with a "read-only" reason. A component can thus report its owner but cannot be
  // moved to another one through the registry. The registered name differs from the C++ accessor,
  // sceneObject().
  RegisterClass<Component>("engine.Component", kModule, registry)
      .Base<Object>()
      .Property<Ref<SceneObject>>(
          "gameObject", [](const Component& c) { return Ref<SceneObject>(c.sceneObject()); });
  // Lights, cameras, renderers and particle systems take their "enabled" property from here
  // through Base, so they do not register it again. Types based directly on Component, such as
  // Rigidbody and MeshFilter, do not get it.
  RegisterClass<Behaviour>("engine.Behaviour", kModule, registry)
      .Base<Component>()
      .Property<bool>(
          "enabled", [](const Behaviour& b) { return b.enabled(); },
          [](Behaviour& b, bool value) { b.enabled(value); });
  // Only the two sibling-order methods are registered and no data members. A transform's data is
  // the work of the transform converter, so a generic walk over the members finds no position or
  // rotation here.
  RegisterClass<Transform>("engine.Transform", kModule, registry)
      .Base<Component>()
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling);
  RegisterClass<RectTransform>("engine.RectTransform", kModule, registry).Base<Transform>();
  RegisterStruct<LayerMask>("engine.LayerMask", kModule, registry)
      .Field("value", &LayerMask::value);
  // It has no members of its own and is registered so that EngineEvent can name it as its base.
  RegisterClass<EngineEventBase>("engine.EngineEventBase", kModule, registry);
  // The empty angle brackets choose the event type without arguments. Another instantiation of
  // EngineEvent is a separate C++ type and would need a registration of its own.
  RegisterStruct<EngineEvent<>>("engine.EngineEvent", kModule, registry).Base<EngineEventBase>();
}

// This covers more than lights: reflection probes, cameras and the vignette and blur effects are
// registered here too. The classes all derive directly from Behaviour, so RegisterCore comes
// first.
void RegisterLights(Registry& registry) {
  // The registered text and the enumerator are independent of each other. Renaming an enumerator
  // in C++ leaves the registered name as it was, while editing the string changes the name that
  // users of the registry see.
  RegisterEnum<LightType>("engine.LightType", kModule, registry)
      .Value("Spot", LightType::Spot)
      .Value("Directional", LightType::Directional)
      .Value("Point", LightType::Point)
      .Value("Area", LightType::Area);
  RegisterEnum<LightShadows>("engine.LightShadows", kModule, registry)
      .Value("None", LightShadows::None)
      .Value("Hard", LightShadows::Hard)
      .Value("Soft", LightShadows::Soft);
  RegisterEnum<LightmapBakeType>("engine.LightmapBakeType", kModule, registry)
      .Value("Realtime", LightmapBakeType::Realtime)
      .Value("Baked", LightmapBakeType::Baked)
      .Value("Mixed", LightmapBakeType::Mixed);
  // These are plain fields, so a write goes straight into the object's storage and no setter runs.
  // Nothing at this level limits a value: a negative range or a very large spotAngle would be
  // stored as given, and any limit has to be applied where the value is used.
  RegisterClass<Light>("engine.Light", kModule, registry)
      .Base<Behaviour>()
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("bounceIntensity", &Light::bounceIntensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("cullingMask", &Light::cullingMask)
      .Field("lightmapBakeType", &Light::lightmapBakeType);

  RegisterEnum<ReflectionProbeMode>("engine.ReflectionProbeMode", kModule, registry)
      .Value("Baked", ReflectionProbeMode::Baked)
      .Value("Realtime", ReflectionProbeMode::Realtime)
      .Value("Custom", ReflectionProbeMode::Custom);
  RegisterEnum<ReflectionProbeRefreshMode>("engine.ReflectionProbeRefreshMode", kModule, registry)
      .Value("OnAwake", ReflectionProbeRefreshMode::OnAwake)
      .Value("EveryFrame", ReflectionProbeRefreshMode::EveryFrame)
      .Value("ViaScripting", ReflectionProbeRefreshMode::ViaScripting);
  RegisterClass<Vignette>("engine.Vignette", kModule, registry)
      .Base<Behaviour>()
      .Field("intensity", &Vignette::intensity);
  // RenderProbe is registered as a method, so it can be called by name through MethodInfo. If it
  // returns a value, that value is dropped, and a caller by name learns only whether the call went
  // through.
  RegisterClass<ReflectionProbe>("engine.ReflectionProbe", kModule, registry)
      .Base<Behaviour>()
      .Field("mode", &ReflectionProbe::mode)
      .Field("refreshMode", &ReflectionProbe::refreshMode)
      .Field("intensity", &ReflectionProbe::intensity)
      .Field("importance", &ReflectionProbe::importance)
      .Field("size", &ReflectionProbe::size)
      .Field("center", &ReflectionProbe::center)
      .Field("boxProjection", &ReflectionProbe::boxProjection)
      .Field("resolution", &ReflectionProbe::resolution)
      .Method("RenderProbe", &ReflectionProbe::RenderProbe);

  // In spite of its name this enum is not marked with Flags(), so a value is one of the four
  // choices. DepthTextureMode below is marked, and its values can be combined.
  RegisterEnum<CameraClearFlags>("engine.CameraClearFlags", kModule, registry)
      .Value("Skybox", CameraClearFlags::Skybox)
      .Value("SolidColor", CameraClearFlags::SolidColor)
      .Value("Depth", CameraClearFlags::Depth)
      .Value("Nothing", CameraClearFlags::Nothing);
  // Flags() marks an enum whose values combine. Depth together with MotionVectors is then a valid
  // value although no single registered name stands for it.
  RegisterEnum<DepthTextureMode>("engine.DepthTextureMode", kModule, registry)
      .Flags()
      .Value("None", DepthTextureMode::None)
      .Value("Depth", DepthTextureMode::Depth)
      .Value("DepthNormals", DepthTextureMode::DepthNormals)
      .Value("MotionVectors", DepthTextureMode::MotionVectors);
  RegisterClass<Camera>("engine.Camera", kModule, registry)
      .Base<Behaviour>()
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("rect", &Camera::rect)
      .Field("useOcclusionCulling", &Camera::useOcclusionCulling)
      .Field("allowHDR", &Camera::allowHDR)
      .Field("allowMSAA", &Camera::allowMSAA)
      .Field("depthTextureMode", &Camera::depthTextureMode);
  RegisterClass<BlurEffect>("engine.BlurEffect", kModule, registry)
      .Base<Behaviour>()
      .Field("iterations", &BlurEffect::iterations)
      .Field("downsample", &BlurEffect::downsample)
      .Field("blurSize", &BlurEffect::blurSize);
}

void RegisterPhysics(Registry& registry) {
  // Single axes and whole groups are both registered, so FreezePosition can be given by one name.
  // Because of Flags(), entries can also be combined: FreezePositionX with FreezeRotationZ is a
  // valid value without a name of its own.
  RegisterEnum<RigidbodyConstraints>("engine.RigidbodyConstraints", kModule, registry)
      .Flags()
      .Value("None", RigidbodyConstraints::None)
      .Value("FreezePositionX", RigidbodyConstraints::FreezePositionX)
      .Value("FreezePositionY", RigidbodyConstraints::FreezePositionY)
      .Value("FreezePositionZ", RigidbodyConstraints::FreezePositionZ)
      .Value("FreezePosition", RigidbodyConstraints::FreezePosition)
      .Value("FreezeRotationX", RigidbodyConstraints::FreezeRotationX)
      .Value("FreezeRotationY", RigidbodyConstraints::FreezeRotationY)
      .Value("FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ)
      .Value("FreezeRotation", RigidbodyConstraints::FreezeRotation)
      .Value("FreezeAll", RigidbodyConstraints::FreezeAll);
  RegisterEnum<RigidbodyInterpolation>("engine.RigidbodyInterpolation", kModule, registry)
      .Value("None", RigidbodyInterpolation::None)
      .Value("Interpolate", RigidbodyInterpolation::Interpolate)
      .Value("Extrapolate", RigidbodyInterpolation::Extrapolate);
  RegisterEnum<CollisionDetectionMode>("engine.CollisionDetectionMode", kModule, registry)
      .Value("Discrete", CollisionDetectionMode::Discrete)
      .Value("Continuous", CollisionDetectionMode::Continuous)
      .Value("ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic)
      .Value("ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative);
  // The two velocities are registered beside the settings, so a document can hold a body's motion
  // as well as its setup. The base is Component and not Behaviour, so a rigidbody has no "enabled"
  // member.
  RegisterClass<Rigidbody>("engine.Rigidbody", kModule, registry)
      .Base<Component>()
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity)
      .Field("constraints", &Rigidbody::constraints)
      .Field("interpolation", &Rigidbody::interpolation)
      .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);

  // The builder is kept in a variable, not chained to the end, because SettingField is a free
  // function that needs a reference to it. The other collider shapes with settings below follow
  // the same pattern.
  auto collider = RegisterClass<Collider>("engine.Collider", kModule, registry);
  // Colliders derive from Component, so they do not inherit Behaviour's "enabled" and register
  // their own. It uses the collider's accessors, so a write runs the collider's own setter.
  collider.Base<Component>().Property<bool>(
      "enabled", [](const Collider& c) { return c.enabled(); },
      [](Collider& c, bool value) { c.enabled(value); });
  // This must be registered on the Collider builder. SettingField deduces C from both the builder
  // and the member pointer, and a pointer to an inherited member has the base class's type:
  // &BoxCollider::isTrigger is a pointer to a member of Collider. Passing it with the box builder
  // would give two different answers for C and would not compile. The shapes below reach isTrigger
  // through Base<Collider>().
  SettingField(collider, "isTrigger", &Collider::isTrigger);
  auto box = RegisterClass<BoxCollider>("engine.BoxCollider", kModule, registry);
  // The returned reference can be ignored because Base changes the type behind the builder, and
  // the SettingField calls that follow go on with the same one.
  box.Base<Collider>();
  SettingField(box, "center", &BoxCollider::center);
  SettingField(box, "size", &BoxCollider::size);
  auto sphere = RegisterClass<SphereCollider>("engine.SphereCollider", kModule, registry);
  sphere.Base<Collider>();
  SettingField(sphere, "center", &SphereCollider::center);
  SettingField(sphere, "radius", &SphereCollider::radius);
  // The value type V is deduced from each member pointer, so settings of different types can be
  // registered with the same call. Changing a setting's type in the header also changes its
  // registered type, with no edit here.
  auto capsule = RegisterClass<CapsuleCollider>("engine.CapsuleCollider", kModule, registry);
  capsule.Base<Collider>();
  SettingField(capsule, "center", &CapsuleCollider::center);
  SettingField(capsule, "radius", &CapsuleCollider::radius);
  SettingField(capsule, "height", &CapsuleCollider::height);
  SettingField(capsule, "direction", &CapsuleCollider::direction);
  // The mesh is held behind accessors, so it is exposed as a property: the getter wraps it in a
  // Ref and the setter unwraps it again with get(). A write therefore runs the collider's own
  // setter and does not change storage behind its back.
  RegisterClass<MeshCollider>("engine.MeshCollider", kModule, registry)
      .Base<Collider>()
      .Property<Ref<Mesh>>(
          "sharedMesh", [](const MeshCollider& c) { return Ref<Mesh>(c.sharedMesh()); },
          [](MeshCollider& c, Ref<Mesh> value) { c.sharedMesh(value.get()); })
      .Field("convex", &MeshCollider::convex);
}

// Renderer is the base of the mesh, skinned, sprite and line renderers here and also of
// ParticleSystemRenderer in RegisterParticles, so this function has to run before that one.
void RegisterRendering(Registry& registry) {
  // Only the readable flag is a member. The mesh's geometry is not reachable through the registry,
  // so a generic writer would not include it.
  RegisterClass<Mesh>("engine.Mesh", kModule, registry)
      .Base<Object>()
      .Field("isReadable", &Mesh::isReadable);
  // The getter returns rawRenderQueue() while the setter calls renderQueue(). A value that is read
  // and then stored again is therefore the raw one, and the setter has to accept whatever
  // rawRenderQueue() can return. Swapping the getter for another one could change what a round
  // trip stores.
  RegisterClass<Material>("engine.Material", kModule, registry)
      .Base<Object>()
      .Property<int32_t>(
          "renderQueue", [](const Material& m) { return m.rawRenderQueue(); },
          [](Material& m, int32_t value) { m.renderQueue(value); })
      .Field("enableInstancing", &Material::enableInstancing);

  RegisterEnum<ShadowCastingMode>("engine.ShadowCastingMode", kModule, registry)
      .Value("Off", ShadowCastingMode::Off)
      .Value("On", ShadowCastingMode::On)
      .Value("TwoSided", ShadowCastingMode::TwoSided)
      .Value("ShadowsOnly", ShadowCastingMode::ShadowsOnly);
  // The material list is returned by value, so changing a box obtained from it does not touch the
  // renderer. To replace the second of three materials, MemberInfo::Write takes a copy of all
  // three, lets the caller change one and hands the full list to the setter. If the change fails,
  // the renderer keeps its old list.
  RegisterClass<Renderer>("engine.Renderer", kModule, registry)
      .Base<Behaviour>()
      .Property<std::vector<Ref<Material>>>(
          "sharedMaterials", [](const Renderer& r) { return r.sharedMaterials(); },
          [](Renderer& r, std::vector<Ref<Material>> value) {
            // The parameter is this lambda's own vector, so moving from it saves a copy and cannot
            // empty the list the caller holds.
            r.sharedMaterials(std::move(value));
          })
      .Field("shadowCastingMode", &Renderer::shadowCastingMode)
      .Field("receiveShadows", &Renderer::receiveShadows)
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Field("sortingLayerID", &Renderer::sortingLayerID);
  // It adds no members to Renderer. It is still registered so that it has a name and can be found
  // by its C++ type; its mesh is a member of MeshFilter.
  RegisterClass<MeshRenderer>("engine.MeshRenderer", kModule, registry).Base<Renderer>();
  // Unlike MeshRenderer, this class has a mesh property of its own. The bones and the root bone
  // are plain fields and are written in place, without a setter that could check that they fit the
  // mesh.
  RegisterClass<SkinnedMeshRenderer>("engine.SkinnedMeshRenderer", kModule, registry)
      .Base<Renderer>()
      .Property<Ref<Mesh>>(
          "sharedMesh", [](const SkinnedMeshRenderer& r) { return Ref<Mesh>(r.sharedMesh()); },
          [](SkinnedMeshRenderer& r, Ref<Mesh> value) { r.sharedMesh(value.get()); })
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone)
      .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
  RegisterClass<SpriteRenderer>("engine.SpriteRenderer", kModule, registry)
      .Base<Renderer>()
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
  RegisterClass<LineRenderer>("engine.LineRenderer", kModule, registry)
      .Base<Renderer>()
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("numCornerVertices", &LineRenderer::numCornerVertices)
      .Field("numCapVertices", &LineRenderer::numCapVertices);
  // The member has the same name as those of MeshCollider and SkinnedMeshRenderer but is
  // registered separately, because the three classes share no base that holds a mesh.
  RegisterClass<MeshFilter>("engine.MeshFilter", kModule, registry)
      .Base<Component>()
      .Property<Ref<Mesh>>(
          "sharedMesh", [](const MeshFilter& f) { return Ref<Mesh>(f.sharedMesh()); },
          [](MeshFilter& f, Ref<Mesh> value) { f.sharedMesh(value.get()); });
}

// Registration goes from the inside out: keys, then curves and gradients, then the min-max values
// built from them, then the modules, and last the system that holds the modules.
// ParticleSystemRenderer needs Renderer as its base, so RegisterRendering has to run earlier.
void RegisterParticles(Registry& registry) {
  using PS = ParticleSystem;
  RegisterStruct<Keyframe>("engine.Keyframe", kModule, registry)
      .Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent)
      .Field("inWeight", &Keyframe::inWeight)
      .Field("outWeight", &Keyframe::outWeight)
      .Field("weightedMode", &Keyframe::weightedMode);
  // The keys go through accessors, so the curve receives a complete list in one call to its
  // setter. When a reader fails halfway through the keys, MemberInfo::Write stores nothing and the
  // curve keeps the keys it had.
  RegisterClass<AnimationCurve>("engine.AnimationCurve", kModule, registry)
      .Property<std::vector<Keyframe>>(
          "keys", [](const AnimationCurve& c) { return c.keys(); },
          [](AnimationCurve& c, std::vector<Keyframe> keys) { c.keys(keys); })
      .Field("preWrapMode", &AnimationCurve::preWrapMode)
      .Field("postWrapMode", &AnimationCurve::postWrapMode);
  RegisterStruct<GradientColorKey>("engine.GradientColorKey", kModule, registry)
      .Field("color", &GradientColorKey::color)
      .Field("time", &GradientColorKey::time);
  RegisterStruct<GradientAlphaKey>("engine.GradientAlphaKey", kModule, registry)
      .Field("alpha", &GradientAlphaKey::alpha)
      .Field("time", &GradientAlphaKey::time);
  // Here the key lists are plain fields, so they are filled in place. In contrast to
  // AnimationCurve's keys, a read that fails after the first color key can leave the gradient
  // partly changed.
  RegisterClass<Gradient>("engine.Gradient", kModule, registry)
      .Field("mode", &Gradient::mode)
      .Field("colorKeys", &Gradient::colorKeys)
      .Field("alphaKeys", &Gradient::alphaKeys);
  // The particle-system reader finds these two by their names.
  RegisterStruct<PS::MinMaxCurve>("engine.ParticleSystem+MinMaxCurve", kModule, registry)
      .Field("mode", &PS::MinMaxCurve::mode)
      .Field("curveMultiplier", &PS::MinMaxCurve::curveMultiplier)
      .Field("curveMax", &PS::MinMaxCurve::curveMax)
      .Field("curve", &PS::MinMaxCurve::curve)
      .Field("curveMin", &PS::MinMaxCurve::curveMin)
      .Field("constant", &PS::MinMaxCurve::constant)
      .Field("constantMax", &PS::MinMaxCurve::constantMax)
      .Field("constantMin", &PS::MinMaxCurve::constantMin);
  // The "+" is part of the registered name and marks a type nested in ParticleSystem, so it has to
  // be kept exactly as written for a lookup by name to succeed.
  RegisterStruct<PS::MinMaxGradient>("engine.ParticleSystem+MinMaxGradient", kModule, registry)
      .Field("mode", &PS::MinMaxGradient::mode)
      .Field("gradientMax", &PS::MinMaxGradient::gradientMax)
      .Field("gradient", &PS::MinMaxGradient::gradient)
      .Field("gradientMin", &PS::MinMaxGradient::gradientMin)
      .Field("color", &PS::MinMaxGradient::color)
      .Field("colorMin", &PS::MinMaxGradient::colorMin)
      .Field("colorMax", &PS::MinMaxGradient::colorMax);
  // This enum is declared beside ParticleSystem and not inside it, so its name has no "+".
  RegisterEnum<ParticleSystemSimulationSpace>("engine.ParticleSystemSimulationSpace", kModule,
                                              registry)
      .Value("Local", ParticleSystemSimulationSpace::Local)
      .Value("World", ParticleSystemSimulationSpace::World)
      .Value("Custom", ParticleSystemSimulationSpace::Custom);
  // The main module has no "enabled" field, while the other four modules do, so code that handles
  // modules alike cannot count on one. ParticleSystem below casts its module members to pointers
  // to const, which registers them as read-only: MemberInfo::Write refuses to replace a whole
  // module, but Address still gives its storage, and the fields registered here stay writable
  // through it.
  RegisterStruct<PS::MainModule>("engine.ParticleSystem+MainModule", kModule, registry)
      .Field("duration", &PS::MainModule::duration)
      .Field("loop", &PS::MainModule::loop)
      .Field("startDelay", &PS::MainModule::startDelay)
      .Field("startLifetime", &PS::MainModule::startLifetime)
      .Field("startSpeed", &PS::MainModule::startSpeed)
      .Field("startSize", &PS::MainModule::startSize)
      .Field("startColor", &PS::MainModule::startColor)
      .Field("gravityModifier", &PS::MainModule::gravityModifier)
      .Field("maxParticles", &PS::MainModule::maxParticles)
      .Field("playOnAwake", &PS::MainModule::playOnAwake)
      .Field("simulationSpace", &PS::MainModule::simulationSpace)
      .Field("simulationSpeed", &PS::MainModule::simulationSpeed);
  RegisterStruct<PS::EmissionModule>("engine.ParticleSystem+EmissionModule", kModule, registry)
      .Field("enabled", &PS::EmissionModule::enabled)
      .Field("rateOverTime", &PS::EmissionModule::rateOverTime);
  RegisterStruct<PS::ShapeModule>("engine.ParticleSystem+ShapeModule", kModule, registry)
      .Field("enabled", &PS::ShapeModule::enabled)
      .Field("angle", &PS::ShapeModule::angle)
      .Field("radius", &PS::ShapeModule::radius);
  RegisterStruct<PS::ColorOverLifetimeModule>("engine.ParticleSystem+ColorOverLifetimeModule",
                                              kModule, registry)
      .Field("enabled", &PS::ColorOverLifetimeModule::enabled)
      .Field("start", &PS::ColorOverLifetimeModule::start)
      .Field("end", &PS::ColorOverLifetimeModule::end)
      .Field("color", &PS::ColorOverLifetimeModule::color);
  RegisterStruct<PS::SizeOverLifetimeModule>("engine.ParticleSystem+SizeOverLifetimeModule",
                                             kModule, registry)
      .Field("enabled", &PS::SizeOverLifetimeModule::enabled)
      .Field("start", &PS::SizeOverLifetimeModule::start)
      .Field("end", &PS::SizeOverLifetimeModule::end)
      .Field("size", &PS::SizeOverLifetimeModule::size);
  // The modules are views of the particle system: read-only members that readers fill
  // member by member, in place.
  RegisterClass<PS>("engine.ParticleSystem", kModule, registry)
      .Base<Behaviour>()
      .Field("main", static_cast<const PS::MainModule PS::*>(&PS::main))
      .Field("emission", static_cast<const PS::EmissionModule PS::*>(&PS::emission))
      .Field("shape", static_cast<const PS::ShapeModule PS::*>(&PS::shape))
      .Field("colorOverLifetime",
             static_cast<const PS::ColorOverLifetimeModule PS::*>(&PS::colorOverLifetime))
      .Field("sizeOverLifetime",
             static_cast<const PS::SizeOverLifetimeModule PS::*>(&PS::sizeOverLifetime))
      .Field("randomSeed", &PS::randomSeed)
      .Method("Play", &PS::Play)
      .Method("Stop", &PS::Stop)
      .Method("Pause", &PS::Pause)
      .Method("Clear", &PS::Clear);
  // It has no members beyond those of Renderer; particle settings belong to ParticleSystem and its
  // modules.
  RegisterClass<ParticleSystemRenderer>("engine.ParticleSystemRenderer", kModule, registry)
      .Base<Renderer>();
}

}  // namespace

// The body uses a registry that the macro supplies. A new group of types needs a call here, placed
// after the groups that register its base classes.
QV_REGISTER_TYPES(EngineSceneTypes) {
  // Core goes first because the later groups build on Object, Component and Behaviour.
  RegisterCore(registry);
  RegisterLights(registry);
  RegisterPhysics(registry);
  RegisterRendering(registry);
  // This goes after RegisterRendering, which registers the Renderer base that
  // ParticleSystemRenderer names.
  RegisterParticles(registry);
}

}  // namespace engine
