#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Guid.h"

namespace Quorvanta {

namespace Electrical {

// What an initial action does.
enum class EMSInitActionType : int32_t {
  setState = 0,
  setPropertyValue = 1,
  makeConnection = 2,
  breakConnection = 3,
};

// One action applied to the built model after the load.
struct EMSInitAction {
  // An EMSInitActionType value.
  int32_t type = 0;
  std::vector<int32_t> locale1;
  std::string _locale1Guid;
  // The other node of a connection action.
  std::vector<int32_t> locale2;
  std::string _locale2Guid;
  // A StateName value (setState).
  int32_t state = 0;
  // A Measurable value (setPropertyValue).
  int32_t property = 0;
  float value = 0.0f;

  engine::Guid Locale1Guid() const;
  void Locale1Guid(const engine::Guid& guid);
  engine::Guid Locale2Guid() const;
  void Locale2Guid(const engine::Guid& guid);
};

}  // namespace Electrical

// The actions of one initial-actions document.
struct EMSInit {
  std::vector<Electrical::EMSInitAction> actions;
};

}  // namespace Quorvanta
