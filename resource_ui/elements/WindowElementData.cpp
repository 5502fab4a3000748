/*
 * Gives an element's record typed access to its add-ons and hides or locks the element by the
 * answer it waits for. The add-on setters store the entry first and then tell the bound view, if
 * there is one, which part to refresh. Answers come in through OnAnswerDependentElementUpdated,
 * which judges them with the answer-dependent property and keeps the result in a locked or a
 * visible flag; isHidden reads the visible one.
 */
#include "resource_ui/elements/WindowElementData.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/InteractionHelperPropertyData.h"
#include "resource_ui/elements/ProcedureGuidePropertyData.h"
#include "resource_ui/elements/ResourceWindowTogglePropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "resource_ui/elements/WindowElementView.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// Entries are stored and looked up under these names, so a changed name would no longer find the
// entries saved under the old one.
constexpr const char* kHelpText = "helpText";
constexpr const char* kExternalLink = "externalLink";
constexpr const char* kIsVertical = "isVertical";

// A missing entry and one without data both read as empty; otherwise the text comes through the
// translation for this record's id.
std::string Text(const UIData& record, const char* key) {
  auto entry = record.GetPropertyData<StringPropertyData>(key);
  return entry && entry->data ? entry->GetTranslation(record.id) : std::string();
}
}  // namespace

// ---- answer dependence

std::shared_ptr<UIData> AnswerDependentPropertyData::answerDependentParentUIData() const {
  // Here `key` is the id of the record that holds the answer, not of the element that depends on
  // it. Without a loader the result is null.
  UIRootLoader* loader = UIRootLoader::Instance();
  return loader ? loader->GetSceneData(key) : nullptr;
}

bool AnswerDependentPropertyData::IsCorrectAnswer() const {
  std::string answer;
  // A missing record, one that holds no answers and one not answered yet all leave the answer
  // empty, and the empty text is then judged like any other.
  if (auto* holder = dynamic_cast<IAnswerHolder*>(answerDependentParentUIData().get()))
    answer = holder->CurrentAnswer().value_or("");
  return IsCorrectAnswer(answer);
}

AnswerDependentPropertyData::Mode AnswerDependentPropertyData::EffectiveMode() const {
  if (mode == Mode::Locked || mode == Mode::Hidden) return mode;
  // The flag is shared by all properties, so the first unknown mode is logged and later ones fall
  // back to hidden silently. Callers therefore have just two modes to handle.
  static bool logged = false;
  if (!logged) {
    logged = true;
    engine::Log::Warning("an answer-dependent mode of " +
                         std::to_string(static_cast<int32_t>(mode)) + " reads as hidden");
  }
  return Mode::Hidden;
}

// ---- the element record

WindowElementView* WindowElementData::elementView() const {
  return dynamic_cast<WindowElementView*>(resourceElement.get());
}

std::shared_ptr<InspectionTargetPropertyData> WindowElementData::inspectionTargetPropertyData()
    const {
  return GetPropertyData<InspectionTargetPropertyData>();
}
void WindowElementData::inspectionTargetPropertyData(
    std::shared_ptr<InspectionTargetPropertyData> value) {
  // The entry is stored by its own kind, so a null names none: the record keeps what it has.
  if (!value) {
    engine::Log::Error("UI record \"" + id + "\": no teleport target given; the add-on is kept");
    return;
  }
  // When the store call reports failure the view is not told. The other setters that take a typed
  // property follow the same order: store, check, then refresh, so a view that reads the record
  // finds the new entry.
  if (!SetPropertyDataOfType(std::move(value))) return;
  if (WindowElementView* view = elementView()) view->SetInspectionTarget();
}

std::shared_ptr<ToolPropertyData> WindowElementData::toolPropertyData() const {
  return GetPropertyData<ToolPropertyData>();
}
void WindowElementData::toolPropertyData(std::shared_ptr<ToolPropertyData> value) {
  if (!SetPropertyDataOfType(std::move(value))) return;
  if (WindowElementView* view = elementView()) view->SetTool();
}

std::string WindowElementData::moreInfo() const {
  return Text(*this, kHelpText);
}
void WindowElementData::moreInfo(const std::string& text) {
  // An empty text is stored as an entry too and not removed; moreInfo() then returns empty, just
  // as it does without an entry.
  SetPropertyData(std::make_shared<StringPropertyData>(kHelpText, text));
  if (WindowElementView* view = elementView()) view->SetMoreInfo();
}

std::string WindowElementData::NormalizeExternalLink(const std::string& link) {
  // Testing for "http" alone lets "https" links pass unchanged as well. An empty link stays empty,
  // so "no link" does not turn into a bare prefix.
  if (link.empty() || link.starts_with("http")) return link;
  return "http://" + link;
}

