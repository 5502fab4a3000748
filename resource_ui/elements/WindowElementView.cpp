/*
 * Binds a record to the frame children of its scene object and keeps the frame in step with that
 * record. Draw finds the parts by route, hides the ones that start hidden, pushes the add-ons into
 * the strip and then applies the answer-dependent state. The Set methods read the record again
 * when they are called, so one add-on can be refreshed without a new Draw. In the layout pass
 * CalculateLayoutInputVertical stores the heights that SetLayoutVertical places the strip and the
 * note with, so it has to run first. A part the template lacks stays null and is skipped.
 */
#include "resource_ui/elements/WindowElementView.h"

#include <algorithm>
#include <set>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/AdminController.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/EditorCardSelectable.h"
#include "resource_ui/elements/Note.h"
#include "resource_ui/elements/PlacementEdit.h"
#include "resource_ui/elements/WindowElementData.h"
#include "resource_ui/elements/WindowElementTemplates.h"
#include "resource_ui/elements/editors/AddOnTargetEditors.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "ui/shell/ScrollRectToTarget.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(WindowElementView) {
  engine::RegisterClass<WindowElementView>("Quorvanta.UI.ResourceUI.WindowElementView",
                                           kSystemModule, registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;

// A null root, an unknown route and a missing component all come back as null, so callers need one
// test. The null root matters in Draw, which passes contentLayoutGroup even when no content was
// found.
template <class T>
T* Part(const engine::Transform* root, const char* route) {
  if (root == nullptr) return nullptr;
  engine::Transform* found = root->Find(route);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}

// Switches the object that carries the part, not just the component.
void SetShown(engine::Component* part, bool shown) {
  if (part != nullptr) part->sceneObject()->SetActive(shown);
}
}  // namespace

// Null both when no record is bound and when the record is of another kind, because dynamic_cast
// passes a null pointer through.
WindowElementData* WindowElementView::elementData() const {
  return dynamic_cast<WindowElementData*>(data.get());
}

void WindowElementView::Draw(std::shared_ptr<UIData> record) {
  // The record is moved into the base, so the parameter is empty from here on and the steps below
  // read the record through elementData().
  UIView::Draw(std::move(record));
  const engine::Transform* root = transform();
  // Without a content child contentParent keeps the value it had. If the child is not a
  // RectTransform, contentLayoutGroup is null and the strip below is not found either.
  if (engine::Transform* content = root->Find(kContentRoute)) {
    contentParent = content;
    contentLayoutGroup = dynamic_cast<RectTransform*>(content);
  }
  // Also looks up shadow and background, which Draw does not fetch itself.
  ShowBackground(false);
  editorOutline = Part<engine::Image>(root, kEditorOutlineRoute);
  SetShown(editorOutline.get(), false);
  editorSelectable = Part<EditorCardSelectable>(root, kEditorSelectableRoute);
  SetShown(editorSelectable.get(), false);
  lockOverlay = Part<engine::CanvasGroup>(root, kLockOverlayRoute);
  // The message route is relative to the overlay, not to the view's root, so it can only be
  // resolved once the overlay is found.
  lockMessage =
      lockOverlay ? Part<engine::Text>(lockOverlay->transform(), kLockMessageRoute) : nullptr;
  SetShown(lockOverlay.get(), false);
  // The strip has to be found and bound before the Set calls that follow, since each of them
  // passes over a null strip without handing it the add-on.
  addOnButtonsContainer = Part<AddOnButtonsContainer>(contentLayoutGroup.get(), kAddOnsRoute);
  if (addOnButtonsContainer) addOnButtonsContainer->Bind();
  // These are virtual calls, so a kind's override already runs while the base is drawing. An
  // override must not count on content that the kind adds after Draw.
  SetInspectionTarget();
  SetTool();
  SetMoreInfo();
  SetExternalLink();
  SetInteractionHelper();
  SetResourceWindowToggle();
  SetProcedureGuide();
  SetShown(addOnButtonsContainer.get(), true);
  OnAdminEditMode(AdminEditMode());
  if (WindowElementData* element = elementData()) {
    // The mode decides which flag is written, and the two have opposite senses. For an unanswered
    // question, Locked mode sets isAnswerDependentLocked to true, while the other mode sets
    // isAnswerDependentVisible to false. The flag must be written before SetLocked or SetHidden,
    // which apply it.
    if (auto property = element->answerDependentProperty()) {
      const bool answered = property->IsCorrectAnswer();
      if (property->EffectiveMode() == AnswerDependentPropertyData::Mode::Locked) {
        element->isAnswerDependentLocked = !answered;
        SetLocked();
      } else {
        element->isAnswerDependentVisible = answered;
        SetHidden();
      }
    }
  }
}

