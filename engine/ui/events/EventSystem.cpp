/*
 * Holds the event system's registration, selection and ray casting, which input processing builds
 * on. Enabling adds the system to a list in the shared UI state, and only the first running system
 * there processes input in Update. The selection changes through one guarded method that sends
 * deselect, then select. A cast collects the hits of the running ray casters, reads an ordering
 * key for each caster that hit something, and returns the hits sorted with the topmost first.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIState.h"
#include "engine/ui/events/BaseRaycaster.h"
#include "engine/ui/events/DrawingOrderScope.h"
#include "engine/ui/events/ExecuteEvents.h"

namespace engine {

namespace {

// What the order between hits of different ray casters depends on, read once per cast.
struct ModuleKey {
  const BaseRaycaster* module = nullptr;
  bool hasCamera = false;
  float cameraDepth = 0.0f;
  int32_t sortOrderPriority = 0;
  int32_t renderOrderPriority = 0;
  const Object* sortingGroup = nullptr;
};

ModuleKey KeyOf(const BaseRaycaster* m) {
  ModuleKey k;
  k.module = m;
  if (!m) return k;
  const Camera* camera = m->eventCamera();
  k.hasCamera = camera != nullptr;
  // Without a camera the 0 is only a filler, since OnTop compares depths when both sides have a
  // camera.
  k.cameraDepth = camera ? camera->depth : 0.0f;
  k.sortOrderPriority = m->sortOrderPriority();
  k.renderOrderPriority = m->renderOrderPriority();
  k.sortingGroup = m->sortingGroup();
  return k;
}

// On top first: between ray casters their cameras' depth and priorities, then the
// sorting order, then draw depth within one sorting group, then distance.
bool OnTop(const RaycastResult& a, const ModuleKey& ka, const RaycastResult& b,
           const ModuleKey& kb) {
  // These keys rank whole ray casters, so hits of the same one skip them.
  if (ka.module != kb.module && ka.module && kb.module) {
    if (ka.hasCamera && kb.hasCamera && ka.cameraDepth != kb.cameraDepth) {
      return ka.cameraDepth > kb.cameraDepth;
    }
    if (ka.sortOrderPriority != kb.sortOrderPriority) {
      return ka.sortOrderPriority > kb.sortOrderPriority;
    }
    if (ka.renderOrderPriority != kb.renderOrderPriority) {
      return ka.renderOrderPriority > kb.renderOrderPriority;
    }
  }
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Draw depths are comparable only within one sorting group. Across groups, with equal sorting
  // orders, a hit of depth 9 at distance 5 loses to one of depth 1 at distance 2.
  const bool sameGroup = ka.module && kb.module && ka.sortingGroup == kb.sortingGroup;
  if (sameGroup && a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

}  // namespace

EventSystem* EventSystem::current() {
  for (EventSystem* e : detail::LiveEntries(detail::UIState::Current().eventSystems)) {
    if (e->isActiveAndEnabled()) return e;
  }
  return nullptr;
}

void EventSystem::OnEnable() {
  detail::AddOnce(detail::UIState::Current().eventSystems, this);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // Fresh data drops what an earlier enabled period left; index 0, 1, 2 becomes id -1, -2, -3
    // and button Left, Right, Middle.
    buttons_[i].data = PointerEventData(this);
    buttons_[i].data.pointerId = -1 - static_cast<int32_t>(i);
    buttons_[i].data.button = static_cast<PointerEventData::InputButton>(i);
  }
  // Makes the next round report a zero delta instead of a jump from an old position.
  mouseSeen_ = false;
}

void EventSystem::OnDisable() {
  ClearSelection();
  detail::RemoveFrom(detail::UIState::Current().eventSystems, this);
}

void EventSystem::Start() {
  if (firstSelectedGameObject && !selected_) SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::Update() {
  if (current() == this) Process();
}

void EventSystem::SetSelectedGameObject(SceneObject* selected) {
  BaseEventData data(this);
  SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(SceneObject* selected, BaseEventData& eventData) {
  // Deselect and select handlers run inside this call, so a nested change from one of them would
  // start a second exchange before the first is done.
  if (selecting_) {
    Log::ErrorFormat(this, "Attempting to select {0} while already selecting an object", selected);
    return;
  }
  if (selected == selected_.get()) return;
  selecting_ = true;
  SceneObject* previous = selected_.get();
  if (previous) ExecuteEvents::Execute(previous, eventData, ExecuteEvents::deselectHandler);
  // Changed between the two events: deselect handlers still read the old selection, select
  // handlers the new one.
  selected_ = selected;
  if (selected) ExecuteEvents::Execute(selected, eventData, ExecuteEvents::selectHandler);
  selecting_ = false;
}

void EventSystem::ClearSelection() {
  for (Button& b : buttons_) {
    for (const Ref<SceneObject>& h : b.data.hovered) {
      if (SceneObject* o = h.get())
        ExecuteEvents::Execute(o, b.data, ExecuteEvents::pointerExitHandler);
    }
    b.data.hovered.clear();
    b.data.pointerEnter = nullptr;
  }
  // Skipped inside a selection change, where the call would be refused and logged.
  if (selected_ && !selecting_) SetSelectedGameObject(nullptr);
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) const {
  results.clear();
  const detail::DrawingOrderScope drawingOrder;
  std::vector<ModuleKey> keys;
  std::vector<size_t> keyOf;  // per result, its module's key
  for (BaseRaycaster* r : BaseRaycaster::All()) {
    if (!r->isActiveAndEnabled()) continue;
    const size_t before = results.size();
    r->Raycast(eventData, results);
    if (results.size() == before) continue;
    keys.push_back(KeyOf(r));
    // resize fills just the new entries: if the first caster adds two hits, the second none and
    // the third one, keyOf is {0, 0, 1}.
    keyOf.resize(results.size(), keys.size() - 1);
  }
  std::vector<size_t> order(results.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // Sorting indices keeps each hit matched to its key; hits that tie on everything stay in cast
  // order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return OnTop(results[a], keys[keyOf[a]], results[b], keys[keyOf[b]]);
  });
  std::vector<RaycastResult> sorted;
  sorted.reserve(results.size());
  for (size_t i : order)
    sorted.push_back(std::move(results[i]));
  results = std::move(sorted);
}

bool EventSystem::IsPointerOverGameObject() const {
  return IsPointerOverGameObject(-1);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
  const PointerEventData* data = GetPointerData(pointerId);
  return data && data->pointerEnter;
}

const PointerEventData* EventSystem::GetPointerData(int32_t pointerId) const {
  // Ids count down from -1, so -3 gives index 2, while id 0 gives -1 and so null.
  const int32_t index = -1 - pointerId;
  if (index < 0 || index >= static_cast<int32_t>(buttons_.size())) return nullptr;
  return &buttons_[static_cast<size_t>(index)].data;
}

}  // namespace engine
