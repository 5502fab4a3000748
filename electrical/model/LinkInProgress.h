#pragma once

#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

// The link being made between two nodes: ConnectTo appends the link on its own side, then
// asks the other side to take it. While that far half runs, `to` knows that `from`
// already holds the link and that it does not (links are symmetric before a ConnectTo),
// so neither side searches a long list of links (a ground bar holds thousands).
class LinkInProgress {
 public:
  LinkInProgress(const Locale* from, const Locale* to) : saved_(current_) { current_ = {from, to}; }
  ~LinkInProgress() { current_ = saved_; }
  LinkInProgress(const LinkInProgress&) = delete;
  LinkInProgress& operator=(const LinkInProgress&) = delete;

  // True while `self` is asked to take the link that `other` has just appended.
  static bool FarHalf(const Locale* self, const Locale* other) {
    return current_.from == other && current_.to == self;
  }
  // Whether a and b are linked, searching the shorter of their lists (valid while links
  // are symmetric, that is outside a far half).
  static bool Linked(const Locale& a, const Locale& b) {
    return a.connectedTo.size() <= b.connectedTo.size() ? a.IsConnectedTo(&b) : b.IsConnectedTo(&a);
  }

 private:
  struct Pair {
    const Locale* from;
    const Locale* to;
  };
  Pair saved_;
  static inline Pair current_{nullptr, nullptr};
};

}  // namespace Quorvanta::Electrical
