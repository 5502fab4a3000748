// {"guide_add_on": "teleport" | "more_info" | "link" | "window" | "tour"}: presses that
// add-on button of the guide top bar with the pointer, as a user does: a press and a
// release on the button's middle, through the event system into the main canvas.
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

LearnerOutcome GuideAddOn(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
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
  return {true, "pressed"};
}

// It writes the screen pointer, so VR plays skip it.
const LearnerSteps::Registrar registered("guide_add_on", {true, &GuideAddOn, {}});

}  // namespace

}  // namespace Quorvanta::App
