/*
 * Registers the procedure guide window as a record kind and keeps the state of the one running
 * guide, while running it is left to ProcedureGuideModel. A start comes either at load or from an
 * add-on through the hooks; both hand the base initialisation to the model as a callback and
 * record this window once the model accepts. Drawing then builds or reshows the top bar before the
 * window itself, and scores are read from the model. The static accessors hand out references into
 * per-world state, so callers change it in place until Reset empties it.
 */
#include "guides/ProcedureGuideWindowData.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/runtime/PerWorld.h"
#include "engine/ui/builders/UIFactory.h"
#include "guides/procedure/GuideModel.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "resource_ui/GuideRecordHooks.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/WindowKinds.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// The lambda runs while this file's statics are initialised, so the kind, the resource bar option
// and the hooks are in place without an explicit call; the bool merely carries its result.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ProcedureGuideWindowData>(GuideRecordHooks::kWindowKind);
  // The resource bar's entry "Procedure Guide Window".
  WindowKinds::RegisterChildKind(
      GuideRecordHooks::kWindowKind, [](UIView* parent, engine::Transform* node) {
        return WindowKinds::AddWindowOption(
            "Procedure Guide Window", [] { return std::make_shared<ProcedureGuideWindowData>(); },
            parent, node);
      });
  GuideRecordHooks::start() = [](const UIDataPtr& guide, const std::string& target,
                                 GuideRecordHooks::OnCompleted onCompleted) {
    // The cast is unchecked, so the guide passed in must be of this kind. A refused start returns
    // before anything is drawn.
    if (!static_cast<ProcedureGuideWindowData&>(*guide).Initialize(target, std::move(onCompleted)))
      return;
    // An add-on start draws the guide at once into the resource UI's root: its top bar is
    // what the learner answers on. A guide outside the bar is drawn by nothing else.
    UIRootLoader* loader = UIRootLoader::Instance();
    guide->Draw(loader ? loader->transform() : nullptr, true);
  };
  GuideRecordHooks::answers() = [](const UIDataPtr& guide) {
    return GuideModel::GetProcedureGuideAnswers(guide);
  };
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

// A current card of another type fails the cast and counts as no card, so the path is consulted
// next.
ProcedureGuideWindowData::Card ProcedureGuideWindowData::currentProcedureGuideCard() {
  // The guide model makes cards current as the learner answers; the path here is filled
  // only by callers that drive the registry themselves.
  if (Card card = std::dynamic_pointer_cast<ProcedureGuideCardElementData>(
          ProcedureGuideModel::Get().currentCard()))
    return card;
  const std::vector<Card>& path = activePath();
  return path.empty() ? nullptr : path.back();
}

std::vector<std::string>& ProcedureGuideWindowData::correctAnswerPath() {
  return state->correctAnswerPath;
}

engine::Signal<>& ProcedureGuideWindowData::OnPGCardLoaded() {
  return state->onPGCardLoaded;
}

void ProcedureGuideWindowData::Reset() {
  ProcedureGuideWindowView::Get().Reset();
  state->window.reset();
  state->topBar.reset();
  state->procedureGuideCards.clear();
  state->activePath.clear();
  state->correctAnswerPath.clear();
  state->onPGCardLoaded.Clear();
}

// shared_from_this needs the record to be held by a shared_ptr already. The base initialisation
// goes in as a callback, which leaves it to the model whether and when it runs; window() stays as
// it was if the model declines.
void ProcedureGuideWindowData::Initialize() {
  auto self = std::static_pointer_cast<ProcedureGuideWindowData>(shared_from_this());
  if (ProcedureGuideModel::Get().StartAtLoad(self, [this] { UIData::Initialize(); })) {
    window() = self;
  }
}

bool ProcedureGuideWindowData::Initialize(
    const std::string& answerId, std::function<void(float, const std::string&)> onPGCompleted) {
  auto self = std::static_pointer_cast<ProcedureGuideWindowData>(shared_from_this());
  if (!ProcedureGuideModel::Get().StartForCaller(
          self, [this] { UIData::Initialize(); }, answerId, std::move(onPGCompleted))) {
    return false;
  }
  window() = self;
  return true;
}

void ProcedureGuideWindowData::Draw() {
  if (!ProcedureGuideModel::Get().RunsInCurrentMode()) return;
  // The bar outlives a single draw: the first one creates it under the loader's root, or with no
  // parent if there is no loader, and later ones bring the same bar back with a transition.
  if (!topBar()) {
    UIRootLoader* loader = UIRootLoader::Instance();
    engine::SceneObject* object = engine::UIFactory::CreateUIObject(
        "ProcedureGuideTopBar", loader ? loader->transform() : nullptr);
    topBar() = object->AddComponent<ProcedureGuideTopBar>();
    topBar()->Draw();
  } else {
    topBar()->WindowTransition(true, false);
  }
  ResourceWindowData::Draw();
}

float ProcedureGuideWindowData::Score() const {
  return ProcedureGuideModel::Get().Score();
}

float ProcedureGuideWindowData::PercentComplete() const {
  return ProcedureGuideModel::Get().PercentComplete();
}

void ProcedureGuideWindowData::UpdateAttempt() {
  // The record's own attempt is updated in either case; the check below compares with the model's
  // window, not with window() here.
  ResourceWindowData::UpdateAttempt();
  // Only the running guide reports.
  if (ProcedureGuideModel::Get().state().window.get() == this) {
    ProcedureGuideModel::Get().UpdateAttempt();
  }
}

void ProcedureGuideWindowData::SubmitScore() {
  ProcedureGuideModel::Get().SubmitScore();
}

}  // namespace Quorvanta::UI::ResourceUI
