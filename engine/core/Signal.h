#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace engine {

namespace detail {
class SignalStateBase {
 public:
  virtual ~SignalStateBase() = default;
  virtual void Disconnect(uint64_t slotId) = 0;
  virtual bool Contains(uint64_t slotId) const = 0;
};
// Logs an exception thrown by a listener; the raise goes on with the next one.
void ReportListenerException();
}  // namespace detail

// A scoped connection to a signal: the listener is removed when the connection is
// destroyed or disconnected. Movable; outliving the signal is harmless.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SignalStateBase> state, uint64_t slotId)
      : state_(std::move(state)), slotId_(slotId) {}
  Connection(Connection&& other) noexcept
      : state_(std::move(other.state_)), slotId_(std::exchange(other.slotId_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      state_ = std::move(other.state_);
      slotId_ = std::exchange(other.slotId_, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto state = state_.lock()) state->Disconnect(slotId_);
    state_.reset();
    slotId_ = 0;
  }
  bool connected() const {
    auto state = state_.lock();
    return state && state->Contains(slotId_);
  }

 private:
  std::weak_ptr<detail::SignalStateBase> state_;
  uint64_t slotId_ = 0;
};

// A multicast event. Listeners are delegates (see Delegate): added and removed by value
// (removing takes every registration of an equal delegate), connected with a scoped
// Connection, or tied to an owner object and ended by its destruction. Raising iterates
// a snapshot, so a listener added or removed during a raise counts from the next raise
// (a change made during a raise edits a copy of the list; the raise goes on over the old
// one); listeners of destroyed objects are skipped. An exception thrown by a listener is
// logged and the raise goes on. A copy of a signal starts with no listeners: listeners
// belong to the instance that was subscribed to. A signal allocates nothing until its
// first listener, then one block for its state and one for its list.
template <class... Args>
class Signal {
 public:
  Signal() = default;
  Signal(const Signal&) {}
  Signal& operator=(const Signal&) { return *this; }
  Signal(Signal&&) noexcept = default;
  Signal& operator=(Signal&&) noexcept = default;

  void Add(Delegate<Args...> listener) { AddSlot(std::move(listener), nullptr); }
  // Ended when `owner` (an engine object) is destroyed.
  void Add(const Object* owner, Delegate<Args...> listener) { AddSlot(std::move(listener), owner); }
  void Remove(const Delegate<Args...>& listener) {
    if (!state_) return;
    state_->EraseIf([&](const Slot& s) { return s.fn == listener; });
  }
  [[nodiscard]] Connection Connect(Delegate<Args...> listener) {
    const uint64_t id = AddSlot(std::move(listener), nullptr);
    return Connection(state_, id);
  }
  Signal& operator+=(Delegate<Args...> listener) {
    Add(std::move(listener));
    return *this;
  }
  Signal& operator-=(const Delegate<Args...>& listener) {
    Remove(listener);
    return *this;
  }
  void Clear() {
    if (state_ && !state_->slots.empty()) state_->Edit().clear();
  }

  // Listeners whose target and owner are alive.
  size_t count() const {
    size_t n = 0;
    if (state_) {
      for (const auto& s : state_->slots)
        n += s.live() ? 1 : 0;
    }
    return n;
  }
  bool empty() const { return count() == 0; }

  void Raise(Args... args) const {
    if (!state_ || state_->slots.empty()) return;
    // Keep the state: a listener may destroy the owner of this signal.
    const std::shared_ptr<State> state = state_;
    bool dead = false;
    {
      // The raise walks the list as it is now; a change made meanwhile retires this
      // list (kept until the last raise ends) and edits a copy (see Edit).
      const RaiseScope scope(*state);
      const Slot* const begin = state->slots.data();
      const Slot* const end = begin + state->slots.size();
      for (const Slot* slot = begin; slot != end; ++slot) {
        if (!slot->live()) {
          dead = true;
          continue;
        }
        try {
          slot->fn(args...);
        } catch (...) {
          detail::ReportListenerException();
        }
      }
    }
    if (dead) state->EraseIf([](const Slot& s) { return !s.live(); });
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }
  void Invoke(Args... args) const { Raise(std::forward<Args>(args)...); }

 private:
  struct Slot {
    uint64_t id;
    Delegate<Args...> fn;
    std::shared_ptr<detail::ObjectLife> owner;
    bool live() const { return fn.valid() && (!owner || owner->object); }
  };
  using Slots = std::vector<Slot>;
  struct State final : detail::SignalStateBase {
    Slots slots;
    // Lists that running raises still walk, kept until the outermost raise ends.
    std::vector<Slots> retired;
    uint64_t nextId = 1;
    int raising = 0;
    // A running raise walks `slots` as it is.
    bool walked = false;

    // The list to change: while a raise walks it, it is retired and a copy is edited.
    // Moving the list into `retired` keeps its elements where the raise reads them.
    Slots& Edit() {
      if (walked) {
        Slots copy = slots;
        retired.push_back(std::move(slots));
        slots = std::move(copy);
        walked = false;
      }
      return slots;
    }
    template <class P>
    void EraseIf(P pred) {
      for (const Slot& s : slots) {
        if (pred(s)) {
          std::erase_if(Edit(), pred);
          return;
        }
      }
    }
    void Disconnect(uint64_t slotId) override {
      EraseIf([slotId](const Slot& s) { return s.id == slotId; });
    }
    bool Contains(uint64_t slotId) const override {
      for (const auto& s : slots) {
        if (s.id == slotId) return s.live();
      }
      return false;
    }
  };
  class RaiseScope {
   public:
    explicit RaiseScope(State& state) : state_(state) {
      ++state_.raising;
      state_.walked = true;
    }
    ~RaiseScope() {
      if (--state_.raising == 0) {
        state_.walked = false;
        state_.retired.clear();
      } else {
        // An outer raise may still walk the current list.
        state_.walked = true;
      }
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

   private:
    State& state_;
  };

  uint64_t AddSlot(Delegate<Args...> listener, const Object* owner) {
    if (listener.empty()) return 0;
    if (!state_) state_ = std::make_shared<State>();
    const uint64_t id = state_->nextId++;
    state_->Edit().push_back(Slot{id, std::move(listener), LifeOf(owner)});
    return id;
  }

  // Mutable so that a const raise can drop dead listeners.
  mutable std::shared_ptr<State> state_;
};

}  // namespace engine
