/*
 * Gives each object its identity and its liveness record, and moves it one way from alive through
 * destroying to destroyed. Destroy only schedules; DestroyImmediate marks the object and runs the
 * virtual DestroyNow, which here goes straight to FinishDestroy.
 */
#include "engine/core/Object.h"

#include "engine/core/ActivityEpoch.h"
#include "engine/core/HierarchyEpoch.h"
#include "engine/core/ObjectTable.h"
#include "engine/runtime/Time.h"

namespace engine {

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)),
      id_(ObjectTable::Current().NextId()),
      life_(std::make_shared<detail::ObjectLife>()) {
  life_->object = this;
}

// The state is not copied, so a copy starts alive, and its own record keeps handles to the source
// from reaching it.
Object::Object(const Object& other)
    : name_(other.name_),
      id_(ObjectTable::Current().NextId()),
      hideFlags_(other.hideFlags_),
      life_(std::make_shared<detail::ObjectLife>()) {
  life_->object = this;
}

Object::~Object() {
  // Freed without being destroyed (the world was torn down): handles read null too.
  if (life_) life_->object = nullptr;
}

std::shared_ptr<detail::ObjectLife> LifeOf(const Object* object) {
  return object ? object->life_ : nullptr;
}

void Object::Destroy(Object* object, float delay) {
  if (!object || !object->alive() || !object->AllowDestroy()) return;
  const double now = Time::timeAsDouble();
  // A negative delay counts as zero: at time 10, a delay of 2.5 is due at 12.5 and -1 at 10.
  ObjectTable::Current().ScheduleDestroy(object, now + (delay > 0.0f ? delay : 0.0f));
}

void Object::DestroyImmediate(Object* object) {
  if (!object || !object->alive() || !object->AllowDestroy()) return;
  // Marked first, so a repeated call from a destruction callback returns at the alive check.
  object->MarkDestroying();
  object->DestroyNow();
}

bool Object::MarkDestroying() {
  if (state_ != State::Alive) return false;
  state_ = State::Destroying;
  ++detail::ActivityEpochCounter();
  return true;
}

void Object::DestroyNow() {
  FinishDestroy();
}

void Object::FinishDestroy() {
  if (state_ == State::Destroyed) return;
  state_ = State::Destroyed;
  // Searches kept since the destruction began may still name it.
  ++detail::HierarchyEpochCounter();
  life_->object = nullptr;
  // Bury only moves ownership to the graveyard, so `this` stays valid for callers until that is
  // freed.
  ObjectTable::Current().Bury(this);
}

}  // namespace engine
