#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

// The procedure guide an element starts: `key` is the guide window record's id and
// `answerId` the card the guide leads to (empty for the guide's own target).
class ProcedureGuidePropertyData : public PropertyData {
 public:
  // Called with the guide's score and the id of the end card reached.
  using OnPGCompleted = std::function<void(float score, const std::string& answerId)>;

  ProcedureGuidePropertyData() = default;
  ProcedureGuidePropertyData(std::string procedureGuideId, std::string answerId_)
      : PropertyData(std::move(procedureGuideId)), answerId(std::move(answerId_)) {}
  PropertyDataPtr Clone() const override {
    return std::make_shared<ProcedureGuidePropertyData>(key, answerId.value_or(""));
  }

  // Starts the guide towards `answerId`.
  void StartProcedureGuide(const OnPGCompleted& onPGCompleted) const;
  // An empty `targetId` stands for the property's own `answerId`. Until guides can run
  // from an element the request is only logged and counted.
  void StartProcedureGuide(const std::string& targetId, const OnPGCompleted& onPGCompleted) const;
  // The label of the drawn view of the guide, or empty.
  std::string ProcedureGuideName() const;

  // Requests to start a guide made so far in this world, for reports and tests.
  static int& startRequests();

  std::optional<std::string> answerId;
};

}  // namespace Quorvanta::UI::ResourceUI
