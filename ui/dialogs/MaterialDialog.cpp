/*
 * Runs a dialog from the binding of its parts to its destruction, and works out its size and the
 * place of each part. Initialize looks the parts up by name and leaves the object inactive; the
 * setters fill them, Show activates and animates the object, and Hide animates it out and destroys
 * it. Show and SetButtons only mark the layout dirty, and LateUpdate turns however many marks a
 * frame collects into one layout pass. DialogManager supplies the area that limits the size and is
 * told when a dialog opens or closes.
 */
#include "ui/dialogs/MaterialDialog.h"

#include <algorithm>
#include <limits>

#include "core/SystemModule.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "ui/dialogs/DialogEvents.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/RectTransformExtension.h"

namespace Quorvanta::UI {

// The registered names are strings separate from the members, so renaming a member in C++ does not
// rename its entry here.
QV_REGISTER_TYPES(MaterialDialog) {
  engine::RegisterClass<MaterialDialog>("Quorvanta.UI.MaterialDialog", kSystemModule, registry)
      .Field("isModal", &MaterialDialog::isModal)
      .Method("Show", &MaterialDialog::Show)
      .Method("ShowModal", &MaterialDialog::ShowModal)
      .Method("Hide", &MaterialDialog::Hide)
      .Method("AffirmativeButtonClicked", &MaterialDialog::AffirmativeButtonClicked)
      .Method("DismissiveButtonClicked", &MaterialDialog::DismissiveButtonClicked)
      .Method("NeutralButtonClicked", &MaterialDialog::NeutralButtonClicked);
}

using DialogLayout::Child;
using DialogLayout::Rect;

// A part the template lacks stays null, which is why the later code tests a part before using it.
void MaterialDialog::Initialize(float backgroundAlphaValue) {
  engine::SceneObject* self = sceneObject();
  title = Child(self, "Title");
  closeButton = Child(self, "Close");
  icon = Child(self, "Icon");
  scrollView = Child(self, "ScrollView");
  buttonsContainer = Child(self, "Buttons");
  if (closeButton) {
    if (auto* button = closeButton->GetComponent<engine::Button>()) {
      // Clearing first keeps a repeated Initialize from stacking listeners on the same button.
      button->onClick.RemoveAllListeners();
      engine::Ref<MaterialDialog> dialog = this;
      button->onClick.AddListener(this, [dialog] {
        if (dialog) dialog->Hide();
      });
    }
  }
  self->SetActive(false);
  backgroundAlpha = backgroundAlphaValue;
  // The first dialogAnimator() call also finds or adds the animator and connects its background
  // click, so both are in place before Show.
  dialogAnimator()->backgroundAlpha = backgroundAlphaValue;
}

// Takes the scroll rect's own content first, then the child at "Viewport/Content", and last the
// scroll view itself, so that a template without a nested content object still has a place for the
// body. In that last case contentRect() is the scroll view's own rect, which the layout steps
// check for.
engine::SceneObject* MaterialDialog::contentParent() const {
  engine::SceneObject* view = scrollView.get();
  if (view == nullptr) return nullptr;
  if (auto* scroll = view->GetComponent<engine::ScrollRect>()) {
    if (scroll->content()) return scroll->content()->sceneObject();
  }
  engine::SceneObject* content = Child(view, "Viewport/Content");
  return content ? content : view;
}

engine::RectTransform* MaterialDialog::contentRect() const {
  return Rect(contentParent());
}

// Found or added once, then cached. Raycasts are turned off on that first use and turned on by
// Show, so a dialog still being set up does not catch the pointer.
engine::CanvasGroup* MaterialDialog::canvasGroup() {
  if (!canvasGroup_) {
    canvasGroup_ = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup_) canvasGroup_ = sceneObject()->AddComponent<engine::CanvasGroup>();
    canvasGroup_->blocksRaycasts(false);
  }
  return canvasGroup_.get();
}

