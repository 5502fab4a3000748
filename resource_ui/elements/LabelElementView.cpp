/*
 * Draws labels, separators and notes, offers the options to add and edit them, and lays out the
 * first two kinds of text. Draw looks up the text component by a route under the content parent
 * and fills it from the record; if the route finds nothing, the steps on that component are
 * skipped. The label's layout depends on order: the width is set first, the height is then
 * measured from the text, and the vertical step places the text in the measured top part.
 */
#include "resource_ui/elements/LabelElementView.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/LabelElementData.h"
#include "resource_ui/elements/Note.h"
#include "resource_ui/elements/PlacementEdit.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(LabelElementView) {
  engine::RegisterClass<LabelElementView>("Quorvanta.UI.ResourceUI.LabelElementView", kSystemModule,
                                          registry);
  engine::RegisterClass<SeparatorElementView>("Quorvanta.UI.ResourceUI.SeparatorElementView",
                                              kSystemModule, registry);
  engine::RegisterClass<NoteElementView>("Quorvanta.UI.ResourceUI.NoteElementView", kSystemModule,
                                         registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;

// Gives null for a missing parent, a missing child or a child without the component, so callers
// must check the result.
template <class T>
T* Under(const engine::Transform* parent, const char* route) {
  if (parent == nullptr) return nullptr;
  engine::Transform* found = parent->Find(route);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}

std::shared_ptr<OptionData> Option(const std::string& text, engine::Delegate<> action = {}) {
  auto option = std::make_shared<OptionData>();
  option->text = text;
  option->onOptionSelected = std::move(action);
  return option;
}
// An option that adds a new record made by `make` under the parent view.
template <class Make>
std::shared_ptr<OptionData> AddOption(const std::string& text, UIView* parent,
                                      engine::Transform* contentParent, Make make) {
  // The option may be picked long after it was built, so it holds Refs and checks the parent view
  // when it runs. The record is made at that moment too, so picking the option twice adds two
  // separate records.
  engine::Ref<UIView> into(parent);
  engine::Ref<engine::Transform> where(contentParent);
  return Option(text, engine::Delegate<>([into, where, make] {
                  if (into)
                    ResourceElementBaseExtensions::AddAsChildElement(into.get(), make(),
                                                                     where.get());
                }));
}
}  // namespace

// ---- label

std::shared_ptr<OptionData> LabelElementView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent, Label::Format format) {
  return AddOption("Label Element", parent, contentParent, [format] {
    auto record = std::make_shared<LabelElementData>();
    // The record has no view at this point, so this only stores the format for the later Draw.
    record->format(format);
    return record;
  });
}

std::shared_ptr<OptionData> SeparatorElementView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  return AddOption("Separator", parent, contentParent,
                   [] { return std::make_shared<SeparatorElementData>(); });
}

std::shared_ptr<OptionData> NoteElementView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  return AddOption("Note Element", parent, contentParent,
                   [] { return std::make_shared<NoteElementData>(); });
}

LabelElementData* LabelElementView::labelData() const {
  return dynamic_cast<LabelElementData*>(data.get());
}

void LabelElementView::Draw(std::shared_ptr<UIData> record) {
  // The base runs first because contentParent and data are read right after it.
  WindowElementView::Draw(std::move(record));
  labelText = Under<Label>(contentParent.get(), kLabelTextRoute);
  if (Label* label = labelText.get()) {
    // This name hides the parameter, which was moved from above. The typed record is null when
    // data is of another kind, and the label then falls back to heading 2.
    LabelElementData* record = labelData();
    label->Initialize(data ? data->label() : std::string(),
                      record ? record->format() : Label::Format::heading2);
  }
}

void LabelElementView::PasteTo(const UIData& source) {
  WindowElementView::PasteTo(source);
  if (Label* label = labelText.get(); label != nullptr && labelData() != nullptr) {
    // The field is written directly instead of through SetFormat, so the label renders once, in
    // the SetText below.
    label->format = labelData()->format();
    label->SetText();
  }
}

void LabelElementView::SetLabel() {
  WindowElementView::SetLabel();
  if (Label* label = labelText.get(); label != nullptr && data) label->SetText(data->label());
}

OptionDataList LabelElementView::EditorOptions() {
  OptionDataList list = WindowElementView::EditorOptions();
  // The menu and the list dialog can outlast the view, so both callbacks hold a Ref and test it
  // before use.
  engine::Ref<LabelElementView> self(this);
  // A list of the four formats: picking one stores it and re-renders.
  auto setFormat = std::make_shared<OptionData>(
      "Set Format", FontAwesomeSolidHelper::GetIcon("bold"), engine::Delegate<>([self] {
        if (!self) return;
        DialogManager::ShowSimpleList({"Heading 1", "Heading 2", "Heading 3", "Normal"},
                                      engine::Delegate<int32_t>([self](int32_t index) {
                                        // The order must match the names in the list above. The
                                        // index cannot be cast to Format, since entry 0 is Heading
                                        // 1 while the value 0 means normal.
                                        constexpr Label::Format kPicked[] = {
                                            Label::Format::heading1, Label::Format::heading2,
                                            Label::Format::heading3, Label::Format::normal};
                                        if (self && self->labelData() && index >= 0 && index < 4)
                                          self->labelData()->format(kPicked[index]);
                                      }),
                                      "Set Format", FontAwesomeSolidHelper::GetIcon("bold"));
      }));
  // The option becomes the fourth entry; if the base gives only two options, the smaller index 2
  // puts it at the end instead of past it.
  const size_t at = std::min<size_t>(3, list.options.size());
  list.options.insert(list.options.begin() + static_cast<std::ptrdiff_t>(at), setFormat);
  return list;
}