// Looks the parts up again on each call, so it does not depend on Draw having run. Either part may
// be absent from the template.
void WindowElementView::ShowBackground(bool show) {
  const engine::Transform* root = transform();
  shadow = Part<engine::CanvasGroup>(root, kShadowRoute);
  background = Part<engine::Image>(root, kBackgroundRoute);
  SetShown(shadow.get(), show);
  SetShown(background.get(), show);
}

void WindowElementView::PasteTo(const UIData& source) {
  if (!data) return;
  data->propertyData.clear();
  // Cloning keeps the two records from sharing property objects, so a later edit of one leaves the
  // other alone. Null entries are dropped. Only the property list is taken over; this record keeps
  // its own id.
  for (const auto& entry : source.propertyData) {
    if (entry) data->propertyData.push_back(entry->Clone());
  }
  SetLabel();
  SetHidden();
  SetInspectionTarget();
  SetTool();
  SetMoreInfo();
  SetExternalLink();
  SetInteractionHelper();
  SetResourceWindowToggle();
  SetProcedureGuide();
}

// The name is the question's label, or the property's key when the question cannot be found. A
// label of Safety Quiz gives: These questions are locked until "Safety Quiz" is completed. Without
// an answer-dependent property the name stays empty and the quotes enclose nothing.
std::string WindowElementView::LockMessage() const {
  std::string name;
  if (WindowElementData* element = elementData()) {
    if (auto property = element->answerDependentProperty()) {
      if (auto question = property->answerDependentParentUIData()) {
        name = question->label();
      } else {
        // The question is gone from the scene: its id still tells the author which one.
        name = property->key;
        // The flag is shared by all views, so the warning appears once per run and names only the
        // first missing question met.
        static bool logged = false;
        if (!logged) {
          logged = true;
          engine::Log::Warning("UI record \"" + element->id + "\" is locked by question \"" +
                               property->key + "\", which is not in the scene");
        }
      }
    }
  }
  return "These questions are locked until \"" + name + "\" is completed.";
}

// The overlay's active state and its alpha follow the same flag. The message is written in the
// unlocked case too, so its text is current whenever the overlay appears.
void WindowElementView::SetLocked() {
  UIView::SetLocked();
  const bool locked = data && data->isAnswerDependentLocked;
  SetShown(lockOverlay.get(), locked);
  if (lockOverlay) lockOverlay->alpha(locked ? 1.0f : 0.0f);
  if (lockMessage) {
    lockMessage->text(LockMessage());
    lockMessage->ForceMeshUpdate();
  }
}

// Edit mode moves the content's left edge in by kEditInset (30) and leaving it puts the edge back
// to 0. It also keeps the object active whatever the flags say, so an author can still reach a
// hidden element: with hidden() true the object is active when `on` is true and inactive
// otherwise.
void WindowElementView::OnAdminEditMode(bool on) {
  UIView::OnAdminEditMode(on);
  if (!data) return;
  if (auto* content = dynamic_cast<RectTransform*>(contentParent.get()))
    content->offsetMin(on ? Vector2(kEditInset, 0.0f) : Vector2(0.0f, 0.0f));
  // The record's own flags only: a hidden parent hides its children through their views.
  sceneObject()->SetActive(on || (!data->hidden() && data->isAnswerDependentVisible));
}