// A component already on the object is preferred to a new one. The background click is connected
// only while the cache is being filled, not on later calls.
DialogAnimator* MaterialDialog::dialogAnimator() {
  if (!dialogAnimator_) {
    dialogAnimator_ = GetComponent<DialogAnimator>();
    if (!dialogAnimator_) dialogAnimator_ = sceneObject()->AddComponent<DialogAnimator>();
    engine::Ref<MaterialDialog> dialog = this;
    dialogAnimator_->onBackgroundClick = [dialog] {
      if (dialog) dialog->OnBackgroundClick();
    };
  }
  return dialogAnimator_.get();
}

engine::CanvasGroup* MaterialDialog::backgroundCanvasGroup() {
  return dialogAnimator()->backgroundCanvasGroup();
}

// The guard looks at hidden_ alone, so calling Show twice on an open dialog runs every step twice,
// including the shown event.
void MaterialDialog::Show() {
  if (hidden_) return;  // a hidden dialog is never shown again
  sceneObject()->SetActive(true);
  shown_ = true;
  engine::Ref<MaterialDialog> dialog = this;
  dialogAnimator()->AnimateShow(rectTransform(), [dialog] {
    if (dialog) dialog->callbackShowAnimationOver.InvokeIfNotNull();
  });
  canvasGroup()->blocksRaycasts(true);
  DialogManager::RaiseModal(true);
  DialogManager::UpdateVRPosition();
  // SetTitle and SetIcon do not ask for a layout themselves; changes they made before this point
  // are measured by the one requested here.
  SetDirty();
  DialogEvents::shown().Raise(this);
}

// The flag is set before Show, so receivers of the shown event already see a modal dialog. With
// the close button inactive, the header measurement also leaves out the 50 units kept for it.
void MaterialDialog::ShowModal() {
  isModal = true;
  if (closeButton) closeButton->SetActive(false);
  Show();
}

void MaterialDialog::Hide() {
  if (hidden_) return;
  // Set before the animation starts and never cleared, so the end callback and the Destroy below
  // are scheduled once however often Hide is called.
  hidden_ = true;
  shown_ = false;
  engine::Ref<MaterialDialog> dialog = this;
  // Held apart from the dialog handle and tested separately. The end callback runs first, while
  // the object still exists.
  engine::Ref<engine::SceneObject> object = sceneObject();
  dialogAnimator()->AnimateHide(rectTransform(), [dialog, object] {
    if (dialog) dialog->callbackHideAnimationOver.InvokeIfNotNull();
    if (object) engine::Object::Destroy(object.get());
  });
  canvasGroup()->blocksRaycasts(false);
  // Every hide unblocks the authored UI, also while another dialog still shows.
  DialogManager::RaiseModal(false);
}

void MaterialDialog::OnBackgroundClick() {
  callbackCancel.InvokeIfNotNull();
  if (!isModal) Hide();
}

// The text is stored even when there is no title part. No layout is requested, so after changing
// the title of an open dialog the caller needs SetDirty for the new text height to count.
void MaterialDialog::SetTitle(const std::string& text) {
  titleText = text;
  if (!title) return;
  title->SetActive(!text.empty());
  if (auto* label = title->GetComponent<engine::Text>()) label->text(text);
}

void MaterialDialog::SetIcon(std::shared_ptr<ImageData> image) {
  const bool glyph = image && image->imageDataType == ImageDataType::FontIconImageData &&
                     image->fontIconImageData != nullptr;
  // glyph has to be worked out before this line, because the move empties image; from here on
  // iconImage is the one to read.
  iconImage = glyph ? std::move(image) : nullptr;
  if (!icon) return;
  icon->SetActive(glyph);
  if (glyph) {
    if (auto* fontIcon = icon->GetComponent<FontIcon>())
      fontIcon->SetIcon(iconImage->fontIconImageData);
  }
}

