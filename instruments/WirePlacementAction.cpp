/*
 * Lets a wire be dragged by a mouse node, glides that node back when it is let go, and lays the
 * wire's control points along guide nodes when it is placed. InitPlacementAction has to run first,
 * since it looks up the wire and records the pose that SnapToStart returns to. Both glides are
 * built by BuildNodeTween and go into the shared tweenList, while snapTweens_ and finishTweens_
 * keep the same items so that each group can be taken out again.
 */
#include "instruments/WirePlacementAction.h"

#include <algorithm>

#include "core/SceneObjectExtension.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "instruments/WireMesh.h"

namespace Quorvanta::Instruments {

using InteractionSystem::TweenerItem;

void WirePlacementAction::Start() {
  PlacementAction::Start();
  if (mouseNode) trackedObject = mouseNode->sceneObject();
}

void WirePlacementAction::Interact() {
  if (mouseNode) trackedObject = mouseNode->sceneObject();
  PlacementAction::Interact();
}

void WirePlacementAction::InitPlacementAction(const std::string& eventName) {
  engine::Transform* mouse = mouseNode.get();
  if (mouse == nullptr) {
    engine::Log::Warning("wire placement " + name() + " has no mouse node", this);
    return;
  }
  // Set before the base call, so the base initialisation already sees the mouse node's object as
  // the tracked one.
  trackedObject = mouse->sceneObject();
  PlacementAction::InitPlacementAction(eventName);
  wire_ = GetComponent<WireMesh>();
  auto* body = SceneObjectExtension::GetAddComponent<engine::Rigidbody>(mouse->sceneObject());
  body->useGravity = false;
  // Kinematic and without gravity, the body is moved by its transform and not by physics forces.
  body->isKinematic = true;
  if (mouse->sceneObject()->GetComponent<engine::Collider>() == nullptr)
    mouse->sceneObject()->AddComponent<engine::BoxCollider>();
  // A repeated initialisation reuses the node and only overwrites its pose. As a child of the
  // wire, the start pose moves along with the wire.
  if (!startNode_) startNode_ = engine::SceneObject::Create("New Game Object");
  engine::Transform* start = startNode_->transform();
  if (wire_) start->SetParent(wire_->transform(), true);
  start->position(mouse->position());
  start->rotation(mouse->rotation());
  start->localScale(mouse->localScale());
}

// Yields a position, a rotation and a scale tween, or an empty list when either node is null. The
// end values are read now, in local space, so a later move of endNode is not followed.
WirePlacementAction::Tweens WirePlacementAction::BuildNodeTween(
    engine::Transform* movingNode, engine::Transform* endNode, const std::string& tweenName) const {
  Tweens tweens;
  if (movingNode == nullptr || endNode == nullptr) return tweens;
  const auto make = [&](TweenerItem::TweenType type, engine::Vector3 from, engine::Vector3 to) {
    auto item = std::make_shared<TweenerItem>();
    item->Type = type;
    item->target = movingNode;
    item->name = tweenName;
    item->transitionTime = snapTweenTime;
    item->isForward = true;
    item->start = from;
    item->end = to;
    tweens.push_back(std::move(item));
  };
  make(TweenerItem::TweenType::Position, movingNode->localPosition(), endNode->localPosition());
  const engine::Vector3 endAngles = endNode->localEulerAngles();
  make(TweenerItem::TweenType::Rotation, clampRotTween(movingNode->localEulerAngles(), endAngles),
       endAngles);
  make(TweenerItem::TweenType::Scale, movingNode->localScale(), endNode->localScale());
  return tweens;
}

// Matches by pointer, not by name, so other tweens called the same stay in the list.
void WirePlacementAction::RemoveFromTweenList(const Tweens& tweens) {
  std::erase_if(tweenList, [&](const auto& item) {
    return std::find(tweens.begin(), tweens.end(), item) != tweens.end();
  });
}

void WirePlacementAction::SnapToStart() {
  // Runs before the null check, so an unfinished earlier snap is dropped even when no new one can
  // be built.
  RemoveFromTweenList(snapTweens_);
  if (!mouseNode || !startNode_) return;
  snapTweens_ = BuildNodeTween(mouseNode.get(), startNode_->transform(), "Snap");
  tweenList.insert(tweenList.end(), snapTweens_.begin(), snapTweens_.end());
  DoTweens("Snap", engine::Delegate<>(this, [this] { RemoveFromTweenList(snapTweens_); }));
}

void WirePlacementAction::OnPlaceActions() {
  WireMesh* wire = wire_.get();
  const bool guidesMissing = guideNodes.empty() || std::any_of(guideNodes.begin(), guideNodes.end(),
                                                               [](const auto& g) { return !g; });
  // Two points are the minimum because the resizing below works at end() - 2.
  if (wire == nullptr || wire->controlPoints.size() < 2 || guidesMissing || !mouseNode) {
    engine::Log::Warning(
        "wire placement " + name() +
            " cannot seat its wire: it needs a wire of two or more control points, "
            "a mouse node and every guide node",
        this);
    return;
  }
  auto& points = wire->controlPoints;
  const auto d = static_cast<long>(guideNodes.size()) - static_cast<long>(points.size());
  for (long i = 0; i < d; ++i) {
    engine::SceneObject* filler = engine::SceneObject::Create("FillerNode");
    filler->transform()->SetParent(wire->transform(), true);
    filler->transform()->position(mouseNode->position());
    filler->transform()->rotation(mouseNode->rotation());
    filler->transform()->localScale(mouseNode->localScale());
    // Fillers go in before the last two points, which stay the tail: A B C with five guides
    // becomes A F1 F2 B C.
    points.insert(points.end() - 2, filler->transform());
  }
  // Surplus points leave from just before the last, so the end point survives: A B C D E with
  // three guides loses D, then C, leaving A B E.
  for (long i = 0; i < -d && points.size() >= 2; ++i)
    points.erase(points.end() - 2);
  // Each finish replaces the glide of the previous one.
  RemoveFromTweenList(finishTweens_);
  finishTweens_.clear();
  // Both lists now have equal length, so point i pairs with guide i.
  for (size_t i = 0; i < points.size(); ++i) {
    Tweens node = BuildNodeTween(points[i].get(), guideNodes[i].get(), "On Finish");
    finishTweens_.insert(finishTweens_.end(), node.begin(), node.end());
  }
  tweenList.insert(tweenList.end(), finishTweens_.begin(), finishTweens_.end());
}

void WirePlacementAction::RemapRefs(const engine::RefRemap& remap) {
  PlacementAction::RemapRefs(remap);
  remap(anchoredNodes);
  remap(mouseNode);
  remap(guideNodes);
}

}  // namespace Quorvanta::Instruments
