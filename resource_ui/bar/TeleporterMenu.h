#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "resource_ui/bar/TeleporterMenuOption.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
}  // namespace engine

namespace Quorvanta::VR {
class VrInspectorLocation;
}

namespace Quorvanta::UI::ResourceUI {

class ResourceBarView;

// The "Go To" control of the resource bar: a switch whose caption names the current
// location, a pop-up list of the inspection targets (children listed under their
// top-level parent, shown only while the learner is there) and a walk button that leaves
// the current target. A scene singleton inside the bar.
class TeleporterMenu : public SingletonComponent<TeleporterMenu> {
 public:
  QV_CLONEABLE(TeleporterMenu)

  static constexpr const char* kObjectName = "Teleporter";
  static constexpr const char* walkRoute = "Walk";
  static constexpr const char* walkTextRoute = "Walk/Text";
  static constexpr const char* toggleRoute = "TeleportMenu";
  static constexpr const char* captionRoute = "TeleportMenu/Text";
  static constexpr const char* windowRoute = "TeleportMenu/TeleportMenuWindow";
  static constexpr const char* scrollRoute = "TeleportMenu/TeleportMenuWindow/ScrollView";
  static constexpr const char* headerRoute = "TeleportMenu/TeleportMenuWindow/Header";
  static constexpr const char* closeRoute = "TeleportMenu/TeleportMenuWindow/Header/Close";
  static constexpr const char* templateName = "TeleportOptionTemplate";
  static constexpr const char* kGoTo = "Go To";

  engine::Ref<ResourceBarView> resourceBar;
  std::vector<engine::Ref<TeleporterMenuOption>> teleporterMenuOptions;
  std::vector<int32_t> activeTweens;
  bool isDirty = false;
  engine::Vector2 popupContentSize{0.0f, 0.0f};
  engine::Vector2 optionPadding{5.0f, 5.0f};
  float minWidth = 0.0f;
  // The caption's text, also without a caption part.
  std::string locationText;

  engine::Ref<engine::Button> walkButton;
  engine::Ref<engine::Text> walkText;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::RectTransform> window;
  engine::Ref<engine::CanvasGroup> windowGroup;
  engine::Ref<engine::ScrollRect> scrollView;
  engine::Ref<engine::RectTransform> header;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<TeleporterMenuOption> optionTemplate;

  // Adds the menu with its parts under `parent`.
  static engine::SceneObject* Build(engine::Transform* parent);

  // Goes to the target of that location (or object) name: through the scene's menu, which
  // then refreshes its options and caption, or straight through the inspection camera when
  // there is no menu. In VR without an inspection camera the rig teleports to the first
  // target of that name's standing place. An empty name only refreshes. False when no
  // target has the name.
  static bool TeleportTo(const std::string& targetName);
  void Toggle(bool isOn);
  void Hide() { Toggle(false); }
  bool isOpen() const;
  // Outside VR, with an inspection camera: leaves the current target.
  void Walk();
  // Back to no target: caption "Go To", only top-level options, no walk button.
  void Reset();
  void ScrollToCurrentTarget();
  void SetDirty() { isDirty = true; }
  void CalculateLayoutInputHorizontal();
  void SetLayoutHorizontal();
  void SetLayoutVertical();
  // Tiles per line: 2 in VR, else 1.
  int rowMax() const;
  // None without a camera target, else the target's parent, else the target itself.
  ViewHandling::InspectionTarget* currentParentTarget() const;
  // A new option for the target (once per target).
  void AddOption(ViewHandling::InspectionTarget* target);
  // Orders the options: top-level ones by name, each followed by its children by name.
  void SortOptions();
  // The options that are shown, in list order.
  std::vector<TeleporterMenuOption*> shownOptions() const;
  // Whether the bar reserves room for the menu: started, with options, and active.
  bool isShown() const;
  float walkButtonWidth() const;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool Go(const std::string& targetName);
  void Refresh(ViewHandling::InspectionTarget* current, ViewHandling::InspectionTarget* parent);
  void RefreshFromCamera();
  // The VR variant of the refresh: colours and visibility follow the standing places.
  void RefreshVr(const VR::VrInspectorLocation* current);
  void SortVrOptions();
  // Asks the rig to teleport to the first listed target of that name; the target or none.
  static ViewHandling::InspectionTarget* TeleportRig(const std::string& targetName);
  void SetCaption(const std::string& text);
  void MarkBarDirty();
  void SetOptionsInteractable(bool interactable);

  bool started_ = false;
  engine::Delegate<> onExited_;
  engine::Delegate<> onStarted_;
};

// Marks the VR variant of the teleport menu.
class VrTeleporterMenu : public engine::Behaviour {
 public:
  QV_CLONEABLE(VrTeleporterMenu)
};

}  // namespace Quorvanta::UI::ResourceUI

namespace Quorvanta::ViewHandling {
using UI::ResourceUI::TeleporterMenu;
}
