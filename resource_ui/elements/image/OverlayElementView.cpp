/*
 * Places an overlay on a grid and lets an admin move and resize it with the pointer or the arrow
 * keys. Draw finds the nearest ancestor view that owns a container, registers there, moves under a
 * layer and turns the record's grid squares into anchors. The container holds which overlay is
 * being edited, so isDragging() asks it, and changes go through its draggingElement(), which calls
 * Edit on the overlays concerned. Placement lives in the record: the setters write there and then
 * call SetOverlayPosition. While keyboardControlled is set, SnapTo and Scale change nothing.
 */
#include "resource_ui/elements/image/OverlayElementView.h"

#include <algorithm>
#include <cmath>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "platform/AdminController.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/PlacementEdit.h"
#include "resource_ui/elements/image/OverlayContainer.h"
#include "resource_ui/elements/image/OverlayEditHandleClick.h"
#include "resource_ui/elements/image/OverlayElementData.h"
#include "resource_ui/elements/image/OverlayElementScale.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(OverlayElementView) {
  engine::RegisterClass<OverlayElementView>("Quorvanta.UI.ResourceUI.OverlayElementView",
                                            kSystemModule, registry);
}

namespace {
using engine::Input;
using engine::KeyCode;
using engine::Vector2;
}  // namespace

OverlayElementData* OverlayElementView::overlayData() const {
  return dynamic_cast<OverlayElementData*>(data.get());
}

OverlayContainer* OverlayElementView::overlayContainer() const {
  // container_ is a plain pointer obtained from the owner view, so it is handed out only while the
  // reference to that owner holds.
  return containerOwner_ ? container_ : nullptr;
}

bool OverlayElementView::isDragging() const {
  OverlayContainer* container = overlayContainer();
  return container != nullptr &&
         container->draggingElement() == static_cast<const IOverlayElement*>(this);
}

void OverlayElementView::FindContainer() {
  // Cleared first, so that a walk without a match does not leave the container of an earlier
  // parent behind.
  containerOwner_ = nullptr;
  container_ = nullptr;
  // Starts at the parent, so a container owned by this object itself is not considered. The first
  // owner found ends the walk.
  for (engine::Transform* up = transform()->parent(); up != nullptr; up = up->parent()) {
    for (UIView* view : up->sceneObject()->GetComponents<UIView>()) {
      if (auto* owner = dynamic_cast<IOverlayContainer*>(view)) {
        containerOwner_ = view;
        container_ = owner->overlayContainer();
        return;
      }
    }
  }
}

void OverlayElementView::OnEnable() {
  UIView::OnEnable();
  // Before Draw there is no container yet and this does nothing. Later it brings back an overlay
  // that OnDisable took out; registering twice has no effect.
  if (OverlayContainer* container = overlayContainer())
    container->RegisterChildOverlayElement(this);
}

// The container keeps a raw pointer to this view, so both disabling and destroying must come
// through here. A second call is harmless, as the overlay is then no longer in the list.
void OverlayElementView::Leave() {
  if (OverlayContainer* container = overlayContainer())
    container->DeregisterChildOverlayElement(this);
}

void OverlayElementView::OnDisable() {
  Leave();
  UIView::OnDisable();
}

void OverlayElementView::OnDestroy() {
  Leave();
  UIView::OnDestroy();
}

void OverlayElementView::Draw(std::shared_ptr<UIData> record) {
  // The record is moved away here, so the steps below reach it through overlayData() and not
  // through the parameter.
  UIView::Draw(std::move(record));
  contentParent = transform();
  // Must come before registering, SetLayer and SetOverlayPosition, which do nothing without a
  // container.
  FindContainer();
  if (OverlayContainer* container = overlayContainer())
    container->RegisterChildOverlayElement(this);
  SetLayer();
  SetOverlayPosition();
  engine::Selectable* selectable = GetComponent<engine::Selectable>();
  // Existing components are reused, here and on the scale handle, so drawing again does not stack
  // up new ones.
  if (selectable == nullptr) selectable = sceneObject()->AddComponent<engine::Selectable>();
  draggingSelectable = selectable;
  if (engine::Transform* handle = transform()->Find(kScaleRoute)) {
    scalingSelectable = handle->sceneObject()->GetComponent<engine::Selectable>();
    auto* scale = handle->sceneObject()->GetComponent<OverlayElementScale>();
    if (scale == nullptr) scale = handle->sceneObject()->AddComponent<OverlayElementScale>();
    scale->overlayElement = this;
    overlayElementScale = scale;
  }
  SetUpEditorDropdown();
  // Comes last because it sets the state of the selectables and the dropdown found above.
  OnAdminEditMode(AdminEditMode());
}