void LabelElementView::SetLayoutHorizontal() {
  WindowElementView::SetLayoutHorizontal();
  Label* label = labelText.get();
  if (label == nullptr) return;
  PlacementEdit rect(label->rectTransform());
  // The anchors span the parent's top edge, so the x offsets below count from its left and right
  // sides.
  rect.anchorMin(Vector2(0.0f, 1.0f));
  rect.anchorMax(Vector2(1.0f, 1.0f));
  rect.pivot(Vector2(0.5f, 1.0f));
  // The text never runs under the add-on buttons.
  rect.offsetMin(Vector2(0.0f, rect.offsetMin().y));
  // A strip 40 wide gives -40, so the text ends 40 units before the parent's right edge. The y
  // offsets are passed through unchanged, as the vertical placement belongs to SetLayoutVertical.
  rect.offsetMax(Vector2(-StripWidth(), rect.offsetMax().y));
}

void LabelElementView::CalculateLayoutInputVertical() {
  WindowElementView::CalculateLayoutInputVertical();
  // Keeps the minimum the base has just worked out, before this method overwrites it below.
  const float least = minHeight();
  const float strip = addOnButtonsContainer ? addOnButtonsContainer->height() : 0.0f;
  float height = std::max(kMinHeight, strip);
  float textHeight = 0.0f;
  if (Label* label = labelText.get()) {
    textHeight = label->minHeight();
    height = std::max(height, textHeight);
  }
  // From here on, height gains room that is not meant for the text itself; the top content height
  // below leaves it out.
  if (data && labelData() && labelData()->isVertical()) height += kVerticalExtra;
  // A hidden more-info text takes no room.
  if (moreInfoText && moreInfoText->sceneObject()->activeSelf()) height += moreInfoText->height();
  minHeight(std::max(height, least));
  // With a text of 50, a strip of 24, a visible more-info text of 30 and kMinHeight below 50, a
  // label that is not vertical needs at least 80, while its top part stays at 50.
  // SetLayoutVertical gives the text only that top part, so it does not cover the more-info text.
  topContentHeight(std::max({kMinHeight, strip, textHeight}));
}

void LabelElementView::SetLayoutVertical() {
  WindowElementView::SetLayoutVertical();
  Label* label = labelText.get();
  if (label == nullptr) return;
  PlacementEdit rect(label->rectTransform());
  rect.InsetAndSizeFromTop(0.0f, topContentHeight());
  // Sets the side offsets again, as in the horizontal step, and keeps the y values that
  // InsetAndSizeFromTop has just produced.
  rect.offsetMin(Vector2(0.0f, rect.offsetMin().y));
  rect.offsetMax(Vector2(-StripWidth(), rect.offsetMax().y));
}

void LabelElementView::RemapRefs(const engine::RefRemap& remap) {
  WindowElementView::RemapRefs(remap);
  // The base cannot know this reference, so it has to be remapped here.
  remap(labelText);
}

// ---- separator

OptionDataList SeparatorElementView::EditorOptions() {
  // Only the header (the heading form with the kind in small type) and "Delete".
  OptionDataList list;
  list.options.push_back(UIViewEditOptions::EditorDropdownHeaderOptionData(*this, "Separator"));
  engine::Ref<SeparatorElementView> self(this);
  // The Ref keeps a late pick harmless once the view is gone.
  list.options.push_back(Option("Delete", engine::Delegate<>([self] {
                                  if (self) self->Delete();
                                })));
  return list;
}

// ---- note

void NoteElementView::Draw(std::shared_ptr<UIData> record) {
  WindowElementView::Draw(std::move(record));
  noteText = Under<Note>(contentParent.get(), kNoteRoute);
  if (Note* note = noteText.get(); note != nullptr && data) note->SetText(data->label());
}

void NoteElementView::SetLabel() {
  WindowElementView::SetLabel();
  // Carries a changed record label into the note, which otherwise gets its text only in Draw.
  if (Note* note = noteText.get(); note != nullptr && data) note->SetText(data->label());
}

void NoteElementView::SetLayoutHorizontal() {
  WindowElementView::SetLayoutHorizontal();
  Note* note = noteText.get();
  if (note == nullptr) return;
  PlacementEdit rect(note->rectTransform());
  // Anchors at opposite corners with zero offsets make the note fill its parent in both
  // directions. It therefore follows a change of height without a vertical step of its own, and
  // unlike the label it leaves no room for the button strip.
  rect.anchorMin(Vector2(0.0f, 0.0f));
  rect.anchorMax(Vector2(1.0f, 1.0f));
  rect.offsetMin(Vector2(0.0f, 0.0f));
  rect.offsetMax(Vector2(0.0f, 0.0f));
}

void NoteElementView::CalculateLayoutInputVertical() {
  // The text alone decides: neither the strip nor a more-info note adds to it.
  Note* note = noteText.get();
  // Without a note component the element still keeps a height of 10. The base calculation is not
  // called, so both heights come from this value alone.
  const float height = note ? note->height() : 10.0f;
  minHeight(height);
  topContentHeight(height);
}

void NoteElementView::RemapRefs(const engine::RefRemap& remap) {
  WindowElementView::RemapRefs(remap);
  remap(noteText);
}

}  // namespace Quorvanta::UI::ResourceUI
