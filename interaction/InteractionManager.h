#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "interaction/InteractionDevice.h"

namespace Quorvanta::InteractionSystem {

class IInteractable;

// The place where input devices live and interactables announce themselves, grouped by
// their snap filter. The registry and the device list are static: they work before any
// manager exists, and each engine world starts them afresh.
class InteractionManager : public AutoGenerateSingleton<InteractionManager> {
 public:
  QV_CLONEABLE(InteractionManager)

  // The platform the manager was built for, and the VR controller family.
  enum class Platform : int32_t { WinApp = 0, WebGL = 1, Android = 2, iOS = 3, Quest = 4 };
  enum class ControllerModel : int32_t { None = 0, OpenXROculus = 1, OpenXRVive = 2, Oculus = 3 };

 protected:
  // The creation step: the pointer state on the manager's object, then, once per run, the
  // pointer device on the main camera (touch or mouse, as pointerIsTouch says).
  void Awake() override;
  void Update() override { UpdateDevices(); }
  void OnApplicationQuit() override { StopXR(); }

 public:
  using Registry = tsl::ordered_map<std::string, std::vector<IInteractable*>>;

  // Snap filter to the interactables registered under it, in registration order. An
  // interactable destroyed while registered is dropped before its list is next read.
  static Registry& interactables();
  // The devices, run in list order.
  static std::vector<std::shared_ptr<InteractionDevice>>& inputs();
  // The pointer is a touch screen; the loader sets it from its tablet mode after a load.
  static bool& isTouch();

  // Forgets every registered interactable and sets every device up again (tracked
  // controllers also get their hands reset). Called before a scene is loaded and when a
  // scenario is left.
  static void ClearInteractions();

  // The devices have been made (once per run).
  static bool& madeInputs();
  // Which pointer device the manager makes: a touch device (the default) or a mouse.
  static bool& pointerIsTouch();

  // Index in inputs() of the device that tools, probes and measurement actions talk to.
  static int32_t& toolDevice();
  // Adds `interaction` to the list of its current snap filter (once); an interactable
  // without a snap-point array is never registered.
  static void RegisterInteraction(IInteractable* interaction);
  // Removes it from the list of its current snap filter (other lists are not searched;
  // lists are never removed).
  static void UnregisterInteraction(IInteractable* interaction);
  // The list registered under `filter`, or null when the filter never had one.
  static std::vector<IInteractable*>* FilteredList(const std::string& filter);
  // inputs()[toolDevice()], or null when there is no such device.
  static InteractionDevice* GetToolDevice();
  // Highlight(no device, on) on every interactable registered under `filter`; nothing for
  // "" or a filter without a list.
  static void ToggleFilteredPoints(const std::string& filter, bool on);
  // Appends a device; with isToolDevice it becomes the tool device.
  static void AddInput(std::shared_ptr<InteractionDevice> device, bool isToolDevice);
  // One frame: the platform pointer into MouseWrapper (outside VR), then every device
  // unless the window lost the focus (a touch screen runs on).
  static void UpdateDevices();
  // Set at creation: the platform (Android) and no controller family.
  static Platform& platform();
  static ControllerModel& controllerModel();
  // The XR start routine: it waits one frame and starts nothing (the headset's runtime
  // starts with the program). Started at creation in VR.
  void StartXR();
  engine::Routine StartXRRoutine();
  // When the program quits: the XR runtime stops. This engine loads no XR runtime of its
  // own, so only the flag drops.
  static void StopXR();
  // The XR start routine has run and StopXR has not been called since.
  static bool xrStarted();

  // Drops a destroyed interactable from every list and from the devices.
  static void Forget(const IInteractable* gone);
};

}  // namespace Quorvanta::InteractionSystem