void OverlayElementView::SetUpEditorDropdown() {
  UIView::SetUpEditorDropdown();
  if (!editorDropdown) return;
  // Docked outside the overlay's left edge.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(editorDropdown->transform())) {
    rect->anchorMin(Vector2(0.0f, 0.0f));
    rect->anchorMax(Vector2(0.0f, 1.0f));
    // Both x anchors sit on the left edge and the pivot is the handle's right side, so the width
    // set below extends away from the overlay. The y anchors keep it as tall as the overlay.
    rect->pivot(Vector2(1.0f, 0.5f));
    rect->offsetMin(Vector2(0.0f, 0.0f));
    rect->offsetMax(Vector2(0.0f, 0.0f));
    rect->sizeDelta(Vector2(kEditHandleWidth, 0.0f));
  }
  engine::SceneObject* handle = editorDropdown->sceneObject();
  auto* click = handle->GetComponent<OverlayEditHandleClick>();
  if (click == nullptr) click = handle->AddComponent<OverlayEditHandleClick>();
  click->overlayElement = this;
}

void OverlayElementView::OnEditorDropdownClicked() {
  // isDragging() is true only with a container, so the pointer needs no test of its own. The
  // container calls Edit(false) back on this view.
  if (isDragging()) overlayContainer()->draggingElement(nullptr);
  keyboardControlled = false;
}

void OverlayElementView::OnAdminEditMode(bool adminEditMode) {
  UIView::OnAdminEditMode(adminEditMode);
  if (isDragging()) overlayContainer()->draggingElement(nullptr);
  // Called even when this overlay was not being edited, so that its handles and dropdown take
  // their idle look and state whenever the mode is set, on or off.
  Edit(false);
  if (draggingSelectable) draggingSelectable->interactable(adminEditMode);
}

OptionDataList OverlayElementView::EditorOptions() {
  OptionDataList list;
  list.options.push_back(UIViewEditOptions::EditorDropdownHeaderOptionData(*this));
  list.options.push_back(UIViewEditOptions::DuplicateEditorOptionData(*this));
  list.options.push_back(UIViewEditOptions::DeleteEditorOptionData(*this));
  return list;
}

bool OverlayElementView::interactable() const {
  return draggingSelectable ? draggingSelectable->interactable() : false;
}

void OverlayElementView::interactable(bool value) {
  // Switching off ends the editing first. Switching on only makes editing possible; it starts with
  // a pointer press.
  if (!value) {
    if (isDragging()) overlayContainer()->draggingElement(nullptr);
    keyboardControlled = false;
    Edit(false);
  }
  if (engine::CanvasGroup* group = canvasGroup()) {
    group->interactable(value);
    group->blocksRaycasts(value);
  }
  if (draggingSelectable) draggingSelectable->interactable(value);
}

Vector2 OverlayElementView::overlayPosition() const {
  OverlayElementData* record = overlayData();
  return record ? record->overlayPosition() : Vector2(0.0f, 0.0f);
}

Vector2 OverlayElementView::overlaySize() const {
  OverlayElementData* record = overlayData();
  return record ? record->overlaySize()
                : Vector2(OverlayElementData::kDefaultSide, OverlayElementData::kDefaultSide);
}

float OverlayElementView::overlayRotation() const {
  OverlayElementData* record = overlayData();
  return record ? record->overlayRotation() : 0.0f;
}

void OverlayElementView::overlayPosition(Vector2 value) {
  if (OverlayElementData* record = overlayData()) record->overlayPosition(value);
  SetOverlayPosition();
}

void OverlayElementView::overlaySize(Vector2 value) {
  // The record raises each side to at least 1 and SetOverlayPosition reads the size back, so the
  // stored size is the one drawn. Without a record the value is dropped and the default size is
  // used.
  if (OverlayElementData* record = overlayData()) record->overlaySize(value);
  SetOverlayPosition();
}

void OverlayElementView::overlayRotation(float value) {
  if (OverlayElementData* record = overlayData()) record->overlayRotation(value);
  SetOverlayPosition();
}