void MaterialDialog::SetButtons(engine::Delegate<> onAffirmative,
                                const std::string& affirmativeText, engine::Delegate<> onDismissive,
                                const std::string& dismissiveText, engine::Delegate<> onNeutral,
                                const std::string& neutralText) {
  SetAffirmativeButton(std::move(onAffirmative), affirmativeText);
  SetDismissiveButton(std::move(onDismissive), dismissiveText);
  SetNeutralButton(std::move(onNeutral), neutralText);
  if (buttonsContainer) buttonsContainer->SetActive(true);
  SetDirty();
}

void MaterialDialog::SetButtons(engine::Delegate<> onAffirmative,
                                const std::string& affirmativeText) {
  SetButtons(std::move(onAffirmative), affirmativeText, {}, "", {}, "");
}

void MaterialDialog::SetButtons(engine::Delegate<> onAffirmative,
                                const std::string& affirmativeText, engine::Delegate<> onDismissive,
                                const std::string& dismissiveText) {
  SetButtons(std::move(onAffirmative), affirmativeText, std::move(onDismissive), dismissiveText, {},
             "");
}

// The six-argument form activates the row, so hiding it has to come after that call.
void MaterialDialog::SetButtons() {
  SetButtons({}, "", {}, "", {}, "");
  if (buttonsContainer) buttonsContainer->SetActive(false);
}

engine::Text* MaterialDialog::ButtonLabel(const engine::SceneObject* button) {
  return button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
}

bool MaterialDialog::IsShownPart(const engine::SceneObject* part) {
  return part != nullptr && part->activeSelf();
}

// Shared by the three buttons. Callback and text are stored first, so they are kept even when the
// part is missing or the text is empty. The part is looked up under the row once and remembered in
// the caller's reference. The click handlers are virtual, so the member pointer reaches a derived
// kind's override, and they read the stored callback at the time of the click.
void MaterialDialog::SetButton(engine::Ref<engine::SceneObject>& button, const char* childName,
                               std::string& storedText, engine::Delegate<>& storedCallback,
                               engine::Delegate<> callback, const std::string& text,
                               void (MaterialDialog::*click)()) {
  storedCallback = std::move(callback);
  storedText = text;
  if (!button) button = Child(buttonsContainer.get(), childName);
  if (!button) return;
  button->SetActive(!text.empty());
  // A hidden button keeps its former label and listener; the next call with a text replaces both.
  if (text.empty()) return;
  if (auto* control = button->GetComponent<engine::Button>()) {
    // Without this, setting a button twice would run its handler twice for one click.
    control->onClick.RemoveAllListeners();
    engine::Ref<MaterialDialog> dialog = this;
    control->onClick.AddListener(this, [dialog, click] {
      if (dialog) ((*dialog).*click)();
    });
  }
  if (engine::Text* label = ButtonLabel(button.get())) label->text(text);
}

void MaterialDialog::SetAffirmativeButton(engine::Delegate<> callback, const std::string& text) {
  SetButton(affirmativeButton, "Affirmative", affirmativeButtonText, onAffirmativeButtonClicked,
            std::move(callback), text, &MaterialDialog::AffirmativeButtonClicked);
}
void MaterialDialog::SetDismissiveButton(engine::Delegate<> callback, const std::string& text) {
  SetButton(dismissiveButton, "Dismissive", dismissiveButtonText, onDismissiveButtonClicked,
            std::move(callback), text, &MaterialDialog::DismissiveButtonClicked);
}
void MaterialDialog::SetNeutralButton(engine::Delegate<> callback, const std::string& text) {
  SetButton(neutralButton, "Neutral", neutralButtonText, onNeutralButtonClicked,
            std::move(callback), text, &MaterialDialog::NeutralButtonClicked);
}

// The callback runs while the dialog is still open. If it hides the dialog itself, the Hide that
// follows returns at once.
void MaterialDialog::AffirmativeButtonClicked() {
  onAffirmativeButtonClicked.InvokeIfNotNull();
  Hide();
}
void MaterialDialog::DismissiveButtonClicked() {
  onDismissiveButtonClicked.InvokeIfNotNull();
  Hide();
}
void MaterialDialog::NeutralButtonClicked() {
  onNeutralButtonClicked.InvokeIfNotNull();
}

