#pragma once

#include <string>

#include "guides/procedure/GuideCardElementData.h"

namespace Quorvanta::UI::ResourceUI {

// One step of a procedure guide: a question card whose child cards are its answers.
class ProcedureGuideCardElementData : public GuideCardElementData {
 public:
  ProcedureGuideCardElementData() = default;
  explicit ProcedureGuideCardElementData(const std::string& text) : GuideCardElementData(text) {}
  explicit ProcedureGuideCardElementData(const UIData& data) : GuideCardElementData(data) {}

  GuideModel& guideModel() const override;

  // Makes the card the active one: at once when the scenario has finished loading;
  // otherwise the activation is queued in the loader's PG bucket, which the first-card
  // step runs. A card not held by a shared pointer cannot be queued and is skipped with a
  // warning.
  void SetAsActiveCard() override;
};

}  // namespace Quorvanta::UI::ResourceUI