void OverlayElementView::SetOverlayPosition() {
  OverlayContainer* container = overlayContainer();
  if (container == nullptr) return;
  const Vector2 grid = container->size;
  const Vector2 at = overlayPosition();
  const Vector2 extent = overlaySize();
  PlacementEdit rect(rectTransform());
  // On a 30 x 30 grid, position (6, 3) with size 5 x 5 gives anchors (0.2, 0.1) to about (0.367,
  // 0.267). With sizeDelta and anchoredPosition at zero the rectangle fills exactly that span and
  // follows the parent's size. ShowGrid stores grid sides of at least 1, which these divisions
  // rely on.
  rect.anchorMin(Vector2(at.x / grid.x, at.y / grid.y));
  rect.anchorMax(Vector2((at.x + extent.x) / grid.x, (at.y + extent.y) / grid.y));
  rect.pivot(Vector2(0.0f, 0.0f));
  rect.sizeDelta(Vector2(0.0f, 0.0f));
  rect.anchoredPosition(Vector2(0.0f, 0.0f));
}

void OverlayElementView::Edit(bool editing) {
  const engine::Color shown =
      editing ? StyleManager::GetColor("Highlight 1") : StyleManager::GetColor("White");
  // The idle colour keeps its red, green and blue but is drawn at 0.3 alpha.
  const engine::Color color = editing ? shown : engine::Color(shown.r, shown.g, shown.b, 0.3f);
  for (engine::Selectable* selectable : {draggingSelectable.get(), scalingSelectable.get()}) {
    if (selectable == nullptr) continue;
    if (engine::Graphic* graphic = selectable->targetGraphic()) graphic->color(color);
  }
  if (scalingSelectable) scalingSelectable->interactable(editing);
  // Ends a resize that was cut short; a flag left up would make SnapTo go on ignoring positions.
  if (!editing && overlayElementScale) overlayElementScale->scaling = false;
  if (editorDropdown) editorDropdown->sceneObject()->SetActive(editing);
}

void OverlayElementView::SnapTo(Vector2 position) {
  // A position is taken only while this overlay is being edited and has not been moved or resized
  // in a way that set keyboardControlled.
  if (!isDragging() || keyboardControlled) return;
  if (overlayElementScale && overlayElementScale->scaling) return;
  overlayPosition(position);
}

void OverlayElementView::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  OverlayContainer* container = overlayContainer();
  if (container == nullptr) return;
  // A press on the overlay being edited ends its editing, so presses switch between the two
  // states.
  if (isDragging()) {
    container->draggingElement(nullptr);
    return;
  }
  if (AdminEditMode() && draggingSelectable && draggingSelectable->interactable()) {
    container->draggingElement(this);
    keyboardControlled = false;
  }
}

void OverlayElementView::OnDrag(engine::PointerEventData& eventData) {
  OverlayContainer* container = overlayContainer();
  if (!AdminEditMode() || container == nullptr || !container->grid) return;
  engine::RectTransform* gridRect = container->grid->rectTransform();
  if (gridRect == nullptr) return;
  // Corners 0 and 2 are opposite ones, bottom left and top right, and together give the grid's
  // extent on screen.
  const auto corners = gridRect->GetWorldCorners();
  const engine::Camera* camera = eventData.pressEventCamera();
  const Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
  const Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
  const float width = high.x - low.x;
  const float height = high.y - low.y;
  // A picture of no size on screen gives no position.
  if (!(std::fabs(width) > 0.0f) || !(std::fabs(height) > 0.0f)) return;
  const Vector2 grid = container->size;
  // With the grid from x = 100 to 700 on screen and 30 squares wide, a pointer at 250 gives 150 /
  // 600 * 30 = 7.5. The overlay's bottom-left corner goes there, without rounding to whole
  // squares.
  const Vector2 to(std::clamp((eventData.position.x - low.x) / width * grid.x, 0.0f, grid.x),
                   std::clamp((eventData.position.y - low.y) / height * grid.y, 0.0f, grid.y));
  // Tested after the clamp because NaN passes through std::clamp unchanged.
  if (!std::isfinite(to.x) || !std::isfinite(to.y)) return;
  const Vector2 at = overlayPosition();
  // An unchanged position is not stored and leaves keyboardControlled as it was.
  if (to.x == at.x && to.y == at.y) return;
  overlayPosition(to);
  // Stays set until a press starts editing again, Return is released during editing, the edit
  // handle is clicked or interactable(false) is called.
  keyboardControlled = true;
}

