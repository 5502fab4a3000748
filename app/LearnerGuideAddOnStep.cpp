// {"guide_add_on": "teleport" | "more_info" | "link" | "window" | "tour", "expect": text}:
// presses that add-on button of the guide top bar with the pointer, as a user does: a press
// and a release on the button's middle, through the event system into the main canvas. The
// step fails when the press did nothing: no alert, no address opened, no move, the card's
// window not shown, its tour neither shown nor queued; with "expect", also when the result
// differs from that text.
#include <algorithm>
#include <map>
#include <string>

#include "app/LearnerScreenPress.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/tours/InteractionHelperController.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/InteractionHelperPropertyData.h"
#include "resource_ui/elements/ResourceWindowTogglePropertyData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/dialogs/DialogAlert.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::ProcedureGuideTopBar;

constexpr const char* kUsage =
    R"(the guide add-on is "teleport", "more_info", "link", "window" or "tour")";

const char* ChildName(const std::string& name) {
  static const std::map<std::string, const char*> names = {
      {"teleport", ProcedureGuideTopBar::kTeleport},
      {"more_info", ProcedureGuideTopBar::kMoreInfo},
      {"link", ProcedureGuideTopBar::kExternalLink},
      {"window", ProcedureGuideTopBar::kResourceWindow},
      {"tour", ProcedureGuideTopBar::kHelp}};
  const auto found = names.find(name);
  return found != names.end() ? found->second : nullptr;
}

using LearnerScreen::Middle;
using LearnerScreen::PressAt;

// A shown alert whose body is the text.
bool AlertShows(const std::string& body) {
  for (auto* alert : engine::FindObjectsOfType<UI::DialogAlert>()) {
    if (alert->sceneObject()->activeInHierarchy() && alert->bodyText == body) return true;
  }
  return false;
}

// The card's window, when the press showed it.
LearnerOutcome WindowShown(const UI::ResourceUI::GuideCardElementData* card) {
  const auto toggle = card ? card->resourceWindowToggle() : nullptr;
  if (toggle == nullptr) return {false, "the card names no window"};
  UI::ResourceUI::UIRootLoader* loader = UI::ResourceUI::UIRootLoader::Instance();
  auto* view = dynamic_cast<UI::ResourceUI::ResourceWindowView*>(
      loader ? loader->GetResourceElementById(toggle->key) : nullptr);
  if (view == nullptr || !view->isVisible())
    return {false, "the window " + toggle->key + " is not shown"};
  return {true, "opened " + toggle->ResourceWindowName()};
}

// The card's tour, when the press showed it or queued it behind the one shown.
LearnerOutcome TourStarted(const UI::ResourceUI::GuideCardElementData* card) {
  using Tours = InteractionHelperController;
  const auto tour = card ? card->interactionHelper() : nullptr;
  if (tour == nullptr) return {false, "the card names no tour"};
  const std::string name = tour->GetInteractionHelperName();
  const auto current = Tours::currentProcedure();
  if (current != nullptr && current->id == tour->key) return {true, "showing " + name};
  const auto& queued = Tours::queue();
  if (std::find(queued.begin(), queued.end(), tour->key) != queued.end())
    return {true, "queued " + name};
  return {false, "the tour " + tour->key + " is neither shown nor queued"};
}

LearnerOutcome Pressed(const std::string& name, const UI::ResourceUI::GuideCardElementData* card,
                       size_t urls, const engine::Camera* eyes, const engine::Vector3& before) {
  if (name == "more_info") {
    const std::string text = card ? card->moreInfo() : std::string();
    return AlertShows(text) ? LearnerOutcome{true, "alert shown: " + text}
                            : LearnerOutcome{false, "the press showed no alert"};
  }
  if (name == "link") {
    const auto& opened = engine::Host::openedUrls();
    return opened.size() > urls ? LearnerOutcome{true, "opened " + opened.back()}
                                : LearnerOutcome{false, "no address opened"};
  }
  if (name == "teleport") {
    const bool moved = eyes && (eyes->transform()->position() - before).magnitude() > 0.01f;
    return moved ? LearnerOutcome{true, "moved"} : LearnerOutcome{false, "the view did not move"};
  }
  if (name == "window") return WindowShown(card);
  return TourStarted(card);
}

LearnerOutcome GuideAddOn(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                          LearnerContext& context) {
  if (!argument.is_string()) return {false, kUsage};
  const std::string name = argument.get<std::string>();
  const char* child = ChildName(name);
  if (child == nullptr) return {false, kUsage};
  const auto shown = [child]() -> engine::Button* {
    auto& bar = UI::ResourceUI::ProcedureGuideWindowData::topBar();
    engine::Button* button = bar ? bar->AddOnButton(child) : nullptr;
    return button && button->sceneObject()->activeInHierarchy() ? button : nullptr;
  };
  engine::Button* button = LearnerUi::WaitFor(context, shown);
  if (button == nullptr) return {false, "the guide bar shows no \"" + name + "\" button"};
  const auto* rect = dynamic_cast<const engine::RectTransform*>(button->transform());
  if (rect == nullptr) return {false, "the \"" + name + "\" button has no place"};
  auto card = std::dynamic_pointer_cast<UI::ResourceUI::GuideCardElementData>(
      UI::ResourceUI::ProcedureGuideModel::Get().currentCard());
  const size_t urls = engine::Host::openedUrls().size();
  engine::Camera* eyes = engine::Camera::main();
  const engine::Vector3 before = eyes ? eyes->transform()->position() : engine::Vector3();
  PressAt(Middle(*rect), context);
  context.Frames(LearnerUi::kSettleFrames);
  return LearnerUi::Checked(step, Pressed(name, card.get(), urls, eyes, before));
}

// It writes the screen pointer, so VR plays skip it.
const LearnerSteps::Registrar registered("guide_add_on", {true, &GuideAddOn, {}});

}  // namespace

}  // namespace Quorvanta::App
