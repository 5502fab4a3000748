/*
 * Keeps one edit-mode bar per world and passes calls on to it. Initialize ties Show to the admin
 * switch, and the first Show(true) creates the view that later calls look up. Adding a button
 * before that returns null, so callers need the bar to exist first. TourOptions stands apart from
 * this state and only turns a list of tours into dropdown options.
 */
#include "resource_ui/SimulationUIEditorBar.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/PerWorld.h"
#include "engine/ui/builders/UIFactory.h"
#include "platform/AdminController.h"
#include "resource_ui/SimulationUIEditorBarView.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/WindowManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI {

namespace {

struct BarState {
  engine::Ref<SimulationUIEditorBarView> view;
  bool subscribed = false;
};

engine::PerWorld<BarState>& State() {
  static engine::PerWorld<BarState> state;
  return state;
}

}  // namespace

void SimulationUIEditorBar::Initialize() {
  BarState& state = State().Get();
  if (state.subscribed) return;
  // Without this flag a second call would add another listener, and each switch of edit mode would
  // run Show twice.
  state.subscribed = true;
  AdminController::Instance()->onAdminEditMode.AddListener(
      engine::Delegate<bool>([](bool on) { Show(on); }));
}

SimulationUIEditorBarView* SimulationUIEditorBar::view() {
  return State().Get().view.get();
}

void SimulationUIEditorBar::Show(bool show) {
  BarState& state = State().Get();
  // Switching edit mode off with no bar present creates nothing. An emptied reference counts as no
  // bar, so the next Show(true) builds a new one.
  if (!state.view && show) {
    engine::Transform* parent = nullptr;
    if (WindowManager* windows = WindowManager::Instance()) parent = windows->transform();
    engine::SceneObject* object = engine::UIFactory::CreateUIObject("ResourceUIEditorBar", parent);
    auto* bar = object->AddComponent<SimulationUIEditorBarView>();
    // Build has to come before Show, which fades through the canvas group that Build sets up.
    bar->Build();
    state.view = bar;
  }
  if (state.view) state.view->Show(show);
}

QuorvantaButton* SimulationUIEditorBar::AddButton(const std::string& text,
                                                  std::shared_ptr<ImageData> icon,
                                                  engine::Delegate<> onClick) {
  SimulationUIEditorBarView* bar = view();
  return bar != nullptr ? bar->AddButton(text, std::move(icon), std::move(onClick)) : nullptr;
}

void SimulationUIEditorBar::RemoveButton(QuorvantaButton* button) {
  if (SimulationUIEditorBarView* bar = view()) bar->RemoveButton(button);
}

std::vector<std::shared_ptr<OptionData>> SimulationUIEditorBar::TourOptions(
    const std::vector<Tour>& tours, engine::Delegate<std::string> startTour) {
  std::vector<std::shared_ptr<OptionData>> options;
  // Binds the id and the delegate by value, because the options are clicked after `tours` and this
  // call are gone.
  const auto start = [startTour](std::string id) {
    return engine::Delegate<>([startTour, id] {
      if (startTour) startTour(id);
    });
  };
  // The map sorts its keys, so this list keeps the groups in the order in which they first appear.
  std::vector<std::string> groupOrder;
  std::map<std::string, std::vector<Tour>> groups;
  for (const auto& tour : tours) {
    const auto bracket = tour.name.find('[');
    if (bracket == std::string::npos) {
      options.push_back(std::make_shared<OptionData>(tour.name, nullptr, start(tour.id)));
      continue;
    }
    // The text before the bracket is taken as it is, spaces included. "Intro [A]" and "Intro [B]"
    // share the group "Intro " and become one folder listing "[A]" and "[B]", while "Intro[C]"
    // falls into a separate group, "Intro".
    const std::string group = tour.name.substr(0, bracket);
    if (groups.find(group) == groups.end()) groupOrder.push_back(group);
    groups[group].push_back(tour);
  }
  for (const auto& group : groupOrder) {
    const auto& members = groups[group];
    // A lone member keeps its full name and starts directly, with no folder to open first.
    if (members.size() == 1) {
      options.push_back(
          std::make_shared<OptionData>(members[0].name, nullptr, start(members[0].id)));
      continue;
    }
    auto list = std::make_shared<OptionDataList>();
    for (const auto& member : members)
      list->options.push_back(std::make_shared<OptionData>(
          member.name.substr(member.name.find('[')), nullptr, start(member.id)));
    // The click handler shares ownership of `list`, which keeps the members alive as long as the
    // folder option.
    options.push_back(std::make_shared<OptionData>(
        group, FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::FOLDER),
        [list, group] { DialogManager::ShowSimpleList(list, {}, group, nullptr); }));
  }
  return options;
}

}  // namespace Quorvanta::UI
