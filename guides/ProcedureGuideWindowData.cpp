#include "guides/ProcedureGuideWindowData.h"

#include "engine/runtime/PerWorld.h"
#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ProcedureGuideWindowData>("ProcedureGuideWindowData");
  return true;
}();

struct GuideState {
  std::shared_ptr<ProcedureGuideWindowData> window;
  engine::Ref<ProcedureGuideTopBar> topBar;
  std::vector<ProcedureGuideWindowData::Card> procedureGuideCards;
  std::vector<ProcedureGuideWindowData::Card> activePath;
  std::vector<std::string> correctAnswerPath;
  engine::Signal<> onPGCardLoaded;
};
engine::PerWorld<GuideState> state;
}  // namespace

std::shared_ptr<ProcedureGuideWindowData>& ProcedureGuideWindowData::window() {
  return state->window;
}

engine::Ref<ProcedureGuideTopBar>& ProcedureGuideWindowData::topBar() {
  return state->topBar;
}

std::vector<ProcedureGuideWindowData::Card>& ProcedureGuideWindowData::procedureGuideCards() {
  return state->procedureGuideCards;
}

std::vector<ProcedureGuideWindowData::Card>& ProcedureGuideWindowData::activePath() {
  return state->activePath;
}

std::vector<std::string>& ProcedureGuideWindowData::correctAnswerPath() {
  return state->correctAnswerPath;
}

engine::Signal<>& ProcedureGuideWindowData::OnPGCardLoaded() {
  return state->onPGCardLoaded;
}

void ProcedureGuideWindowData::Reset() {
  state->window.reset();
  state->topBar.reset();
  state->procedureGuideCards.clear();
  state->activePath.clear();
  state->correctAnswerPath.clear();
  state->onPGCardLoaded.Clear();
}

}  // namespace Quorvanta::UI::ResourceUI
