/*
 * Turns the state of one toggle into the look of a tab and the choice of a page. Initialize has to
 * run first, since it binds the page number, the owning view and the toggle. After that a toggle
 * change reaches OnToggle, which passes the page to the view's SelectPage when the tab goes on.
 * The label and its measured width feed the view's tab layout.
 */
#include "resource_ui/elements/containers/MultiPageElementTabButton.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/containers/MultiPageElementData.h"
#include "resource_ui/elements/containers/MultiPageElementView.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(MultiPageElementTabButton) {
  engine::RegisterClass<MultiPageElementTabButton>(
      "Quorvanta.UI.ResourceUI.MultiPageElementTabButton", kSystemModule, registry);
}

void MultiPageElementTabButton::Initialize(int pageNumber, MultiPageElementView* parent,
                                           engine::ToggleGroup* group) {
  page = pageNumber;
  parent_ = parent;
  toggle_ = GetComponent<engine::Toggle>();
  if (engine::Transform* node = transform()->Find(kShadowRoute))
    shadow = node->sceneObject()->GetComponent<engine::Image>();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = sceneObject()->AddComponent<engine::CanvasGroup>();
  if (toggle_) {
    // The group is joined before the listener is added, so a change made by joining does not reach
    // OnToggle.
    toggle_->group(group);
    engine::Ref<MultiPageElementTabButton> self(this);
    toggle_->onValueChanged.AddListener(this, engine::Delegate<bool>([self](bool on) {
                                          if (self) self->OnToggle(on);
                                        }));
  }
  auto* record = parent ? dynamic_cast<MultiPageElementData*>(parent->data.get()) : nullptr;
  SetPageLabel(record ? record->pagePrefix() : std::string());
  sceneObject()->SetActive(true);
}

// A tab going off only dims and hides its shadow. Moving from page 1 to page 2 therefore selects a
// page once, from the tab that went on.
void MultiPageElementTabButton::OnToggle(bool on) {
  if (canvasGroup) canvasGroup->alpha(on ? 1.0f : 0.5f);
  if (shadow) shadow->sceneObject()->SetActive(on);
  if (on && parent_) parent_->SelectPage(page);
}

// Finds the text on first use, so preferredWidth returns 0 until this has run. Prefix "Room" on
// page 2 gives "Room 2".
void MultiPageElementTabButton::SetPageLabel(const std::string& prefix) {
  if (!text) {
    if (engine::Transform* node = transform()->Find("Text"))
      text = node->sceneObject()->GetComponent<engine::Text>();
  }
  if (!text) return;
  const std::string number = std::to_string(page);
  text->text(prefix.empty() ? number : prefix + " " + number);
}

float MultiPageElementTabButton::preferredWidth() const {
  if (!text) return 0.0f;
  // A text 50 wide gives 58 and is raised to 70; one 90 wide gives 98.
  return std::max(text->preferredWidth() + 8.0f, kMinWidth);
}

// A reference field added to the class belongs here too; page is a plain number and needs no
// remapping.
void MultiPageElementTabButton::RemapRefs(const engine::RefRemap& remap) {
  UIBehaviour::RemapRefs(remap);
  remap(text);
  remap(shadow);
  remap(canvasGroup);
  remap(toggle_);
  remap(parent_);
}

}  // namespace Quorvanta::UI::ResourceUI
