/*
 * Adds the diagram window to the resource UI: a record that keeps its settings as properties, and
 * the view that shows it. Registration runs during static initialisation and makes the record
 * kind, the entry that creates it and the view's menu option known. After that a record's Draw
 * attaches the view, and the view's menu opens the list from which child elements are added.
 * Callbacks that run later hold their view through engine::Ref and test it before use.
 */
#include "diagrams/DiagramWindowData.h"

#include "core/SystemModule.h"
#include "diagrams/DiagramElementData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/WindowKinds.h"
#include "resource_ui/elements/LabelElementView.h"
#include "resource_ui/elements/containers/CategoryDropdownView.h"
#include "resource_ui/elements/image/ImageElementView.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(DiagramWindowView) {
  engine::RegisterClass<DiagramWindowView>("Quorvanta.UI.ResourceUI.DiagramWindowView",
                                           kSystemModule, registry);
}

namespace {
// The lambda runs once while this constant is initialised, and that is what performs the
// registrations; the returned value only gives the constant something to hold.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<DiagramWindowData>("DiagramWindowData");
  // The resource bar's entry "Diagram Window".
  WindowKinds::RegisterChildKind("DiagramWindowData", [](UIView* parent, engine::Transform* node) {
    // The factory makes a new record on each call, so two windows added through this entry do not
    // share their data.
    return WindowKinds::AddWindowOption(
        "Diagram Window", [] { return std::make_shared<DiagramWindowData>(); }, parent, node);
  });
  // The window's menu lists "Add Child Element" before the common options.
  UIViewEditOptions::RegisterKindOptions(
      typeid(DiagramWindowView), [](UIView& view, OptionDataList& list) {
        // The option is chosen some time after the list is built, so the view is kept in a Ref and
        // tested at that moment.
        engine::Ref<UIView> held(&view);
        list.options.push_back(UIViewEditOptions::AddChildElementEditorOptionData([held] {
          if (held) DiagramWindowView::AddChildElement(held.get(), held->contentParent.get());
        }));
      });
  return true;
}();
}  // namespace

void DiagramWindowView::OnAdminEditMode(bool adminEditMode) {
  ResourceWindowView::OnAdminEditMode(adminEditMode);
  // Applied after the base call so that this offset is the last one written here.
  WindowKinds::SetScrollLeft(*this, adminEditMode ? 35.0f : 10.0f);
}

void DiagramWindowView::CalculateLayoutInputHorizontal() {
  ResourceWindowView::CalculateLayoutInputHorizontal();
  // Follows the base calculation, so the minimum of 500 is what remains at the end of this step.
  minWidth(kMinWidth);
}

void DiagramWindowView::UpdateAssessmentFooter(
    const std::vector<InteractionSystem::AnswerAttempt>* attempts) {
  ResourceWindowView::UpdateAssessmentFooter(attempts);
  const bool editing = AdminEditMode();
  // The left values must stay equal to those in OnAdminEditMode, or the scroll view would shift
  // sideways depending on which of the two ran last.
  WindowKinds::SetScrollLowerLeft(*this, editing ? 35.0f : 10.0f, 5.0f);
}

std::shared_ptr<OptionDataList> DiagramWindowView::AddChildOptions(
    UIView* parent, engine::Transform* contentParent) {
  auto list = std::make_shared<OptionDataList>();
  list->options.push_back(DiagramElementOption(parent, contentParent));
  list->options.push_back(ImageElementView::AddAsChildElementOption(parent, contentParent));
  list->options.push_back(CategoryDropdownView::AddAsChildElementOption(parent, contentParent));
  list->options.push_back(
      LabelElementView::AddAsChildElementOption(parent, contentParent, Label::Format::heading2));
  return list;
}

void DiagramWindowView::AddChildElement(UIView* parent, engine::Transform* contentParent) {
  DialogManager::ShowSimpleList(AddChildOptions(parent, contentParent), {}, "Add Child Element",
                                FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::PLUS));
}

std::shared_ptr<OptionData> DiagramWindowView::DiagramElementOption(
    UIView* parent, engine::Transform* contentParent) {
  engine::Ref<UIView> held(parent);
  engine::Ref<engine::Transform> node(contentParent);
  // The record is created inside the callback, not with the option, so choosing the entry twice
  // adds two separate elements.
  return std::make_shared<OptionData>(
      "Diagram Element", DiagramWindowData::icon(), engine::Delegate<>([held, node] {
        if (held)
          ResourceElementBaseExtensions::AddAsChildElement(
              held.get(), std::make_shared<DiagramElementData>(), node.get());
      }));
}

std::shared_ptr<OptionData> DiagramWindowView::SetBackgroundURL() {
  engine::Ref<DiagramWindowView> self(this);
  return std::make_shared<OptionData>(
      "Set Background Image URL",
      FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::FILE_IMAGE),
      engine::Delegate<>([self] {
        // dynamic_cast of a null pointer gives null, so a vanished view, a missing record and a
        // record of another kind all end here without a prompt.
        auto* record = self ? dynamic_cast<DiagramWindowData*>(self->data.get()) : nullptr;
        if (!record) return;
        DialogManager::ShowPrompt(
            "URL", engine::Delegate<std::string>([self](std::string text) {
              // The prompt is answered later, so the record is looked up again instead of being
              // captured; by then the view may be gone or hold another record.
              if (auto* r = self ? dynamic_cast<DiagramWindowData*>(self->data.get()) : nullptr)
                r->backgroundUrl(text);
            }),
            record->backgroundUrl(), "OK", "Set Background Image URL",
            FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::FILE_IMAGE),
            engine::Delegate<>([self] {
              if (auto* r = self ? dynamic_cast<DiagramWindowData*>(self->data.get()) : nullptr)
                r->backgroundUrl("");
            }),
            "REMOVE IMAGE");
      }));
}

std::shared_ptr<ImageData> DiagramWindowData::icon() {
  return FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::PROJECT_DIAGRAM);
}

void DiagramWindowData::GetIconImageData(IconCallback callback) const {
  // Wraps the caller's callback: an image from the base passes through unchanged, and a null one
  // is replaced by the default icon before the caller sees it.
  ResourceWindowData::GetIconImageData(
      [callback](std::shared_ptr<ImageData> image) { callback(image ? image : icon()); });
}

std::string DiagramWindowData::backgroundUrl() const {
  // A missing property and one without data both read as an empty string, so callers need no null
  // check.
  auto entry = GetPropertyData<StringPropertyData>("backgroundUrl");
  return entry && entry->data ? *entry->data : std::string();
}

void DiagramWindowData::backgroundUrl(const std::string& url) {
  // The property name must match the one the getter reads, or a stored address would not be found
  // again.
  SetPropertyData(std::make_shared<StringPropertyData>("backgroundUrl", url));
}

void DiagramWindowData::Draw() {
  // The shared window code is given the one part specific to this kind: the component to put on
  // the scene object. The lambda spells out its return type so that the derived pointer converts
  // to ResourceWindowView.
  WindowKinds::DrawWindow(*this, [](engine::SceneObject& made) -> ResourceWindowView* {
    return made.AddComponent<DiagramWindowView>();
  });
}

}  // namespace Quorvanta::UI::ResourceUI
