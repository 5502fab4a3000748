/*
 * Keeps the registered interactables and the input devices for each engine world, and runs the
 * devices once a frame. Awake fills the device list, from the hand controllers in VR and otherwise
 * with one pointer device, and UpdateDevices then walks it. Interactables are filed under their
 * snap filter as raw pointers. A parallel map of handles shows which of them have been destroyed,
 * and FilteredList and ToggleFilteredPoints prune by it before using a list.
 */
#include "interaction/InteractionManager.h"

#include <algorithm>
#include <unordered_map>

#include "core/SystemModule.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "interaction/IInteractable.h"
#include "interaction/MouseDevice.h"
#include "interaction/MouseWrapper.h"
#include "interaction/OutlineManager.h"
#include "interaction/TouchDevice.h"
#include "interaction/VRControllerDevice.h"
#include "interaction/VrHand.h"

namespace Quorvanta::InteractionSystem {

QV_REGISTER_TYPES(InteractionManager) {
  engine::RegisterClass<InteractionManager>("Quorvanta.InteractionSystem.InteractionManager",
                                            kSystemModule, registry);
}

namespace {
struct State {
  InteractionManager::Registry interactables;
  // A handle per registered interactable: it reads null once the object is destroyed,
  // so entries of destroyed objects are dropped before a list is read.
  std::unordered_map<const IInteractable*, engine::Ref<IInteractable>> handles;
  std::vector<std::shared_ptr<InteractionDevice>> inputs;
  bool isTouch = false;
  bool madeInputs = false;
  bool pointerIsTouch = true;
  // An index into inputs, so removing or reordering devices changes which one it names. At 0 the
  // first device is the tool until AddInput names another.
  int32_t toolDevice = 0;
  InteractionManager::Platform platform = InteractionManager::Platform::Android;
  InteractionManager::ControllerModel controllerModel = InteractionManager::ControllerModel::None;
  bool xrStarted = false;
};
engine::PerWorld<State> state;

// Null, or registered and destroyed since.
bool Gone(const IInteractable* entry) {
  if (entry == nullptr) return true;
  // The lookup goes by address and does not touch the object, so an entry whose object is
  // destroyed can still be tested. An entry without a handle counts as present.
  const auto handle = state->handles.find(entry);
  return handle != state->handles.end() && !handle->second;
}

void DropGone(std::vector<IInteractable*>& list) {
  std::erase_if(list, Gone);
}
}  // namespace

InteractionManager::Registry& InteractionManager::interactables() {
  return state->interactables;
}

std::vector<std::shared_ptr<InteractionDevice>>& InteractionManager::inputs() {
  return state->inputs;
}

bool& InteractionManager::isTouch() {
  return state->isTouch;
}

void InteractionManager::ClearInteractions() {
  // The lists and their handles go together, and before any Setup runs, so a device that reads the
  // registry while setting up finds it empty. Pointers got earlier from FilteredList end here.
  state->interactables.clear();
  state->handles.clear();
  // A snapshot: a device's set-up may add or remove devices.
  const std::vector<std::shared_ptr<InteractionDevice>> devices = state->inputs;
  for (const auto& device : devices) {
    if (device == nullptr) continue;
    device->Setup();
    if (device->isVRController()) device->ResetHand();
  }
  OutlineManager::ResetOutlines();
}

bool& InteractionManager::madeInputs() {
  return state->madeInputs;
}

bool& InteractionManager::pointerIsTouch() {
  return state->pointerIsTouch;
}

void InteractionManager::Awake() {
  AutoGenerateSingleton<InteractionManager>::Awake();
  // A second manager has destroyed itself.
  if (!alive() || sceneObject() == nullptr) return;
  if (GetComponent<MouseWrapper>() == nullptr) sceneObject()->AddComponent<MouseWrapper>();
  controllerModel() = ControllerModel::None;
  platform() = Platform::Android;
  // The flag follows the pointer device made.
  isTouch() = pointerIsTouch();
  // The highlighter lives across scene loads; one is enough.
  if (OutlineManager::instance() == nullptr) {
    if (engine::SceneObject* source = engine::Resources::LoadTemplate(OutlineManager::kTemplate)) {
      engine::Object::DontDestroyOnLoad(engine::Instantiate(source));
    }
  }
  // Comes before the madeInputs check, so in VR each manager that gets this far starts the
  // routine, even when the devices already exist.
  if (engine::Application::isVR()) StartXR();
  // The devices belong to the world's state and not to this component, so a later manager must not
  // add a second set.
  if (madeInputs()) return;
  if (engine::Application::isVR()) {
    // One device per hand controller of the rig, the left one first; the right hand is
    // the tool device. Without a rig yet, a later manager tries again.
    std::vector<VrHand*> hands = engine::FindObjectsOfType<VrHand>(true);
    if (hands.empty()) return;
    // False orders before true, and the stable sort keeps the found order within a side. Hands
    // found as right, left become left at index 0 and right at index 1, which makes toolDevice 1.
    // With only a left hand toolDevice keeps its value.
    std::stable_sort(hands.begin(), hands.end(), [](const VrHand* a, const VrHand* b) {
      return !a->RightHand() && b->RightHand();
    });
    for (VrHand* hand : hands) {
      AddInput(
          std::make_shared<VRControllerDevice>(hand->InteractionPoint(), hand, hand->RightHand()),
          hand->RightHand());
    }
  } else {
    engine::Camera* camera = engine::Camera::main();
    if (isTouch()) {
      AddInput(std::make_shared<TouchDevice>(camera), false);
    } else {
      AddInput(std::make_shared<MouseDevice>(camera), false);
    }
  }
  madeInputs() = true;
}

InteractionManager::Platform& InteractionManager::platform() {
  return state->platform;
}

InteractionManager::ControllerModel& InteractionManager::controllerModel() {
  return state->controllerModel;
}

void InteractionManager::StartXR() {
  StartRoutine(StartXRRoutine(), "StartXR");
}

engine::Routine InteractionManager::StartXRRoutine() {
  co_await engine::Wait::NextFrame();
  state->xrStarted = true;
}

void InteractionManager::StopXR() {
  state->xrStarted = false;
}

bool InteractionManager::xrStarted() {
  return state->xrStarted;
}

int32_t& InteractionManager::toolDevice() {
  return state->toolDevice;
}

void InteractionManager::RegisterInteraction(IInteractable* interaction) {
  if (interaction == nullptr || interaction->DeviceSnapPoints() == nullptr) return;
  // The first registration under a filter creates its list, which stays when it becomes empty.
  std::vector<IInteractable*>& list = state->interactables[interaction->DeviceSnapFilter()];
  // Pruning must come before the handle is renewed. A new object can get the address of a
  // destroyed one; with the handle renewed first, the stale entry would pass for the new object
  // and keep its old place in the list.
  DropGone(list);
  state->handles[interaction] = engine::Ref<IInteractable>(interaction);
  if (std::find(list.begin(), list.end(), interaction) == list.end()) list.push_back(interaction);
}

void InteractionManager::UnregisterInteraction(IInteractable* interaction) {
  if (interaction == nullptr) return;
  auto found = state->interactables.find(interaction->DeviceSnapFilter());
  if (found == state->interactables.end()) return;
  // The handle stays behind until Forget or ClearInteractions removes it.
  std::erase(found.value(), interaction);
}

std::vector<IInteractable*>* InteractionManager::FilteredList(const std::string& filter) {
  auto found = state->interactables.find(filter);
  if (found == state->interactables.end()) return nullptr;
  DropGone(found.value());
  // This is the registry's own list and not a copy, so later registrations change it under the
  // caller.
  return &found.value();
}

InteractionDevice* InteractionManager::GetToolDevice() {
  const int32_t index = state->toolDevice;
  // Also covers the start, when the index is 0 and the list is empty: 0 >= 0 gives null.
  if (index < 0 || index >= static_cast<int32_t>(state->inputs.size())) return nullptr;
  return state->inputs[static_cast<size_t>(index)].get();
}

void InteractionManager::ToggleFilteredPoints(const std::string& filter, bool on) {
  if (filter.empty()) return;
  auto found = state->interactables.find(filter);
  if (found == state->interactables.end()) return;
  DropGone(found.value());
  // Highlighting may register, unregister or destroy: walk a copy, skipping what went.
  const std::vector<IInteractable*> list = found.value();
  for (IInteractable* interactable : list) {
    // Tested at each step, because an earlier Highlight may have destroyed a later entry. One that
    // was merely unregistered meanwhile still gets the call.
    if (!Gone(interactable)) interactable->Highlight(nullptr, on);
  }
}

void InteractionManager::AddInput(std::shared_ptr<InteractionDevice> device, bool isToolDevice) {
  if (device == nullptr) return;
  state->inputs.push_back(std::move(device));
  // Read after the push, so a third device gets index 2. When several devices are added as the
  // tool, the last one wins.
  if (isToolDevice) state->toolDevice = static_cast<int32_t>(state->inputs.size()) - 1;
}

void InteractionManager::UpdateDevices() {
  // Runs ahead of the devices so that they see this frame's pointer, and ahead of the focus check,
  // so the pointer state is kept up without the focus too.
  if (!engine::Application::isVR()) MouseWrapper::UpdateMouse();
  // A desktop window without the focus runs no device; a touch screen keeps running.
  if (!engine::Application::isFocused() && !state->isTouch) return;
  // The copy lets a device change the list while it runs: one added now first updates next frame,
  // and one removed now stays alive until the walk ends.
  const std::vector<std::shared_ptr<InteractionDevice>> devices = state->inputs;
  for (const auto& device : devices) {
    if (device != nullptr) device->Update();
  }
}

void InteractionManager::Forget(const IInteractable* gone) {
  if (gone == nullptr) return;
  // Every list is searched, since a destroyed object cannot be asked for its filter. The handle
  // must not go while an entry remains, because Gone takes an entry without a handle for a present
  // one.
  for (auto it = state->interactables.begin(); it != state->interactables.end(); ++it)
    std::erase(it.value(), gone);
  state->handles.erase(gone);
  for (const auto& device : state->inputs) {
    if (device != nullptr) device->Forget(gone);
  }
  OutlineManager::Forget(gone);
}

}  // namespace Quorvanta::InteractionSystem
