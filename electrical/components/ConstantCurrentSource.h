#pragma once

#include "electrical/components/Source.h"

namespace Quorvanta::Electrical {

// A source whose current is a plain property of its own: it is active while its pd is
// positive or once its current exceeds 0.001, and goes back to normal only when its pd
// is 0 or less. (With pd <= 0 and a current above 0.001 the two rules contradict; the
// cap on nested state entries bounds the back and forth.)
class ConstantCurrentSource : public Source {
 public:
  static constexpr float kActiveCurrent = 0.001f;

 protected:
  void Setup() override;
  // A new plain current, normal -> active on current > 0.001, and once more the reverse
  // of the normal state's first transition.
  void SetupStates();
};

// A constant-current source whose current and resistance follow other properties (its
// light model), with an intensity and an eased temperature.
class SolarCellSource : public ConstantCurrentSource {
 protected:
  void Setup() override;
  void SetupStates();
};

}  // namespace Quorvanta::Electrical
