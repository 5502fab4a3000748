#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::Globalization {

// Sets a member of a component (or activates a scene object) to the value chosen by the
// current language, region or measurement system, in the scenario-parameters stage of the
// scenario load.
class GlobalizedParameter : public engine::Behaviour {
 public:
  QV_CLONEABLE(GlobalizedParameter)

  enum class ArgumentType : int32_t { Language = 0, Region = 1, Measurement = 2 };

  std::string description;
  engine::Ref<engine::SceneObject> targetSceneObject;
  engine::Ref<engine::Component> targetComponent;
  // A member name, "active", or a component type name and a member name joined by ".".
  std::string targetProperty;
  ArgumentType argumentType = ArgumentType::Language;
  std::vector<std::string> ArgumentOptions;
  std::vector<std::string> ArgumentValues;
  std::string setValue;

  // The option name of the current language ("EN_US"), region ("ZA") or measurement
  // system ("Metric"); empty for an unknown argument type.
  std::string CurrentOption() const;
  // Chooses the value and sets it; an option that does not match, a missing value or an
  // unknown argument type sets nothing.
  void Apply();
  void SetParameter();
  void SetPropertyWithValue(std::string value);
  // "(1, 2.5, 3)" or "1,2.5,3"; nullopt with fewer than three numbers.
  static std::optional<engine::Vector3> StringToVector3(const std::string& text);

  void OnEnable() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::Globalization
