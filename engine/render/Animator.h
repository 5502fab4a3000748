#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// The assets an animator plays: named only, since there is no animation here.
class RuntimeAnimatorController final : public Object {
 public:
  explicit RuntimeAnimatorController(std::string name) : Object(std::move(name)) {}
  static RuntimeAnimatorController* Create(std::string name);
};

class Avatar final : public Object {
 public:
  explicit Avatar(std::string name) : Object(std::move(name)) {}
  static Avatar* Create(std::string name);
};

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

// An animator's parameters by name: bools, floats, ints and triggers, as the animation
// state machine would read them. A parameter is created by its first set; reading one
// that was never set, or set with another type, gives the type's zero. Play calls are
// recorded.
class Animator final : public Behaviour {
 public:
  QV_CLONEABLE(Animator)

  Ref<RuntimeAnimatorController> runtimeAnimatorController;
  Ref<Avatar> avatar;
  float speed = 1.0f;
  bool applyRootMotion = false;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int32_t value);
  int32_t GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Whether the trigger is set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const;
  // Consumes a set trigger, as a transition would; false when it was not set.
  bool ConsumeTrigger(std::string_view name);

  bool HasParameter(std::string_view name) const;
  int parameterCount() const { return static_cast<int>(parameters_.size()); }
  AnimatorParameterType GetParameterType(std::string_view name) const;

  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
  const std::vector<std::string>& playedStates() const { return played_; }
  // Back to the default pose: parameters are kept, triggers cleared.
  void Rebind();

 private:
  struct Parameter {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float number = 0.0f;  // floats and ints
    bool flag = false;    // bools and triggers
  };
  const Parameter* Find(std::string_view name, AnimatorParameterType type) const;
  Parameter& Slot(std::string_view name, AnimatorParameterType type);

  tsl::ordered_map<std::string, Parameter> parameters_;
  std::vector<std::string> played_;
};

}  // namespace engine
