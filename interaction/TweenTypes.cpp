// Registers the tween components, so that scenes can carry them and authored event wiring
// can call their operations by name.

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "interaction/TweenComponent.h"
#include "interaction/Tweener.h"
#include "interaction/TweenerKinds.h"

namespace Quorvanta {

// The quoted names are what scenes and event wiring refer to, so renaming a C++ member is harmless
// while its string stays, but changing a string cuts off data stored under the old name.
QV_REGISTER_TYPES(TweenComponents) {
  const char* m = kSystemModule;
  using TT = TweenComponent::TweenTransitionType;
  // The plus sign joins the outer class and its nested enum in the registered name.
  engine::RegisterEnum<TT>("TweenComponent+TweenTransitionType", m, registry)
      .Value("position", TT::position)
      .Value("rotation", TT::rotation)
      .Value("scale", TT::scale)
      .Value("alpha", TT::alpha)
      .Value("translatePosition", TT::translatePosition)
      .Value("translatePositionRT", TT::translatePositionRT);
  using TC = TweenComponent;
  // PlayForward, PlayReverse and PlayToggle are overloaded, so a plain member pointer would be
  // ambiguous; the casts pick the versions without arguments. The tweenGroup and direction fields
  // are registered although playback ignores them, which keeps their stored values.
  engine::RegisterClass<TC>("TweenComponent", m, registry)
      .Base<engine::Behaviour>()
      .Field("transitionType", &TC::transitionType)
      .Field("v3From", &TC::v3From)
      .Field("v3To", &TC::v3To)
      .Field("autoPlay", &TC::autoPlay)
      .Field("waitTime", &TC::waitTime)
      .Field("tweenTime", &TC::tweenTime)
      .Field("loopType", &TC::loopType)
      .Field("easeType", &TC::easeType)
      .Field("ignoreTimescale", &TC::ignoreTimescale)
      .Field("tweenGroup", &TC::tweenGroup)
      .Field("direction", &TC::direction)
      .Field("callWhenFinished", &TC::callWhenFinished)
      .Field("eventReceiver", &TC::eventReceiver)
      .Field("onStart", &TC::onStart)
      .Field("onComplete", &TC::onComplete)
      .Method("Play", &TC::Play)
      .Method("PlayForward", static_cast<void (TC::*)()>(&TC::PlayForward))
      .Method("PlayReverse", static_cast<void (TC::*)()>(&TC::PlayReverse))
      .Method("PlayToggle", static_cast<void (TC::*)()>(&TC::PlayToggle))
      .Method("TweenPlay", &TC::TweenPlay)
      .Method("StopTween", &TC::StopTween)
      .Method("ResetPos", &TC::ResetPos)
      .Method("ToggleSetPosition", &TC::ToggleSetPosition);

  // Holds the fields and methods common to the tweener kinds, which name this class as their base
  // below. Activate, PlayForward and Reverse are virtual, so a call through these member pointers
  // still reaches an override. FinishedCallback has to keep this exact name, because BaseArgs
  // passes it as a string for the completion call.
  engine::RegisterClass<Tweener>("Tweener", m, registry)
      .Base<engine::Behaviour>()
      .Field("ActiveOnStart", &Tweener::ActiveOnStart)
      .Field("PingPong", &Tweener::PingPong)
      .Field("UseUISpace", &Tweener::UseUISpace)
      .Field("UseLocal", &Tweener::UseLocal)
      .Field("AnimationTime", &Tweener::AnimationTime)
      .Field("EaseType", &Tweener::EaseType)
      .Field("_isActivated", &Tweener::_isActivated)
      .Method("Activate", &Tweener::Activate)
      .Method("PlayForward", &Tweener::PlayForward)
      .Method("Reverse", &Tweener::Reverse)
      .Method("Init", &Tweener::Init)
      .Method("FinishedCallback", &Tweener::FinishedCallback);
  // Lists only what the kind adds; shared settings such as AnimationTime come from the Tweener
  // registration.
  engine::RegisterClass<TweenerAlpha>("TweenerAlpha", m, registry)
      .Base<Tweener>()
      .Field("fadeTo", &TweenerAlpha::fadeTo);
  using CT = TweenerColor::ComponentType;
  // Registered under the name of its outer class, like the transition enum above.
  engine::RegisterEnum<CT>("TweenerColor+ComponentType", m, registry)
      .Value("Image", CT::Image)
      .Value("Text", CT::Text);
  engine::RegisterClass<TweenerColor>("TweenerColor", m, registry)
      .Base<Tweener>()
      .Field("type", &TweenerColor::type)
      .Field("colorTo", &TweenerColor::colorTo);
  // Besides its target, this kind stores a tweenType of its own, separate from the shared
  // settings.
  engine::RegisterClass<TweenerPosition>("TweenerPosition", m, registry)
      .Base<Tweener>()
      .Field("MoveTo", &TweenerPosition::MoveTo)
      .Field("tweenType", &TweenerPosition::tweenType);
  engine::RegisterClass<TweenerRotation>("TweenerRotation", m, registry)
      .Base<Tweener>()
      .Field("RotateTo", &TweenerRotation::RotateTo);
  engine::RegisterClass<TweenerScale>("TweenerScale", m, registry)
      .Base<Tweener>()
      .Field("ScaleTo", &TweenerScale::ScaleTo);
  // Derives from Behaviour rather than Tweener: it has no animation settings, just a reference to
  // the tweener it activates.
  engine::RegisterClass<TweenerClicker>("TweenerClicker", m, registry)
      .Base<engine::Behaviour>()
      .Field("tweenerToClick", &TweenerClicker::tweenerToClick);
}

}  // namespace Quorvanta