OptionDataList WindowElementView::EditorOptions() {
  // The view's part first (header, label editor, id), then the add-on editors, then the
  // rest of the view's part; kinds insert their own entries into this list.
  OptionDataList list;
  list.options.push_back(UIViewEditOptions::EditorDropdownHeaderOptionData(*this));
  list.options.push_back(UIViewEditOptions::EditLabelEditorOptionData(*this));
  list.options.push_back(UIViewEditOptions::ShowElementIDEditorOptionData(*this));
  // The add-on editors; each writes its choice to the record at once.
  engine::Ref<WindowElementView> view(this);
  // Each entry holds a Ref and tests it when picked, because the view may be destroyed while the
  // menu is still open. A plain function pointer suffices, since nothing but the view is passed
  // on.
  const auto editor = [&list, view](const char* text, auto icon, void (*open)(WindowElementView&)) {
    list.options.push_back(
        std::make_shared<OptionData>(text, std::move(icon), engine::Delegate<>([view, open] {
                                       if (view) open(*view);
                                     })));
  };
  editor("Set Teleport Location", FontAwesomeSolidHelper::GetIcon("map_marker_alt"),
         &AddOnEditors::SetTeleportLocationAdminEditor);
  editor("Set Tool", FontAwesomeSolidHelper::GetIcon("wrench"), &AddOnEditors::SetToolAdminEditor);
  editor("Set More Info Text", FontAwesomeSolidHelper::GetIcon("info"),
         &AddOnEditors::SetHelpTextEditorAdminEditor);
  editor("Set External Link", FontAwesomeSolidHelper::GetIcon("link"),
         &AddOnEditors::SetExternalLinkEditorAdminEditor);
  editor("Set Interaction Helper", FontAwesomeSolidHelper::GetIcon("question"),
         &AddOnEditors::SetInteractionHelperEditorAdminEditor);
  editor("Set Resource Window Toggle", FontAwesomeRegularHelper::GetIcon("window_maximize"),
         &AddOnEditors::SetResourceWindowToggleEditorAdminEditor);
  // Goes through the virtual method instead of naming the AddOnEditors function, so a kind that
  // overrides the guide editor gets its own version. A lambda without captures converts to the
  // function pointer that `editor` takes.
  editor("Set Procedure Guide", FontAwesomeRegularHelper::GetIcon("list_alt"),
         [](WindowElementView& target) { target.SetProcedureGuideEditorAdminEditor(); });
  editor("Answer Dependent Element", FontAwesomeSolidHelper::GetIcon("question"),
         &AddOnEditors::AnswerDependentElementEditor);
  // The mode entry of an answer-dependent element flips the mode; the next draw or answer
  // update applies it.
  WindowElementData* element = elementData();
  if (auto dependent = element ? element->answerDependentProperty() : nullptr) {
    using Mode = AnswerDependentPropertyData::Mode;
    // The entry shows the present mode, not the one it switches to: with Hidden in effect it reads
    // "Answer Dependent Hidden" and picking it writes Locked. The value is fixed when the list is
    // built, so the list must be built again before the entry can flip back.
    const bool hidden = dependent->EffectiveMode() == Mode::Hidden;
    list.options.push_back(
        std::make_shared<OptionData>(hidden ? "Answer Dependent Hidden" : "Answer Dependent Locked",
                                     FontAwesomeSolidHelper::GetIcon(hidden ? "eye_slash" : "lock"),
                                     engine::Delegate<>([dependent, hidden] {
                                       dependent->mode = hidden ? Mode::Locked : Mode::Hidden;
                                     })));
  }
  list.options.push_back(UIViewEditOptions::HideElementEditorOptionData(*this));
  list.options.push_back(UIViewEditOptions::RemoveAllOverridesEditorOptionData(*this));
  list.options.push_back(UIViewEditOptions::CutEditorOptionData(*this));
  list.options.push_back(UIViewEditOptions::CopyEditorOptionData(*this));
  // typeid through the reference gives the record's runtime kind, so the paste entry depends on
  // what this element really is and not on the UIData base.
  if (data) {
    const UIData& record = *data;
    if (UIDataCopier::CanPaste(typeid(record)))
      list.options.push_back(UIViewEditOptions::PasteEditorOptionData(*this));
  }
  list.options.push_back(UIViewEditOptions::DuplicateEditorOptionData(*this));
  list.options.push_back(UIViewEditOptions::DeleteEditorOptionData(*this));
  return list;
}

