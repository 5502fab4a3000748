#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideTopBar.h"
#include "resource_ui/views/ResourceWindowData.h"

namespace Quorvanta::UI::ResourceUI {

// The guide window record, a resource window kind, and the process-wide state of the one
// running guide (each engine world starts it afresh). Only the state and its reset live
// here so far; the guide's initialisation, path finding and scoring come with the guide
// model.
class ProcedureGuideWindowData : public ResourceWindowData {
 public:
  using Card = std::shared_ptr<ProcedureGuideCardElementData>;

  ProcedureGuideWindowData() = default;
  explicit ProcedureGuideWindowData(const std::string& text) : ResourceWindowData(text) {}
  explicit ProcedureGuideWindowData(const UIData& data) : ResourceWindowData(data) {}

  // The load-time start through the guide model (nothing in assessment mode).
  void Initialize() override;
  bool InitializesOwnSubtree() const override { return true; }
  // An element's start towards `answerId`: its end tells `onPGCompleted` instead of the
  // learning resource. False when refused because another guide runs.
  bool Initialize(const std::string& answerId,
                  std::function<void(float, const std::string&)> onPGCompleted);
  // Creates the top bar on the first draw (shows it again later), then the window view;
  // nothing in assessment mode.
  using UIData::Draw;
  void Draw() override;
  float Score() const override;
  float PercentComplete() const override;
  void UpdateAttempt() override;
  void SubmitScore() override;

  // The guide that runs now.
  static std::shared_ptr<ProcedureGuideWindowData>& window();
  // The compact step bar, kept until Reset.
  static engine::Ref<ProcedureGuideTopBar>& topBar();
  // Every card that has initialised, in registration order.
  static std::vector<Card>& procedureGuideCards();
  // The cards made current so far; the last is the current card.
  static std::vector<Card>& activePath();
  // The running guide's current card (the guide model's); without one, the last card of
  // the active path, or none when that is empty.
  static Card currentProcedureGuideCard();
  // The card ids from the top of the correct path down to the target card.
  static std::vector<std::string>& correctAnswerPath();
  // Raised each time a card is made current.
  static engine::Signal<>& OnPGCardLoaded();

  // Clears the running guide: no window and no top bar, the registry and both paths
  // emptied, every OnPGCardLoaded listener dropped. Destroys nothing.
  static void Reset();
};

}  // namespace Quorvanta::UI::ResourceUI