std::string WindowElementData::externalLink() const {
  const std::string stored = Text(*this, kExternalLink);
  const std::string link = NormalizeExternalLink(stored);
  // A document may carry a link its setter never saw: it still reaches the browser as a
  // web address.
  if (link != stored && !linkMendLogged_) {
    // Callers may read the link often, so the warning appears once per record object. The flag is
    // mutable because this getter is const. The stored entry itself is not changed.
    linkMendLogged_ = true;
    engine::Log::Warning("the link \"" + stored + "\" of UI record \"" + id + "\" opens as \"" +
                         link + "\"");
  }
  return link;
}
void WindowElementData::externalLink(const std::string& link) {
  // The prefix is added before storing, so the getter has nothing to mend in a link that was set
  // here.
  SetPropertyData(std::make_shared<StringPropertyData>(kExternalLink, NormalizeExternalLink(link)));
  if (WindowElementView* view = elementView()) view->SetExternalLink();
}

std::shared_ptr<InteractionHelperPropertyData> WindowElementData::interactionHelper() const {
  return GetPropertyData<InteractionHelperPropertyData>();
}
void WindowElementData::interactionHelper(std::shared_ptr<InteractionHelperPropertyData> value) {
  if (!SetPropertyDataOfType(std::move(value))) return;
  if (WindowElementView* view = elementView()) view->SetInteractionHelper();
}

std::shared_ptr<ActionObjectPropertyData> WindowElementData::actionObject() const {
  return GetPropertyData<ActionObjectPropertyData>();
}
void WindowElementData::actionObject(std::shared_ptr<ActionObjectPropertyData> value) {
  if (!SetPropertyDataOfType(std::move(value))) return;
  // The strip has no button for goals: only the name changes.
  if (WindowElementView* view = elementView()) view->SetLabel();
}

std::shared_ptr<ResourceWindowTogglePropertyData> WindowElementData::resourceWindowToggle() const {
  return GetPropertyData<ResourceWindowTogglePropertyData>();
}
void WindowElementData::resourceWindowToggle(
    std::shared_ptr<ResourceWindowTogglePropertyData> value) {
  if (!SetPropertyDataOfType(std::move(value))) return;
  if (WindowElementView* view = elementView()) view->SetResourceWindowToggle();
}

std::shared_ptr<ProcedureGuidePropertyData> WindowElementData::procedureGuide() const {
  return GetPropertyData<ProcedureGuidePropertyData>();
}
void WindowElementData::procedureGuide(std::shared_ptr<ProcedureGuidePropertyData> value) {
  if (!SetPropertyDataOfType(std::move(value))) return;
  if (WindowElementView* view = elementView()) view->SetProcedureGuide();
}

std::shared_ptr<AnswerDependentPropertyData> WindowElementData::answerDependentProperty() const {
  // The record's own test comes first: an entry on a record that does not count as
  // answer-dependent is ignored, and the callers below treat null as "waits for no answer".
  if (!isAnswerDependentElement()) return nullptr;
  return GetPropertyData<AnswerDependentPropertyData>();
}

bool WindowElementData::isVertical() const {
  auto entry = GetPropertyData<BoolPropertyData>(kIsVertical);
  return entry && entry->data;
}
void WindowElementData::isVertical(bool value) {
  SetPropertyData(std::make_shared<BoolPropertyData>(kIsVertical, value));
}

bool WindowElementData::isHidden() const {
  // The order matters: edit mode wins over both hiding rules, so an editor can still reach an
  // element that waits for an answer. The base rule is asked last and can still hide an element
  // whose answer was correct.
  if (AdminEditMode()) return false;
  if (!isAnswerDependentVisible && answerDependentProperty()) return true;
  return UIData::isHidden();
}

void WindowElementData::OnAnswerDependentElementUpdated(const std::string& answerId,
                                                        const std::string& answer) {
  auto property = answerDependentProperty();
  // Answers to other questions leave both flags alone. For an element in hidden mode with `key`
  // "q1", a wrong answer to "q1" clears the visible flag, so isHidden() returns true outside edit
  // mode; a correct one sets it and leaves the decision to the base rule.
  if (!property || property->key != answerId) return;
  const bool correct = property->IsCorrectAnswer(answer);
  WindowElementView* view = elementView();
  if (property->EffectiveMode() == AnswerDependentPropertyData::Mode::Locked) {
    // A locked element stays visible: this branch returns before the visible flag is touched. A
    // later wrong answer locks it again.
    isAnswerDependentLocked = !correct;
    if (view) view->SetLocked();
    return;
  }
  // Set before the view is told, because isHidden() reads this flag.
  isAnswerDependentVisible = correct;
  if (view) view->SetHidden();
  // The children's views are refreshed as well, while their records keep their own flags. A child
  // that has no view yet is skipped.
  for (const auto& child : children()) {
    if (child && child->resourceElement) child->resourceElement->SetHidden();
  }
}

}  // namespace Quorvanta::UI::ResourceUI
