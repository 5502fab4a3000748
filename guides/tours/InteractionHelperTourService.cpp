/*
 * Adapts the interaction helper tours to the TourService interface by forwarding start, listing
 * and adding to the controller and its dialogs, and registers one instance during static
 * initialization.
 */
#include "guides/tours/InteractionHelperController.h"
#include "guides/tours/TourDialogs.h"
#include "ui/TourService.h"

namespace Quorvanta {

namespace {

// The tour controller behind the tour service slot of the lower floors.
class InteractionHelperTourService : public TourService {
 public:
  void Start(const std::string& id) override {
    InteractionHelperController::StartInteractionHelperProcedure(id);
  }

  std::vector<Tour> Tours() const override {
    std::vector<Tour> tours;
    for (const auto& record : InteractionHelperController::interactionHelperResourceDatas())
      if (record) tours.push_back({record->id, record->name});
    return tours;
  }

  void AskAdd() override {
    UI::ResourceUI::InteractionHelper::TourDialogs::AskAddInteractionHelper();
  }
};

// Exists for its side effect; the function-local static keeps the registered pointer valid after
// the lambda returns.
const bool registered = [] {
  static InteractionHelperTourService service;
  TourService::Register(&service);
  return true;
}();

}  // namespace

}  // namespace Quorvanta
