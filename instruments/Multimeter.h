#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "instruments/ProbeTool.h"
#include "interaction/IPartPressHandler.h"

namespace engine {
class CapsuleCollider;
class Material;
class SceneObject;
class Text;
}  // namespace engine

namespace Quorvanta::Instruments {

// The digital multimeter: black and red leads (probes 0 and 1), a current clamp, a dial
// of seven positions and a display. Each mode reads the solved circuit directly and
// writes a short text such as "0V" or "OL". A press of the pointer on the dial turns it.
class Multimeter : public ProbeTool, public InteractionSystem::IPartPressHandler {
 public:
  QV_CLONEABLE(Multimeter)

  Multimeter();
  Multimeter(const Multimeter& other);
  ~Multimeter() override;

  engine::Ref<Probe> clampProbe;
  engine::Ref<engine::SceneObject> Dial;
  engine::Ref<engine::Text> DisplayText;
  engine::Ref<engine::Material> material;
  float angleIncrement = 25.0f;
  int32_t detents = 8;
  float initialAngle = 0.0f;
  engine::Vector2 touchpadAxis{};
  engine::Ref<engine::Text> dialLabel;
  engine::Ref<engine::CapsuleCollider> dialCollider;
  bool firstEn = true;
  std::vector<MeasurementType> settings{MeasurementType::Voltage,   MeasurementType::Resistance,
                                        MeasurementType::Current,   MeasurementType::Capacitance,
                                        MeasurementType::Microamps, MeasurementType::DC_Voltage,
                                        MeasurementType::DC_Current};
  int32_t currentSettingIndex = 0;
  int32_t dialTweenIndex = -1;
  MeasurementType dialSetting = MeasurementType::Off;
  int32_t labelAlphaTween = -1;

  // The last multimeter made.
  static Multimeter* Instance();

  // The dial angle (degrees about z) and label of a mode; false for a mode the dial has
  // no position for.
  static bool DialPosition(MeasurementType mode, float* angle, std::string* label);

  std::vector<Probe*> allProbes() const override;
  void InitializeProbes() override;
  void FixedSetting() override;
  void ChangeSetting(MeasurementType mode) override;
  void ChangeSetting(const std::string& modeName);
  void UpdateReading() override;
  void RecallProbes(bool toolDisable) override;
  bool IsProbesAttached() const override;
  void ToolEnable() override;

  // The display text for the current mode and probes.
  std::string Reading() const;
  void DialClicked();
  // A press on the dial's collider turns the dial (DialClicked); other parts decline.
  bool OnPartPressed(engine::Collider& part) override;
  void TurnOff();
  void ResetProbes();
  void ShowProbes(int32_t side);
  void HideProbes();
  void ShowState(engine::Object* link) { (void)link; }
  static float NthRoot(float a, int32_t n);
  void CreateDisplay();
  // Gives the leads and the clamp the modes they serve (idempotent).
  void ConfigureProbes();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Logs a part the meter looks up by name and did not find (an authoring slip).
  void MissingPart(const std::string& what) const;
  void SetDialPosition(MeasurementType mode);
  void UnlockDial();
  void ShowLabel(const std::string& text, float angle);
  std::string ResistanceReading() const;
  std::string CurrentReading() const;
  engine::Connection modeConnection_;
};

}  // namespace Quorvanta::Instruments
