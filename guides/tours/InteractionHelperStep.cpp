/*
 * Stores a tour step's settings as typed entries in a property bag and applies them to the scene
 * when the step is loaded. LoadStep teleports, sets the tool, installs the completion hook and
 * then sets the highlight; the slide kind shows its panel after that. A goal can complete while
 * its hook is being installed, which moves the tour on in the middle of a load, so the later
 * stages check whether this step still counts. The load token ties the hooks to one load:
 * replacing or dropping it turns them all off. The scene's functions are optional and are tested
 * before use.
 */
#include "guides/tours/InteractionHelperStep.h"

#include "guides/tours/InteractionHelperController.h"
#include "interaction/ActionObjectController.h"
#include "interaction/GroupAction.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

namespace Ext = PropertyDataExtensions;

namespace {
constexpr const char* kExternalLink = "externalLink";
constexpr const char* kUIElement = "UIElement";
constexpr const char* kPullAOFromPG = "pullAOFromPG";

// A missing entry and an entry without a value both read as an empty string, so callers cannot
// tell them apart.
std::string Text(const PropertyBag& bag, const char* key) {
  auto entry = Ext::GetPropertyData<StringPropertyData>(bag, key);
  return entry && entry->data ? *entry->data : std::string();
}
}  // namespace

std::shared_ptr<InspectionTargetPropertyData> InteractionHelperStep::inspectionTargetPropertyData()
    const {
  return Ext::GetPropertyData<InspectionTargetPropertyData>(propertyData);
}
void InteractionHelperStep::inspectionTargetPropertyData(
    std::shared_ptr<InspectionTargetPropertyData> value) {
  if (!value) {
    Ext::DeletePropertyDataOfType(propertyData, typeid(InspectionTargetPropertyData));
    return;
  }
  Ext::SetPropertyDataOfType(propertyData, std::move(value));
}
std::shared_ptr<ToolPropertyData> InteractionHelperStep::toolPropertyData() const {
  return Ext::GetPropertyData<ToolPropertyData>(propertyData);
}
void InteractionHelperStep::toolPropertyData(std::shared_ptr<ToolPropertyData> value) {
  // Null removes the entry altogether, and LoadStep then closes the active tool instead of opening
  // one.
  if (!value) {
    Ext::DeletePropertyDataOfType(propertyData, typeid(ToolPropertyData));
    return;
  }
  Ext::SetPropertyDataOfType(propertyData, std::move(value));
}
std::string InteractionHelperStep::externalLink() const {
  return Text(propertyData, kExternalLink);
}
void InteractionHelperStep::externalLink(const std::string& value) {
  Ext::SetPropertyData(propertyData, std::make_shared<StringPropertyData>(kExternalLink, value));
}
std::shared_ptr<ActionObjectPropertyData> InteractionHelperStep::actionObjectPropertyData() const {
  return Ext::GetPropertyData<ActionObjectPropertyData>(propertyData);
}
void InteractionHelperStep::actionObjectPropertyData(
    std::shared_ptr<ActionObjectPropertyData> value) {
  // Without this entry the step no longer waits for an action, so the panel offers its Next or
  // final button again.
  if (!value) {
    Ext::DeletePropertyDataOfType(propertyData, typeid(ActionObjectPropertyData));
    return;
  }
  Ext::SetPropertyData(propertyData, std::move(value));
}
std::string InteractionHelperStep::UIElement() const {
  return Text(propertyData, kUIElement);
}
void InteractionHelperStep::UIElement(const std::string& value) {
  // An empty path is stored like any other value; LoadStep takes it as no highlight.
  Ext::SetPropertyData(propertyData, std::make_shared<StringPropertyData>(kUIElement, value));
}
bool InteractionHelperStep::pullAOFromPG() const {
  auto entry = Ext::GetPropertyData<BoolPropertyData>(propertyData, kPullAOFromPG);
  // A step that never stored the flag reads as false, so it uses its own goals.
  return entry && entry->data;
}
void InteractionHelperStep::pullAOFromPG(bool value) {
  Ext::SetPropertyData(propertyData, std::make_shared<BoolPropertyData>(kPullAOFromPG, value));
}
bool InteractionHelperStep::stepCompletionControlledByActionObject() const {
  // The entry's presence alone decides, whatever goals it holds.
  return actionObjectPropertyData() != nullptr;
}