// ---- layout ----

float MaterialDialog::maxWidth() {
  // Keeps 100 units of the area's width free, so an area 1000 wide allows 900; maxHeight keeps 150
  // free in the same way. Without a known area there is no upper limit.
  const auto area = DialogManager::areaSize();
  return area ? area->x - 100.0f : std::numeric_limits<float>::infinity();
}

float MaterialDialog::maxHeight() {
  const auto area = DialogManager::areaSize();
  return area ? area->y - 150.0f : std::numeric_limits<float>::infinity();
}

void MaterialDialog::preferredWidth(float value) {
  preferredWidth_ = DialogLayout::Clamp(value, minWidth(), maxWidth());
}

void MaterialDialog::preferredHeight(float value) {
  preferredHeight_ = DialogLayout::Clamp(value, minHeight(), maxHeight());
}

// A title part counts for at least 40 units, even while it is hidden: a text 30 high gives max(40,
// 35) = 40, one 50 high gives 55. Only a missing part counts as 0.
float MaterialDialog::titleHeight() const {
  if (!title) return 0.0f;
  const engine::Text* label = title->GetComponent<engine::Text>();
  return std::max(40.0f, (label ? label->preferredHeight() : 0.0f) + 5.0f);
}

// The 80 units cover the 10 inset and 60 width that SetLayoutHorizontal gives the icon, plus a gap
// of 10. Without an icon, 10 remains as the left margin.
float MaterialDialog::iconWidth() const {
  return IsShownPart(icon.get()) ? 80.0f : 10.0f;
}

float MaterialDialog::buttonsContainerHeight() const {
  for (const engine::SceneObject* button :
       {affirmativeButton.get(), dismissiveButton.get(), neutralButton.get()}) {
    if (IsShownPart(button)) return 40.0f;
  }
  return 0.0f;
}

// Dialog kinds add their body's size to these two fields when a layout runs, so values left from
// the last pass would count the body twice.
void MaterialDialog::SetDirty() {
  contentWidth = 0.0f;
  contentHeight = 0.0f;
  isDirty = true;
}

void MaterialDialog::LateUpdate() {
  if (!isDirty) return;
  // Cleared before the layout runs, so that a SetDirty made during it survives and leads to
  // another pass.
  isDirty = false;
  RunLayout();
}

void MaterialDialog::RunLayout() {
  ++layoutCount_;
  // Width is settled and applied before height, so the title's preferred height is read after its
  // rect has been given the new width.
  CalculateLayoutInputHorizontal();
  SetLayoutHorizontal();
  CalculateLayoutInputVertical();
  SetLayoutVertical();
  CheckAspectRatio();
}

void MaterialDialog::CalculateLayoutInputHorizontal() {
  const engine::Text* titleLabel = title ? title->GetComponent<engine::Text>() : nullptr;
  float header = (titleLabel ? titleLabel->preferredWidth() : 0.0f) + iconWidth() +
                 (IsShownPart(closeButton.get()) ? 50.0f : 0.0f);
  header = std::max(header, 0.0f);
  float w = std::max(header, contentWidth);
  const float area = DialogManager::areaSize() ? DialogManager::areaSize()->x
                                               : std::numeric_limits<float>::infinity();

  const auto widthOf = [](const engine::Ref<engine::SceneObject>& button) {
    if (!IsShownPart(button.get())) return 0.0f;
    const engine::Text* label = ButtonLabel(button.get());
    return label ? label->preferredWidth() + 40.0f : 0.0f;
  };
  affirmativeButtonWidth = widthOf(affirmativeButton);
  dismissiveButtonWidth = widthOf(dismissiveButton);
  neutralButtonWidth = widthOf(neutralButton);
  // Each shown button takes its label width plus 40, with gaps of 10 around it. Labels of 60 and
  // 80 give buttons of 100 and 120 and a row of 10 + 110 + 130 = 250.
  float row = 10.0f;
  for (float width : {affirmativeButtonWidth, dismissiveButtonWidth, neutralButtonWidth}) {
    if (width > 0.0f) row += width + 10.0f;
  }
  const float available = area - 120.0f;
  // Too wide a row shrinks all buttons by one factor. In an area 600 wide, 480 is available; a row
  // of 600 gives the factor 0.8, and a button of 190 becomes 152. With no known area the limit is
  // infinite and nothing shrinks.
  if (row > available) {
    const float factor = available / row;
    affirmativeButtonWidth *= factor;
    dismissiveButtonWidth *= factor;
    neutralButtonWidth *= factor;
  }
  // The row asks for no more than the available width, and preferredWidth then applies the general
  // limits, so a result of 300 still ends at the minimum of 450 when the area has room for it.
  w = std::max(w, std::min(available, row));
  preferredWidth(w);
}

