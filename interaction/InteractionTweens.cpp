// The tween operations of Interaction: named records of its tween list played over time
// by the engine's tween service, in either direction, reset, undone and stopped.

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/EventManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenType.h"
#include "interaction/IWireMesh.h"
#include "interaction/Interaction.h"
#include "interaction/KindOf.h"

namespace Quorvanta::InteractionSystem {

namespace {

using Type = TweenerItem::TweenType;

// Joins two callbacks in order. An empty side is dropped instead of wrapped, so joining two empty
// ones still gives an empty delegate and callers can keep testing empty().
engine::Delegate<> Then(engine::Delegate<> first, engine::Delegate<> second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  return engine::Delegate<>([first, second] {
    first();
    second();
  });
}

// Copies the item's timing into the spec, so the item may change or go away once this returns. The
// result is the manager's id for the tween; callers that want to stop it later store it in the
// item. Callers name T explicitly, as an empty brace or a wrapped lambda would not settle it.
template <class T>
int32_t StartTween(const Interaction* owner, T from, T to, const TweenerItem& item,
                   engine::Delegate<T> update, engine::Delegate<> done) {
  engine::TweenSpec<T> spec;
  spec.from = from;
  spec.to = to;
  spec.duration = item.transitionTime;
  spec.delay = item.delayTime;
  spec.ease = engine::Tween::EaseOfNumber(item.CurveType);
  spec.onUpdate = std::move(update);
  spec.onComplete = std::move(done);
  spec.owner = owner;
  return engine::TweenManager::Instance().Start(std::move(spec));
}

}  // namespace

// Finds the shared owner of an item that was passed by reference, so a running tween can hold it
// weakly. An item in neither list, such as a local one, gives an empty pointer, and its progress
// is then not written back.
std::weak_ptr<TweenerItem> Interaction::Handle(const TweenerItem& item) const {
  for (const auto* list : {&tweenList, &poseParts_}) {
    for (const auto& tween : *list) {
      if (tween.get() == &item) return tween;
    }
  }
  return {};
}

// All records with the key are started in the same call; what sets them apart in time is the
// delayTime of each.
void Interaction::DoTweens(const std::string& key) {
  for (const auto& tween : tweenList) {
    if (tween && tween->name == key) DoSingleTween(*tween, tween->isForward, {});
  }
}

void Interaction::DoTweens(const std::string& key, bool isForward) {
  for (const auto& tween : tweenList) {
    if (tween && tween->name == key) DoSingleTween(*tween, isForward, {});
  }
}

// Both changes stay in the record: the new time replaces the authored one, and with isReset the
// flipped isForward is also the direction that a later DoTweens(key) plays.
void Interaction::DoTweens(const std::string& key, float tweenTime, bool isReset) {
  for (const auto& tween : tweenList) {
    if (!tween || tween->name != key) continue;
    tween->transitionTime = tweenTime;
    if (isReset) tween->isForward = !tween->isForward;
    DoSingleTween(*tween, tween->isForward, {});
  }
}

// The callback is handed to each matching record separately, so with several matches it can run
// more than once.
void Interaction::DoTweens(const std::string& key, engine::Delegate<> tweenCallback) {
  for (const auto& tween : tweenList) {
    if (tween && tween->name == key) DoSingleTween(*tween, tween->isForward, tweenCallback);
  }
}

// Plays against the stored direction without changing it, so calling this twice plays the same way
// both times.
void Interaction::UndoTweens(const std::string& key) {
  for (const auto& tween : tweenList) {
    if (tween && tween->name == key) DoSingleTween(*tween, !tween->isForward, {});
  }
}

// Puts the key's position and rotation at an end state by playing one chosen record of each kind
// with no transition time. A pose is played with its own times, and only the first one found.
// Other tween types are left alone.
void Interaction::ResetTweens(const std::string& key, bool isRewind) {
  std::vector<std::shared_ptr<TweenerItem>> positions, rotations, poseList;
  for (const auto& tween : tweenList) {
    if (!tween || tween->name != key) continue;
    if (tween->Type == Type::Position) positions.push_back(tween);
    if (tween->Type == Type::Rotation) rotations.push_back(tween);
    if (tween->Type == Type::Pose) poseList.push_back(tween);
  }
  for (auto* list : {&positions, &rotations}) {
    // FindByDelayedTime chooses one record per kind, since several records of a key may move the
    // same object in turn and only one of them can decide where it rests.
    std::shared_ptr<TweenerItem> last = TweenerItem::FindByDelayedTime(*list, false);
    if (!last) continue;
    const float time = last->transitionTime;
    // The zero holds only for the call below: the duration is copied when the tween starts, so the
    // authored time can be put back straight after.
    last->transitionTime = 0.0f;
    // The comparison acts as an exclusive or: isRewind turns the stored direction round, so a
    // forward record plays backward when rewinding and forward otherwise.
    DoSingleTween(*last, last->isForward != isRewind, {});
    last->transitionTime = time;
  }
  if (!poseList.empty())
    DoSingleTween(*poseList.front(), poseList.front()->isForward != isRewind, {});
}

void Interaction::stopTweens() {
  for (const auto& tween : tweenList) {
    // An id of 0 is taken to mean that the record has no tween to end.
    if (tween && tween->id != 0) engine::TweenManager::Instance().End(tween->id);
  }
}

void Interaction::stopTweens(const std::string& name) {
  for (const auto& tween : tweenList) {
    if (tween && tween->name == name && tween->id != 0)
      engine::TweenManager::Instance().End(tween->id);
  }
}

// Shifts start by one full turn on each axis that lies more than 180 degrees from end, so the turn
// takes the short way. From 350 to 10 the start becomes -10, a turn of 20 degrees instead of 340;
// from 10 to 350 it becomes 370. A gap of exactly 180 is left as it is.
engine::Vector3 Interaction::clampRotTween(const engine::Vector3& start,
                                           const engine::Vector3& end) const {
  const auto clampOne = [](float s, float e) {
    if (std::fabs(s - e) > 180.0f) return s > e ? s - 360.0f : s + 360.0f;
    return s;
  };
  return engine::Vector3(clampOne(start.x, end.x), clampOne(start.y, end.y),
                         clampOne(start.z, end.z));
}

// Gives the distance in time to the item's active span, zero inside it and positive on both sides.
// With a delay of 2 and a transition of 3, time 0.5 gives 1.5, time 4 gives 0 and time 7 gives 2.
float Interaction::timeUntilTween(float animationTime, const TweenerItem& item) {
  if (animationTime < item.delayTime) return item.delayTime - animationTime;
  const float end = item.delayTime + item.transitionTime;
  if (animationTime <= end) return 0.0f;
  return animationTime - end;
}

// Rewrites the caller's callback in place: the original part runs first, then the wires are set to
// rest. It must therefore be called before the callback is handed to a tween. Without a wire
// component the callback is untouched.
void Interaction::CheckWireReferences(engine::Transform* trans, engine::Delegate<>& ourCallback,
                                      float time) {
  auto* wires = trans ? trans->sceneObject()->GetComponent<IWireReference>() : nullptr;
  if (!wires) return;
  wires->SetWiresMoving(true, time);
  // Held as a Ref and tested on use, because the wire component may be destroyed before the tween
  // ends.
  const engine::Ref<IWireReference> moving(wires);
  ourCallback = Then(ourCallback, engine::Delegate<>(this, [moving] {
                       if (moving) moving->SetWiresMoving(false, 0.0f);
                     }));
}

// Moves blend shape 0 from its present weight to the given one within a second. The temporary item
// only supplies timing, with the defaults for delay and curve.
void Interaction::DoBlendShape(float animationCurvePosition) {
  auto* skinned = GetComponent<engine::SkinnedMeshRenderer>();
  if (skinned == nullptr) return;
  TweenerItem item;
  item.transitionTime = 1.0f;
  engine::Ref<engine::SkinnedMeshRenderer> target(skinned);
  StartTween<float>(this, skinned->GetBlendShapeWeight(0), animationCurvePosition, item,
                    engine::Delegate<float>([target](float w) {
                      if (target) target->SetBlendShapeWeight(0, w);
                    }),
                    {});
}

// Central step behind the tween calls above. A blend is started and left first, a pose is split
// into parts that come back through this method, and the other types end their earlier tween and
// start a new one. The item is changed on the way: its id, and for relative tweens its start and
// end as well.
void Interaction::DoSingleTween(TweenerItem& item, bool isForward,
                                engine::Delegate<> tweenCallback) {
  // An item without a target animates the object this component sits on.
  engine::Transform* animated = item.target ? item.target.get() : transform();
  if (animated == nullptr) return;
  const engine::Ref<engine::Transform> ref(animated);
  if (item.Type == Type::Blend) {
    auto* skinned = GetComponent<engine::SkinnedMeshRenderer>();
    if (skinned == nullptr) {
      // The flag keeps a tween that is triggered again and again from filling the log.
      if (!blendWithoutMeshLogged_) {
        blendWithoutMeshLogged_ = true;
        engine::Log::Warning("A blend tween on " + name() + " has no skinned mesh to drive", this);
      }
      return;
    }
    // The id is not kept: stopping the key's tweens leaves a blend running.
    engine::Ref<engine::SkinnedMeshRenderer> target(skinned);
    StartTween<float>(this, skinned->GetBlendShapeWeight(0), item.endValue, item,
                      engine::Delegate<float>([target](float w) {
                        if (target) target->SetBlendShapeWeight(0, w);
                      }),
                      {});
    return;
  }
  // The wires under the moving object follow it for the tween's time, then rest.
  CheckWireReferences(animated, tweenCallback, item.transitionTime + item.delayTime);
  if (item.Type == Type::Pose) {
    if (!item.HasValidPosePath()) {
      engine::Log::Warning("A pose tween on " + name() + " has no usable pose path", this);
      return;
    }
    // Taken before any part starts, so the parts are worked out from where the object stands now.
    const ActionPose starting(animated->sceneObject(), false);
    std::vector<std::shared_ptr<TweenerItem>> parts =
        TweenerItem::GetAllTweensFromPoseTween(item, starting);
    // The member keeps the parts alive after this call and lets Handle find them; without it their
    // weak records would expire and their current angles would not be kept.
    poseParts_ = parts;
    const ActionPose finalPose = *item.GetFinalPose();
    Interaction* self = this;
    for (size_t i = 0; i < parts.size(); ++i) {
      engine::Delegate<> done;
      // Only the last part of the list carries the callback, so the caller hears once for the
      // whole pose and not once per part. The final pose then becomes the new startingPose.
      if (i + 1 == parts.size()) {
        done =
            Then(tweenCallback,
                 engine::Delegate<>(this, [self, finalPose] { self->startingPose = finalPose; }));
      }
      DoSingleTween(*parts[i], isForward, done);
      item.id = std::max(item.id, parts[i]->id);
    }
    // With nothing to animate no tween will ever report completion, so the pose is taken over and
    // the callback is run here.
    if (parts.empty()) {
      startingPose = finalPose;
      if (!tweenCallback.empty()) tweenCallback();
    }
    return;
  }
  // Ends the record's earlier tween first; otherwise two tweens would write to the same transform
  // in turn.
  if (item.id != 0 && engine::TweenManager::Instance().IsTweening(item.id))
    engine::TweenManager::Instance().End(item.id);
  // Starting from the current value is limited to records at the edge of the timeline: no delay
  // when going forward, or reaching the total time when going backward. With a total of 5, a
  // record with delay 2 and transition 3 qualifies backward (5 >= 5), one with delay 1 does not (4
  // < 5) and starts at its authored end.
  const bool fromCurrent =
      item.alwaysStartFromCurrent &&
      ((isForward && item.delayTime <= 0.0f) ||
       (!isForward && item.delayTime + item.transitionTime >= totalAnimationTime));
  // Weak, so a running tween does not keep alive a record that has been removed from its list.
  const std::weak_ptr<TweenerItem> record = Handle(item);
  switch (item.Type) {
    case Type::Position:
    case Type::Scale: {
      const bool position = item.Type == Type::Position;
      const engine::Vector3 current = position ? animated->localPosition() : animated->localScale();
      const engine::Vector3 to = isForward ? item.end : item.start;
      const engine::Vector3 from = fromCurrent ? current : (isForward ? item.start : item.end);
      // The layer is looked up once at the start, so a change of layer during the tween has no
      // effect on it. It matters for positions only; scaling does not raise the event.
      const bool audible =
          animated->sceneObject()->layer() == engine::Layers::NameToLayer("AudioAttenuate");
      item.id = StartTween<engine::Vector3>(
          this, from, to, item,
          engine::Delegate<engine::Vector3>([ref, position, audible](engine::Vector3 v) {
            // The object may be destroyed while the tween runs; the updates then do nothing.
            if (!ref) return;
            if (!position) {
              ref->localScale(v);
              return;
            }
            ref->localPosition(v);
            if (audible) {
              if (auto* events = EventManager::Instance()) events->TriggerEvent("AudioUpdate");
            }
          }),
          tweenCallback);
      return;
    }
    case Type::Rotation: {
      // The value used when starting from the current rotation. It comes from the last recorded
      // angles, except for placement actions, which read the live angles of the transform and
      // unwind them against the end.
      engine::Vector3 base = item.current;
      if (IsKindOf(this, "PlacementAction") || IsKindOf(this, "WirePlacementAction"))
        base = clampRotTween(animated->localEulerAngles(), item.end);
      // With -1000 in both x and y, base is worked out from the tween position instead: start 0,
      // end 90 and position 0.5 give 45. The clamp keeps the result between start and end.
      if (base.x == -1000.0f && base.y == -1000.0f) {
        const float f = std::clamp(_tweenPosition, 0.0f, 1.0f);
        base = item.start + (item.end - item.start) * f;
      }
      const engine::Vector3 to = isForward ? item.end : item.start;
      const engine::Vector3 from = fromCurrent ? base : (isForward ? item.start : item.end);
      // Quaternions blend between orientations, where 0 and 360 degrees are the same, while the
      // vector branch counts through the degrees on each axis. Both write the angles reached back
      // to the record, which is where a later start from current picks them up.
      if (item.useQuaternions) {
        item.id = StartTween<engine::Quaternion>(
            this, engine::Quaternion::Euler(from), engine::Quaternion::Euler(to), item,
            engine::Delegate<engine::Quaternion>([ref, record](engine::Quaternion q) {
              if (!ref) return;
              ref->localRotation(q);
              if (auto kept = record.lock()) kept->current = q.eulerAngles();
            }),
            tweenCallback);
      } else {
        item.id = StartTween<engine::Vector3>(
            this, from, to, item,
            engine::Delegate<engine::Vector3>([ref, record](engine::Vector3 v) {
              if (!ref) return;
              ref->localEulerAngles(v);
              if (auto kept = record.lock()) kept->current = v;
            }),
            tweenCallback);
      }
      return;
    }
    case Type::RotateBy:
    case Type::TranslateBy: {
      const bool rotate = item.Type == Type::RotateBy;
      const engine::Vector3 here =
          rotate ? animated->localEulerAngles() : animated->localPosition();
      // Turns the authored pair into absolute values around the present state, keeping the
      // difference. With start 0, end 90 and the object at 30, end becomes 120 and start 30;
      // played forward again from 120 it goes on to 210. End must be computed first, since it
      // still needs the old start.
      item.end = here + (item.end - item.start);
      item.start = here;
      const engine::Vector3 to = isForward ? item.end : item.start;
      const engine::Vector3 from = fromCurrent ? here : (isForward ? item.start : item.end);
      item.id = StartTween<engine::Vector3>(
          this, from, to, item,
          engine::Delegate<engine::Vector3>([ref, record, rotate](engine::Vector3 v) {
            if (!ref) return;
            if (rotate) {
              ref->localEulerAngles(v);
            } else {
              ref->localPosition(v);
            }
            if (auto kept = record.lock()) kept->current = v;
          }),
          tweenCallback);
      return;
    }
    case Type::Color: {
      auto* renderer = GetComponent<engine::Renderer>();
      if (renderer == nullptr) return;
      const auto materials = renderer->materials();
      // Valid indices run from zero to one below the number of materials: with two materials, 0
      // and 1 pass and 2 is logged once and dropped.
      if (item.targetIndex < 0 || item.targetIndex >= static_cast<int32_t>(materials.size())) {
        if (!colourPastMaterialsLogged_) {
          colourPastMaterialsLogged_ = true;
          engine::Log::Warning("A colour tween on " + name() + " names a material it does not have",
                               this);
        }
        return;
      }
      engine::Material* material = materials[static_cast<size_t>(item.targetIndex)];
      if (material == nullptr) return;
      const std::string property = item.propertyName.empty() ? "_Color" : item.propertyName;
      // The keyword is switched on before the tween starts, so that the material's emission is
      // enabled when the colours arrive.
      if (property == "_EmissionColor") material->EnableKeyword("_EMISSION");
      if (!item.propertyName.empty()) item.propertyNameID = engine::Shader::PropertyToID(property);
      // Here alwaysStartFromCurrent counts by itself, without the test for the edge of the
      // timeline that the other types use.
      const engine::Color from =
          item.alwaysStartFromCurrent ? material->GetColor(property) : item.startColor;
      engine::Ref<engine::Material> target(material);
      item.id = StartTween<engine::Color>(
          this, from, item.endColor, item,
          engine::Delegate<engine::Color>([target, property](engine::Color c) {
            if (target) target->SetColor(property, c);
          }),
          tweenCallback);
      return;
    }
    // Pose and Blend have already returned above, so a newly added tween type would end up here
    // and do nothing until it gets a case.
    default:
      return;
  }
}

}  // namespace Quorvanta::InteractionSystem
