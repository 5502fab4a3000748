/*
 * Changes a 32-bit count by one or by a given amount, doing the sums in 64 bits and narrowing them
 * with Wrap, and registers the field and these operations by name for reflection.
 */
#include "core/Counter.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta {

QV_REGISTER_TYPES(Counter) {
  engine::RegisterClass<Counter>("Quorvanta.Counter", kSystemModule, registry)
      .Field("curAmount", &Counter::curAmount)
      .Method("Increment", &Counter::Increment)
      .Method("Decrement", &Counter::Decrement)
      .Method("Set", &Counter::Set)
      .Method("Add", &Counter::Add)
      .Method("Subtract", &Counter::Subtract);
}

namespace {
// Two's-complement wrap-around, without the undefined behaviour of signed overflow.
int32_t Wrap(int64_t value) {
  // INT32_MAX + 1 arrives as 2147483648, whose low 32 bits read back as -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
}  // namespace

void Counter::Increment() {
  curAmount = Wrap(int64_t{curAmount} + 1);
}
void Counter::Decrement() {
  curAmount = Wrap(int64_t{curAmount} - 1);
}
void Counter::Set(int32_t setTo) {
  curAmount = setTo;
}
void Counter::Add(int32_t amount) {
  curAmount = Wrap(int64_t{curAmount} + amount);
}
void Counter::Subtract(int32_t amount) {
  curAmount = Wrap(int64_t{curAmount} - amount);
}

}  // namespace Quorvanta