void MaterialDialog::SetLayoutHorizontal() {
  using Edge = engine::RectTransform::Edge;
  using engine::Vector2;
  // The height is still that of the previous pass here, 0 on the first one; SetLayoutVertical sets
  // the size again with the new height.
  if (engine::RectTransform* self = rectTransform())
    self->sizeDelta(Vector2(preferredWidth_, preferredHeight_));
  const float iconW = iconWidth();
  if (engine::RectTransform* rect = Rect(icon.get())) {
    DialogLayout::Anchor(*rect, {0, 0}, {0, 1}, {0, 0.5f});
    rect->offsetMin(Vector2(rect->offsetMin().x, 60));
    rect->offsetMax(Vector2(rect->offsetMax().x, -10));
    rect->SetInsetAndSizeFromParentEdge(Edge::Left, 10, 60);
  }
  if (engine::RectTransform* rect = Rect(title.get())) {
    DialogLayout::Anchor(*rect, {0, 1}, {1, 1}, {0.5f, 1});
    rect->offsetMin(Vector2(iconW, rect->offsetMin().y));
    rect->offsetMax(Vector2(-50, rect->offsetMax().y));
    rect->SetInsetAndSizeFromParentEdge(Edge::Top, 10, 40);
  }
  const bool rowShown = ButtonRowShown();
  if (engine::RectTransform* rect = Rect(scrollView.get())) {
    DialogLayout::Anchor(*rect, {0, 0}, {1, 1}, {0.5f, 0.5f});
    // The view starts where the icon strip ends. Its bottom edge is 40 + 20 = 60 up when a button
    // shows, 20 when the row is on without a button, and 10 when the row is off. These vertical
    // offsets are provisional, as SetLayoutVertical replaces them.
    rect->offsetMin(Vector2(iconW, rowShown ? buttonsContainerHeight() + 20 : 10));
    rect->offsetMax(Vector2(-10, TitleShown() ? -50 : -10));
  }
  // When contentParent fell back to the scroll view, this rect is the one just placed, and
  // anchoring it to the top would undo that.
  if (engine::RectTransform* rect = contentRect(); rect && rect != Rect(scrollView.get())) {
    DialogLayout::Anchor(*rect, {0, 1}, {1, 1}, {0.5f, 1});
    rect->offsetMin(Vector2(0, 0));
    rect->offsetMax(Vector2(0, 0));
  }
  if (engine::RectTransform* rect = Rect(buttonsContainer.get())) {
    DialogLayout::Anchor(*rect, {0, 0}, {1, 0}, {0.5f, 0});
    rect->offsetMin(Vector2(10, rect->offsetMin().y));
    rect->offsetMax(Vector2(-10, rect->offsetMax().y));
    rect->SetInsetAndSizeFromParentEdge(Edge::Bottom, 10, buttonsContainerHeight());
  }
  // Stretches a button over the row's height and pins it to one side with the given inset and
  // width. A button without a label is left as it is.
  const auto placeButton = [](engine::SceneObject* button, bool right, float inset, float width) {
    engine::RectTransform* rect = Rect(button);
    if (rect == nullptr || ButtonLabel(button) == nullptr) return;
    if (right) {
      DialogLayout::Anchor(*rect, {1, 0}, {1, 1}, {1, 0.5f});
    } else {
      DialogLayout::Anchor(*rect, {0, 0}, {0, 1}, {0, 0.5f});
    }
    rect->offsetMin(Vector2(0, 0));
    rect->offsetMax(Vector2(0, 0));
    rect->SetInsetAndSizeFromParentEdge(right ? Edge::Right : Edge::Left, inset, width);
  };
  // The affirmative button takes the right end and the dismissive one stands 10 to its left:
  // beside a button 100 wide its inset is 110. When the affirmative button is hidden, the
  // dismissive one moves to the edge. The neutral button stays at the left.
  placeButton(affirmativeButton.get(), true, 0, affirmativeButtonWidth);
  placeButton(dismissiveButton.get(), true,
              IsShownPart(affirmativeButton.get()) ? affirmativeButtonWidth + 10 : 0,
              dismissiveButtonWidth);
  placeButton(neutralButton.get(), false, 0, neutralButtonWidth);
}