std::function<void()> InteractionHelperStep::NextStepHook() {
  // The hook holds the token weakly: it may outlive the step in a scene callback without keeping
  // the load current.
  std::weak_ptr<int> token = loadToken_;
  return [token, this] {
    // The token lives with this step, so `this` is alive while it has not expired.
    if (token.expired()) return;
    auto tour = InteractionHelperController::currentProcedure();
    if (!tour) return;
    // On the last step Next would only load this step again, and a goal that is already
    // met would fire again at once.
    if (tour->currentStep().get() == this && tour->currentStepIndex() == tour->totalSteps() - 1)
      return;
    InteractionHelperController::NextStep();
  };
}

void InteractionHelperStep::LeaveStep() {
  // The hooks hold only weak copies, so dropping this one pointer expires them all, including
  // those still attached to scene objects.
  loadToken_.reset();
}

void InteractionHelperStep::HookActionObject() {
  auto own = actionObjectPropertyData();
  // A step without an action entry installs no hook, even when pullAOFromPG is set.
  if (!own) return;
  if (pullAOFromPG()) {
    auto& find = InteractionHelperController::scene().guideActionObject;
    auto addOn = find ? find() : nullptr;
    // With nothing to pull from the scene, the step's own goals are not used as a fallback.
    if (!addOn || !addOn->actionObjects || addOn->actionObjects->empty()) return;
    // Only a single pulled goal is hooked here. With two or more, control falls through to the
    // step's own entry below.
    if (addOn->actionObjects->size() == 1) {
      const auto& goal = addOn->actionObjects->front();
      auto* action = goal
                         ? InteractionSystem::ActionObjectController::FindActionByID(goal->actionID)
                         : nullptr;
      if (auto* group = dynamic_cast<InteractionSystem::GroupAction*>(action)) {
        // Each child still running moves the tour on once when it finishes.
        for (const auto& child : group->ChildActions) {
          InteractionSystem::ActionObject* c = child.get();
          // A finished child is passed over, so only children that are still running get a
          // listener.
          if (!c || c->isFinished) continue;
          auto hook = NextStepHook();
          // The flag is shared, so copies of the callback see the same value, and each child has
          // its own flag. Two running children can therefore move the tour on twice.
          auto once = std::make_shared<bool>(false);
          c->OnFinishActions.AddListener(engine::Delegate<>([hook, once] {
            if (*once) return;
            *once = true;
            hook();
          }));
        }
        return;
      }
      // After the hooks already there; the step's own hook only runs while it is loaded.
      auto before = addOn->onComplete;
      auto hook = NextStepHook();
      // Loading this step again wraps the callback once more. The older hook inside the chain then
      // finds its token expired, so one completion still calls NextStep once.
      addOn->onComplete = [before, hook] {
        if (before) before();
        hook();
      };
      return;
    }
  }
  // Set before Initialize, so a goal that is already met finds the hook in place.
  own->onComplete = NextStepHook();
  own->Initialize();
}

void InteractionHelperStep::LoadStep() {
  // A fresh token: hooks of an earlier load of this step stop working.
  loadToken_ = std::make_shared<int>(0);
  auto& scene = InteractionHelperController::scene();
  if (auto target = inspectionTargetPropertyData(); target && scene.teleport) {
    scene.teleport(target->key);
  }
  // A step without a tool closes whichever tool is active, so a tool does not carry over from the
  // step before.
  if (auto tool = toolPropertyData()) {
    if (scene.openTool) scene.openTool(tool->key);
  } else if (scene.closeActiveTool) {
    scene.closeActiveTool();
  }
  // Taken before the hook is installed, because moving on or loading again during that call can
  // drop or replace loadToken_. Testing the member afterwards could then see the token of a newer
  // load.
  std::weak_ptr<int> token = loadToken_;
  HookActionObject();
  // The hook may have advanced the tour at once; then this step is no longer shown.
  if (token.expired()) return;
  const std::string path = UIElement();
  if (!path.empty()) {
    InteractionHelperController::HighlightUIElement(path);
  } else {
    // Clears the highlight an earlier step may have left.
    InteractionHelperController::HideHighlight();
  }
}