void WindowElementView::SetProcedureGuideEditorAdminEditor() {
  AddOnEditors::SetProcedureGuideEditorAdminEditor(*this);
}

// SetLabel stands outside the check here and in the setters below, so the name is refreshed even
// when there is no strip or no element record.
void WindowElementView::SetInspectionTarget() {
  WindowElementData* element = elementData();
  if (addOnButtonsContainer && element)
    addOnButtonsContainer->SetInspectionTarget(element->inspectionTargetPropertyData());
  SetLabel();
}

void WindowElementView::SetTool() {
  WindowElementData* element = elementData();
  if (addOnButtonsContainer && element) addOnButtonsContainer->SetTool(element->toolPropertyData());
  SetLabel();
}

void WindowElementView::SetMoreInfo() {
  WindowElementData* element = elementData();
  if (addOnButtonsContainer && element) {
    engine::Ref<WindowElementView> self(this);
    // Called without an argument, so each call toggles the note. The Ref guards against the strip
    // calling back after the view is gone.
    addOnButtonsContainer->SetMoreInfo(element->moreInfo(), [self] {
      if (self) self->ShowMoreInfo();
    });
  }
  SetLabel();
}

// The note is made on the first call, even if that call asks to hide it. Later calls reuse it
// through moreInfoText.
void WindowElementView::ShowMoreInfo(std::optional<bool> show) {
  if (!moreInfoText) {
    // The templates must be registered before LoadTemplate can find the note by its path.
    WindowElementTemplates::Register();
    engine::Transform* parent = contentParent ? contentParent.get() : transform();
    engine::SceneObject* made =
        engine::Instantiate(engine::Resources::LoadTemplate(kNoteTemplate), parent);
    // moreInfoText is still null here, so the next call tries again.
    if (made == nullptr) return;
    Note* note = made->GetComponent<Note>();
    if (note == nullptr) note = made->AddComponent<Note>();
    moreInfoText = note;
    WindowElementData* element = elementData();
    note->SetText(element ? element->moreInfo() : std::string());
    // Starting hidden makes the first toggle open the note: activeSelf() is then false and the
    // target below becomes true.
    note->Show(false);
  }
  Note* note = moreInfoText.get();
  const bool target = show.value_or(!note->sceneObject()->activeSelf());
  note->Show(target);
  if (target) {
    // Scrolls only on opening, and only if some parent can scroll.
    if (auto* scroller = GetComponentInParent<UI::ScrollRectToTarget>())
      scroller->ScrollTo(rectTransform(), 0.0f, 0.0f);
  }
  // An active note counts towards the height in CalculateLayoutInputVertical, so showing or hiding
  // it calls for a new layout of this view and its group.
  SetDirty();
  SetUIViewGroupDirty();
}

void WindowElementView::SetExternalLink() {
  WindowElementData* element = elementData();
  if (addOnButtonsContainer && element)
    addOnButtonsContainer->SetExternalLink(element->externalLink());
  SetLabel();
}

void WindowElementView::SetInteractionHelper() {
  WindowElementData* element = elementData();
  if (addOnButtonsContainer && element)
    addOnButtonsContainer->SetInteractionHelper(element->interactionHelper());
  SetLabel();
}

void WindowElementView::SetResourceWindowToggle() {
  WindowElementData* element = elementData();
  if (addOnButtonsContainer && element)
    addOnButtonsContainer->SetResourceWindowToggle(element->resourceWindowToggle());
  SetLabel();
}

