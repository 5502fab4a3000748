/*
 * Registers three record kinds with the data format and draws each as a view built from a
 * template. The Draw methods share DrawElement, which creates the object, ties record and view
 * together and passes on the current edit mode. A label's format is stored as an integer property,
 * and a change also reaches a label that is already drawn.
 */
#include "resource_ui/elements/LabelElementData.h"

#include "engine/core/SceneObject.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/LabelElementView.h"
#include "resource_ui/elements/WindowElementTemplates.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
constexpr const char* kFormat = "format";

// The constant exists for its initializer, which registers the kinds during static initialization.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<LabelElementData>("LabelElementData");
  UIDataFormat::RegisterRecordKind<SeparatorElementData>("SeparatorElementData");
  UIDataFormat::RegisterRecordKind<NoteElementData>("NoteElementData");
  return true;
}();

// Instantiates the template under the record's content parent and binds a view of kind
// V; nothing when the record is drawn already.
template <class V>
V* DrawElement(WindowElementData& record, const char* path, bool reuse) {
  if (record.isDrawn()) return nullptr;
  engine::SceneObject* made = WindowElementTemplates::Instantiate(path, record.contentParent.get());
  if (made == nullptr) return nullptr;
  // With reuse, a view already on the template is taken and one is added only if it is missing;
  // notes always get a new one.
  V* view = reuse ? made->GetComponent<V>() : nullptr;
  if (view == nullptr) view = made->AddComponent<V>();
  // Set before Draw, so labelView already finds the view while it is being drawn.
  record.resourceElement = view;
  view->Draw(record.shared_from_this());
  view->OnAdminEditMode(AdminEditMode());
  return view;
}
}  // namespace

LabelElementView* LabelElementData::labelView() const {
  return dynamic_cast<LabelElementView*>(resourceElement.get());
}

Label::Format LabelElementData::format() const {
  auto entry = GetPropertyData<IntPropertyData>(kFormat);
  return entry ? static_cast<Label::Format>(entry->data) : Label::Format::heading2;
}

void LabelElementData::format(Label::Format value) {
  SetPropertyData(std::make_shared<IntPropertyData>(kFormat, static_cast<int32_t>(value)));
  // A record that is not drawn yet has no view, so the format is only stored and Draw picks it up
  // later.
  if (LabelElementView* view = labelView()) {
    if (Label* label = view->labelText.get()) label->SetFormat(value);
  }
}

void LabelElementData::Draw() {
  DrawElement<LabelElementView>(*this, WindowElementTemplates::kLabelElement, true);
}

void SeparatorElementData::Draw() {
  DrawElement<SeparatorElementView>(*this, WindowElementTemplates::kSeparator, true);
}

void NoteElementData::Draw() {
  DrawElement<NoteElementView>(*this, WindowElementTemplates::kNoteElement, false);
}

}  // namespace Quorvanta::UI::ResourceUI