// A title of 40, a body of 200 and a row with buttons give 40 + 20 + 200 + 60 = 320; with the row
// off it is 265. The setter then clamps the sum to the height limits.
void MaterialDialog::CalculateLayoutInputVertical() {
  const float rowShare = ButtonRowShown() ? buttonsContainerHeight() + 20.0f : 5.0f;
  preferredHeight(titleHeight() + 20.0f + contentHeight + rowShare);
}

void MaterialDialog::SetLayoutVertical() {
  using Edge = engine::RectTransform::Edge;
  using engine::Vector2;
  if (engine::RectTransform* self = rectTransform())
    self->sizeDelta(Vector2(preferredWidth_, preferredHeight_));
  const engine::Text* titleLabel = title ? title->GetComponent<engine::Text>() : nullptr;
  const float titleTextHeight = titleLabel ? titleLabel->preferredHeight() : 0.0f;
  if (engine::RectTransform* rect = Rect(title.get()))
    rect->SetInsetAndSizeFromParentEdge(Edge::Top, 5, std::max(40.0f, titleTextHeight + 5));
  if (engine::RectTransform* rect = Rect(scrollView.get())) {
    rect->offsetMin(
        Vector2(rect->offsetMin().x, ButtonRowShown() ? buttonsContainerHeight() + 20 : 5));
    // Follows the real text height instead of the fixed 50 of the horizontal step: a title text 60
    // high puts the top of the view 80 below the dialog's top edge.
    rect->offsetMax(Vector2(rect->offsetMax().x, TitleShown() ? -(titleTextHeight + 20) : -40));
  }
  // contentHeight is not clamped as the dialog's height is, so a body taller than the view keeps
  // its full size and can be scrolled.
  if (engine::RectTransform* rect = contentRect(); rect && rect != Rect(scrollView.get()))
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, contentHeight);
}

// In VR the dialog carries a box collider, found or added on first use, that is resized with each
// change of the rect. Elsewhere nothing is added.
void MaterialDialog::OnRectTransformDimensionsChange() {
  if (!engine::Application::isVR()) return;
  engine::RectTransform* rect = rectTransform();
  if (rect == nullptr) return;
  if (!boxCollider) {
    boxCollider = GetComponent<engine::BoxCollider>();
    if (!boxCollider) boxCollider = sceneObject()->AddComponent<engine::BoxCollider>();
  }
  const engine::Vector2 size = RectTransformExtension::GetProperSize(rect);
  boxCollider->size = engine::Vector3(size.x, size.y, 1.0f);
  // Raised by half the height, which fits a rect whose pivot is at its bottom edge: a dialog 300
  // high gets its centre at 150.
  boxCollider->center = engine::Vector3(0.0f, rect->sizeDelta().y * 0.5f, 0.0f);
}

}  // namespace Quorvanta::UI
