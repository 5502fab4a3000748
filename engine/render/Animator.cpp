/*
 * Stores an animator's named parameters and logs the states it is told to play. Setters go through
 * Slot, which creates or retypes an entry, while typed getters go through Find, which never adds
 * one. A trigger is a flag that stays up until it is consumed, reset or cleared by Rebind.
 */
#include "engine/render/Animator.h"

#include "engine/core/ObjectTable.h"

namespace engine {

RuntimeAnimatorController* RuntimeAnimatorController::Create(std::string name) {
  return NewObject<RuntimeAnimatorController>(std::move(name));
}

Avatar* Avatar::Create(std::string name) {
  return NewObject<Avatar>(std::move(name));
}

// An entry of another type counts as missing, so the getters fall back to zero or false.
const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  auto it = parameters_.find(std::string(name));
  if (it == parameters_.end() || it->second.type != type) return nullptr;
  return &it->second;
}

Animator::Parameter& Animator::Slot(std::string_view name, AnimatorParameterType type) {
  auto& p = parameters_[std::string(name)];
  // A set with a new type discards the old value, so a float turned into a bool starts from false.
  if (p.type != type) p = Parameter{type, 0.0f, false};
  return p;
}

void Animator::SetBool(std::string_view name, bool value) {
  Slot(name, AnimatorParameterType::Bool).flag = value;
}
bool Animator::GetBool(std::string_view name) const {
  const auto* p = Find(name, AnimatorParameterType::Bool);
  return p != nullptr && p->flag;
}
void Animator::SetFloat(std::string_view name, float value) {
  Slot(name, AnimatorParameterType::Float).number = value;
}
float Animator::GetFloat(std::string_view name) const {
  const auto* p = Find(name, AnimatorParameterType::Float);
  return p != nullptr ? p->number : 0.0f;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
  // Integers share the float field, which holds whole numbers exactly up to 16777216.
  Slot(name, AnimatorParameterType::Int).number = static_cast<float>(value);
}
int32_t Animator::GetInteger(std::string_view name) const {
  const auto* p = Find(name, AnimatorParameterType::Int);
  return p != nullptr ? static_cast<int32_t>(p->number) : 0;
}
void Animator::SetTrigger(std::string_view name) {
  Slot(name, AnimatorParameterType::Trigger).flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
  // Resetting an unknown name also creates it as a lowered trigger, so HasParameter then finds it.
  Slot(name, AnimatorParameterType::Trigger).flag = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const auto* p = Find(name, AnimatorParameterType::Trigger);
  return p != nullptr && p->flag;
}
bool Animator::ConsumeTrigger(std::string_view name) {
  // Testing first keeps a query for an unknown name from creating a parameter.
  if (!IsTriggerSet(name)) return false;
  ResetTrigger(name);
  return true;
}

bool Animator::HasParameter(std::string_view name) const {
  return parameters_.find(std::string(name)) != parameters_.end();
}

AnimatorParameterType Animator::GetParameterType(std::string_view name) const {
  auto it = parameters_.find(std::string(name));
  // An unknown name also reads as Float; HasParameter tells the two apart.
  return it == parameters_.end() ? AnimatorParameterType::Float : it->second.type;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  (void)layer;
  (void)normalizedTime;
  // Repeated plays of one state are each logged, in call order.
  played_.emplace_back(stateName);
}

void Animator::Rebind() {
  for (auto it = parameters_.begin(); it != parameters_.end(); ++it) {
    // The ordered map's iterators give read-only access through `->`; value() is the way to change
    // an entry in place.
    if (it->second.type == AnimatorParameterType::Trigger) it.value().flag = false;
  }
}

}  // namespace engine
