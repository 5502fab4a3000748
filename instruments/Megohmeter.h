#pragma once

#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "instruments/ProbeTool.h"

namespace engine {
class Text;
}

namespace Quorvanta::Instruments {

// An insulation tester: the resistance between its two probes in megaohms with one
// decimal, refreshed twice a second while it is the open tool.
class Megohmeter : public ProbeTool {
 public:
  QV_CLONEABLE(Megohmeter)

  Megohmeter();
  Megohmeter(const Megohmeter& other);
  ~Megohmeter() override;

  static constexpr float kRefreshPeriod = 0.5f;

  // The megohmmeter most recently woken.
  static Megohmeter* Instance();

  void InitializeProbes() override;
  void ChangeSetting(MeasurementType mode) override;
  void ToolEnable() override;
  void ToolDisable() override;
  // The timed refresh: the reading while open with both probes on, else nothing.
  void RefreshReading();
  // The text the display shows now.
  std::string Reading() const;
  engine::Text* DisplayText() const { return displayText_.get(); }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Text> displayText_;
  engine::Delegate<> refresh_;
};

}  // namespace Quorvanta::Instruments