EditorOptionList InteractionHelperStep::EditorOptions(EditorOptionList options) {
  auto& prompt = InteractionHelperController::scene().prompt;
  // Each entry keeps its own copy of the prompt function, so a menu stays usable after this call
  // returns but does not see a prompt set later. The name is kept as a bare pointer, so pass
  // string literals only.
  auto ask = [&prompt](const char* name) {
    return [prompt, name] {
      if (prompt) prompt(name);
    };
  };
  options.insert(options.begin(), {"Edit Text", "solid PENCIL_ALT", ask("Edit Text")});
  options.push_back(
      {"Set Teleport Location", "solid MAP_MARKER_ALT", ask("Set Teleport Location")});
  options.push_back({"Set Tool", "solid WRENCH", ask("Set Tool")});
  options.push_back({"Set External Link", "solid LINK", ask("Set External Link")});
  options.push_back({"Set Action Object", "regular PLAY_CIRCLE", ask("Set Action Object")});
  options.push_back({"Set UI Element Path", "solid TREE", ask("Set UI Element Path")});
  options.push_back({"Delete", "solid TRASH", ask("Delete Step")});
  return options;
}

EditorOptionList InteractionHelperSlideStep::EditorOptions(EditorOptionList options) {
  auto& prompt = InteractionHelperController::scene().prompt;
  // Inserted before the base call, which puts "Edit Text" in front of it. Given one option X, the
  // menu starts "Edit Text", "Edit Image URL", X, and the scene settings follow.
  options.insert(options.begin(), {"Edit Image URL", "solid LINK", [prompt] {
                                     if (prompt) prompt("Edit Image URL");
                                   }});
  return InteractionHelperStep::EditorOptions(std::move(options));
}

std::shared_ptr<InteractionHelperStep> InteractionHelperStep::Clone() const {
  // The copy is a slide step even when this one is not, with an empty image address. The slide
  // kind's Clone relies on that type for its cast, so change the two together.
  auto copy = std::make_shared<InteractionHelperSlideStep>(text, std::string());
  if (auto target = inspectionTargetPropertyData()) {
    copy->inspectionTargetPropertyData(std::make_shared<InspectionTargetPropertyData>(target->key));
  }
  if (auto tool = toolPropertyData()) {
    copy->toolPropertyData(std::make_shared<ToolPropertyData>(tool->key));
  }
  // Empty strings are left out, so the copy gets no entry for a setting that reads as unset.
  if (!externalLink().empty()) copy->externalLink(externalLink());
  if (!UIElement().empty()) copy->UIElement(UIElement());
  if (auto ao = actionObjectPropertyData()) {
    auto goals = std::make_shared<std::vector<ActionObjectPropertyData::GoalPtr>>();
    for (const auto& goal : *ao->actionObjects) {
      // Null goals are dropped, and the others become new objects, so editing the copy leaves this
      // step's goals alone. A goal without an expected state gets an empty name. The completion
      // callback is not carried over.
      if (!goal) continue;
      goals->push_back(std::make_shared<ActionObjectPropertyData::Goal>(
          goal->actionID, goal->expectedStateName.value_or("")));
    }
    copy->actionObjectPropertyData(std::make_shared<ActionObjectPropertyData>(goals));
  }
  // Written even when false, so the copy has this entry whether or not the original did.
  copy->pullAOFromPG(pullAOFromPG());
  return copy;
}

void InteractionHelperSlideStep::LoadStep() {
  // The scene is set up before the panel is shown; a goal met during this call may already have
  // moved the tour to another step.
  InteractionHelperStep::LoadStep();
  auto& scene = InteractionHelperController::scene();
  auto current = InteractionHelperController::currentProcedure();
  // Shown only while it is still the tour's current step (a hook may have moved on).
  if (current && current->currentStep().get() == this && scene.showSlide) scene.showSlide();
}

std::shared_ptr<InteractionHelperStep> InteractionHelperSlideStep::Clone() const {
  auto copy = InteractionHelperStep::Clone();
  // The base Clone built a slide step, which makes this static cast valid; only the image address
  // is still to be filled in.
  static_cast<InteractionHelperSlideStep&>(*copy).imageUrl = imageUrl;
  return copy;
}

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