void OverlayElementView::Update() {
  UIView::Update();
  if (!AdminEditMode() || !isDragging()) return;
  OverlayContainer* container = overlayContainer();
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  int dx = 0;
  int dy = 0;
  // GetKeyDown reports a press once, so one press moves one square and holding the key does not
  // repeat. Left and right pressed in the same frame cancel out.
  if (Input::GetKeyDown(KeyCode::LeftArrow)) --dx;
  if (Input::GetKeyDown(KeyCode::RightArrow)) ++dx;
  if (Input::GetKeyDown(KeyCode::DownArrow)) --dy;
  if (Input::GetKeyDown(KeyCode::UpArrow)) ++dy;
  if (dx != 0 || dy != 0) {
    if (shift) {
      const Vector2 was = overlaySize();
      // With shift the arrows resize: 5 x 5 and the right arrow give 6 x 5. A side of 1 does not
      // shrink, and then nothing is stored.
      const Vector2 to(std::max(1.0f, was.x + static_cast<float>(dx)),
                       std::max(1.0f, was.y + static_cast<float>(dy)));
      if (to.x != was.x || to.y != was.y) {
        overlaySize(to);
        keyboardControlled = true;
      }
    } else {
      const Vector2 was = overlayPosition();
      const Vector2 grid = container->size;
      // The corner is held on the grid: from x = 29.5 of 30, the right arrow gives 30, and another
      // press changes nothing.
      const Vector2 to(std::clamp(was.x + static_cast<float>(dx), 0.0f, grid.x),
                       std::clamp(was.y + static_cast<float>(dy), 0.0f, grid.y));
      if (to.x != was.x || to.y != was.y) {
        overlayPosition(to);
        keyboardControlled = true;
      }
    }
  }
  // Editing ends when Return is released, not when it is pressed. isDragging() is asked again
  // because the setters above have run since the first test.
  if (Input::GetKeyUp(KeyCode::Return) && isDragging()) {
    container->draggingElement(nullptr);
    keyboardControlled = false;
  }
}

void OverlayElementView::SetColor(const engine::Color& /*color*/) {}

void OverlayElementView::SetLayer() {
  OverlayContainer* container = overlayContainer();
  if (container == nullptr) return;
  // The order -1 counts only when this call makes the layer; an existing layer keeps its own.
  engine::Transform* into = container->GetOverlayLayer(layer(), -1);
  if (into == nullptr) return;
  // False keeps the local placement instead of the world one, so the overlay takes its place
  // relative to the layer.
  transform()->SetParent(into, false);
  transform()->localScale(engine::Vector3::one);
}

void OverlayElementView::Scale(int dx, int dy) {
  if (keyboardControlled) return;
  const Vector2 was = overlaySize();
  // No lower limit is needed here: a side of 1 with a step of -1 gives 0, which the record stores
  // as 1.
  overlaySize(Vector2(was.x + static_cast<float>(dx), was.y + static_cast<float>(dy)));
}

std::shared_ptr<OptionData> OverlayElementView::SetColorEditorOptionData() {
  // The menu entry and the prompt may run after the view is gone, so both callbacks hold a
  // reference and test it, and the record, again.
  engine::Ref<OverlayElementView> self(this);
  return std::make_shared<OptionData>(
      "Set color", FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::PAINT_BRUSH), [self] {
        if (!self || !self->overlayData()) return;
        DialogManager::ShowPrompt(
            "Color name or hex code", engine::Delegate<std::string>([self](std::string text) {
              // The record is looked up when the prompt is answered, so the text goes to whichever
              // record the view has then.
              if (self && self->overlayData()) self->overlayData()->hexColor(text);
            }),
            self->overlayData()->hexColor(), "Set color", "Set Color",
            FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::PAINT_BRUSH), {}, "Cancel");
      });
}

void OverlayElementView::RemapRefs(const engine::RefRemap& remap) {
  // A reference field added to this class needs its own line below; the base call does not know of
  // it.
  UIView::RemapRefs(remap);
  remap(draggingSelectable);
  remap(scalingSelectable);
  remap(overlayElementScale);
  remap(containerOwner_);
}

}  // namespace Quorvanta::UI::ResourceUI
