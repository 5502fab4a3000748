#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/math/Vector3.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::InteractionSystem {

// Where an action object's choices are shown: the resource UI installs the popup that
// shows them; without one the choices are not shown.
class OptionsPopup {
 public:
  using Show = std::function<void(const std::string& actionObjectId, UI::OptionDataList options,
                                  std::optional<engine::Vector3> position)>;
  static Show& show();
};

}  // namespace Quorvanta::InteractionSystem
