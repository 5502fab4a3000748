#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI {

class ImageData;
class QuorvantaButton;
class SimulationUIEditorBarView;

// The front of the admin edit-mode top bar: creates the bar the first time edit mode is
// switched on and forwards to it.
class SimulationUIEditorBar {
 public:
  // Subscribes Show to the admin edit-mode switch; once per world.
  static void Initialize();
  // The bar, or null before edit mode was first on (or after its scene object went).
  static SimulationUIEditorBarView* view();
  // Creates the bar when `show` is set and there is none, then shows or hides it.
  static void Show(bool show);
  // Null (nothing added) while there is no bar.
  static QuorvantaButton* AddButton(const std::string& text, std::shared_ptr<ImageData> icon,
                                    engine::Delegate<> onClick);
  static void RemoveButton(QuorvantaButton* button);

  // A guided tour as the tour dropdown lists it.
  struct Tour {
    std::string id;
    std::string name;
  };
  // The tour dropdown's options after "Add New Interaction Helper": tours without "[" first,
  // then the ones with "[" grouped by the text before it; a group of several becomes one
  // folder option listing the members by the text from their "[".
  static std::vector<std::shared_ptr<OptionData>> TourOptions(
      const std::vector<Tour>& tours, engine::Delegate<std::string> startTour);
};

}  // namespace Quorvanta::UI