void WindowElementView::SetProcedureGuide() {
  WindowElementData* element = elementData();
  if (addOnButtonsContainer && element) {
    engine::Ref<WindowElementView> self(this);
    addOnButtonsContainer->SetProcedureGuide(element->procedureGuide(),
                                             [self](float score, const std::string& answerId) {
                                               // OnPGCompleted is virtual and empty here, so a kind
                                               // receives the score and answer by overriding it,
                                               // without replacing this callback.
                                               if (self) self->OnPGCompleted(score, answerId);
                                             });
  }
  SetLabel();
}

void WindowElementView::OnPGCompleted(float, const std::string&) {}

void WindowElementView::OnPointerClick(engine::PointerEventData&) {}

float WindowElementView::StripWidth() const {
  return addOnButtonsContainer ? addOnButtonsContainer->minHeight() : 0.0f;
}

// The strip is pinned to the top right corner: anchors and pivot are all (1, 1) with no offset.
// The anchors come before the position because the position is measured from them.
void WindowElementView::SetLayoutHorizontal() {
  UIView::SetLayoutHorizontal();
  if (AddOnButtonsContainer* strip = addOnButtonsContainer.get()) {
    strip->SetLayoutHorizontal();
    PlacementEdit rect(strip->rectTransform());
    rect.anchorMin(Vector2(1.0f, 1.0f));
    rect.anchorMax(Vector2(1.0f, 1.0f));
    rect.pivot(Vector2(1.0f, 1.0f));
    rect.anchoredPosition(Vector2(0.0f, 0.0f));
  }
  // The anchors run from x 0 to 1, so the note spans the full width. Both sit at the top with zero
  // offsets, which leaves its height at 0 until SetLayoutVertical sets it.
  if (Note* note = moreInfoText.get()) {
    PlacementEdit rect(note->rectTransform());
    rect.anchorMin(Vector2(0.0f, 1.0f));
    rect.anchorMax(Vector2(1.0f, 1.0f));
    rect.pivot(Vector2(0.5f, 1.0f));
    rect.offsetMin(Vector2(0.0f, 0.0f));
    rect.offsetMax(Vector2(0.0f, 0.0f));
  }
}

// The strip competes with the minimum, while an open note is added on top. A strip of 42 and an
// open note of 60 give max(30, 42) + 60 = 102 for minHeight; with the note closed it is 42.
void WindowElementView::CalculateLayoutInputVertical() {
  UIView::CalculateLayoutInputVertical();
  float height = kMinHeight;
  if (addOnButtonsContainer) height = std::max(height, addOnButtonsContainer->height());
  if (moreInfoText && moreInfoText->sceneObject()->activeSelf()) height += moreInfoText->height();
  minHeight(height);
  topContentHeight_ = height;
}

void WindowElementView::SetLayoutVertical() {
  UIView::SetLayoutVertical();
  if (AddOnButtonsContainer* strip = addOnButtonsContainer.get();
      strip != nullptr && strip->sceneObject()->activeSelf()) {
    // The strip's own height would be its rows; the element's top row decides instead.
    strip->LayOutButtonsVertically();
    PlacementEdit(strip->rectTransform()).SizeWithAnchors(1, topContentHeight_);
  }
  // The note fills the bottom of the element. With a minHeight of 102 and a note of 60, it starts
  // 42 from the top, directly below the strip's 42.
  if (Note* note = moreInfoText.get()) {
    const float noteHeight = note->height();
    PlacementEdit(note->rectTransform()).InsetAndSizeFromTop(minHeight() - noteHeight, noteHeight);
  }
}

// Passes on each Ref this class declares. A Ref field added to the class needs its own line here,
// or a copy of the view would keep pointing at the parts of the view it was copied from.
void WindowElementView::RemapRefs(const engine::RefRemap& remap) {
  UIView::RemapRefs(remap);
  remap(contentLayoutGroup);
  remap(shadow);
  remap(background);
  remap(lockOverlay);
  remap(lockMessage);
  remap(addOnButtonsContainer);
  remap(moreInfoText);
  remap(editorOutline);
  remap(editorSelectable);
}

}  // namespace Quorvanta::UI::ResourceUI
