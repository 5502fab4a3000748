/*
 * Simulates a meter whose dial mode decides which probes count and how the reading is computed. A
 * mode change arrives through ChangeSetting, a press on the dial or the measurement-changed
 * signal, and ends in SetDialPosition, which recalls the probes, turns the dial and shows a fading
 * label. The dial's collider doubles as its lock: a press switches it off and the end of the turn
 * switches it on again, except in training. Reading() builds the display text from the nodes the
 * probes sit on, and UpdateReading() writes it to the screen.
 */
#include "instruments/Multimeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ActivityContext.h"
#include "core/format/SerializeDeserialize.h"
#include "electrical/SystemCalculator.h"
#include "electrical/components/ElectricalComponent.h"
#include "electrical/links/LinkToProperty.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/text/Text.h"
#include "instruments/MeasurementAction.h"
#include "instruments/Probe.h"
#include "instruments/ReadingFormat.h"
#include "instruments/ToolManager.h"
#include "interaction/OutlineManager.h"
#include "platform/LearningResource.h"
#include "ui/controls/WorldSpaceText.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::Instruments {

using Electrical::Locale;
using Electrical::SystemCalculator;
using MT = MeasurementType;

namespace {
engine::PerWorld<engine::Ref<Multimeter>> instance;

bool InTraining() {
  const auto& resource = ActivityContext::currentLearningResource();
  return resource && resource->level_mode == "training";
}

// Skips modes already listed, so ConfigureProbes can run from both Awake and Start without leaving
// duplicates.
void AddMissing(std::vector<MT>& list, std::initializer_list<MT> modes) {
  for (MT mode : modes) {
    if (std::find(list.begin(), list.end(), mode) == list.end()) list.push_back(mode);
  }
}

// `found` tells a missing node or property apart from a property whose value really is 0.
float PropertyOr(const std::shared_ptr<Locale>& node, Electrical::Measurable kind, bool* found) {
  const auto property = node ? node->GetProperty(kind) : nullptr;
  *found = property != nullptr;
  return property ? property->GetValue() : 0.0f;
}

// One decimal with ties to the even digit: 2.25 reads "2.2A".
std::string Amps(double value) {
  return ReadingFormat::General(ReadingFormat::RoundHalfEven(value, 1)) + "A";
}
}  // namespace

Multimeter* Multimeter::Instance() {
  return instance->get();
}

// Looks the mode up in the table below; either output pointer may be null. Modes without a place
// on the dial, such as Temperature or Diode, return false and leave the outputs untouched.
bool Multimeter::DialPosition(MT mode, float* angle, std::string* label) {
  struct Position {
    MT mode;
    float angle;
    const char* label;
  };
  static constexpr Position kPositions[] = {
      {MT::Off, 170.0f, ""},
      {MT::Voltage, 229.0f, "Voltage"},
      {MT::Resistance, 276.0f, "Resistance"},
      {MT::Current, 299.0f, "Current"},
      {MT::Capacitance, 190.0f, "Capacitance"},
      {MT::DC_Voltage, 256.0f, "Voltage (DC)"},
      {MT::DC_Current, 325.0f, "Current (DC)"},
      {MT::Microamps, 209.0f, "Microamps"},
  };
  for (const Position& p : kPositions) {
    if (p.mode != mode) continue;
    if (angle != nullptr) *angle = p.angle;
    if (label != nullptr) *label = p.label;
    return true;
  }
  return false;
}

Multimeter::Multimeter() = default;
// Copies the setup only. The signal connection, running tweens, dial label and display are not
// taken over, so a copy connects itself in Awake and builds its display in InitializeProbes.
Multimeter::Multimeter(const Multimeter& other)
    : ProbeTool(other),
      clampProbe(other.clampProbe),
      Dial(other.Dial),
      material(other.material),
      angleIncrement(other.angleIncrement),
      detents(other.detents),
      initialAngle(other.initialAngle),
      touchpadAxis(other.touchpadAxis),
      settings(other.settings) {}
Multimeter::~Multimeter() = default;

void Multimeter::MissingPart(const std::string& what) const {
  const std::string& document = SerializeDeserialize::CurrentScene();
  engine::Log::Warning("Scene \"" + (document.empty() ? std::string("(unnamed)") : document) +
                       "\": the multimeter " + name() + " has " + what);
}

void Multimeter::Awake() {
  ProbeTool::Awake();
  instance.Get() = this;
  probeSpriteLocations = {"Probes/MultimeterBlackProbe.png", "Probes/MultimeterRedProbe.png",
                          "Probes/MultimeterClampProbe.png"};
  if (engine::Transform* dial = transform()->Find("Dial")) {
    dialCollider = dial->GetComponent<engine::CapsuleCollider>();
    if (!dialCollider) MissingPart("a child \"Dial\" without a capsule collider to turn it by");
  } else {
    MissingPart("no child named \"Dial\"; the dial cannot be turned");
  }
  defaultMeasurementType = MT::Voltage;
  Multimeter* self = this;
  // dialSetting is stored before the dial turns, so a repeated signal for the same mode stops at
  // the comparison. The handler holds a plain pointer to this meter, which is why OnDestroy
  // disconnects it first.
  modeConnection_ = OnMeasurementChanged.Connect(engine::Delegate<MT>([self](MT mode) {
    if (mode == self->dialSetting) return;
    self->dialSetting = mode;
    self->SetDialPosition(mode);
  }));
  ConfigureProbes();
}

void Multimeter::Start() {
  // Repeated here so that leads or a clamp assigned since Awake are set up as well.
  ConfigureProbes();
  ProbeTool::Start();
}

void Multimeter::OnDestroy() {
  modeConnection_.Disconnect();
  if (instance->get() == this) instance.Get() = nullptr;
  ProbeTool::OnDestroy();
}

void Multimeter::ConfigureProbes() {
  for (const engine::Ref<Probe>& lead : probes) {
    if (!lead) continue;
    AddMissing(lead->allowedMeasurementTypes,
               {MT::Resistance, MT::DC_Voltage, MT::Microamps, MT::Capacitance});
    lead->keepOnProbeToolLayerAlways = true;
  }
  if (clampProbe) {
    AddMissing(clampProbe->allowedMeasurementTypes, {MT::Current, MT::DC_Current});
    clampProbe->dontDisableWhenNotNeeded = true;
    clampProbe->tool = this;
  }
  // Rebuilt from scratch on each call, with the second lead ahead of the first; with fewer than
  // two leads it stays empty.
  VRAutoManageProbes.clear();
  if (probes.size() > 1) VRAutoManageProbes = {probes[1], probes[0]};
}

// Has three slots whatever is present, with null for an absent probe, so index 2 is the clamp.
std::vector<Probe*> Multimeter::allProbes() const {
  return {probes.size() > 0 ? probes[0].get() : nullptr,
          probes.size() > 1 ? probes[1].get() : nullptr, clampProbe.get()};
}

void Multimeter::InitializeProbes() {
  // Without a Dial the whole setup is skipped, including the base class's part and the display.
  if (!Dial) return;
  ProbeTool::InitializeProbes();
  // The dial starts out locked; ToolEnable switches dialCollider on when the meter is opened.
  for (engine::Collider* collider : Dial->GetComponents<engine::Collider>())
    collider->enabled(false);
  if (clampProbe) {
    // The clamp reports its attachment itself; leaving, it drops its guide outline.
    Probe* clamp = clampProbe.get();
    clamp->onDetach.AddListener(
        this, engine::Delegate<>([clamp] {
          InteractionSystem::OutlineManager::RemovePGOutline(clamp->sceneObject());
        }));
  }
  CreateDisplay();
}

// Clears away any WorldSpaceText labels and reuses the screen's text component, adding one if
// there is none. If the screen is missing, DisplayText is not set here and UpdateReading has
// nothing to write to.
void Multimeter::CreateDisplay() {
  for (WorldSpaceText* label : GetComponentsInChildren<WorldSpaceText>(true))
    engine::Object::Destroy(label);
  engine::Transform* screen = transform()->Find("Screen (1)");
  if (screen == nullptr) {
    MissingPart("no display child named \"Screen (1)\"; the meter shows no reading");
    return;
  }
  auto* text = screen->GetComponent<engine::Text>();
  if (text == nullptr) text = screen->sceneObject()->AddComponent<engine::Text>();
  text->color(engine::Color{0.1f, 0.1f, 0.1f, 1.0f});
  text->enableAutoSizing = true;
  text->fontSizeMin = 18.0f;
  text->fontSizeMax = 25.0f;
  text->alignment = engine::TextAnchor::MiddleCenter;
  DisplayText = text;
}

void Multimeter::ToolEnable() {
  sceneObject()->SetActive(true);
  ProbeTool::ToolEnable();
  // A second chance to find the collider, for a dial that was not there or had none when Awake
  // ran.
  if (!dialCollider) {
    if (engine::Transform* dial = transform()->Find("Dial"))
      dialCollider = dial->GetComponent<engine::CapsuleCollider>();
  }
  if (dialCollider) dialCollider->enabled(true);
  Interact();
  if (engine::Application::isVR()) {
    for (const engine::Ref<Probe>& lead : probes) {
      if (lead) lead->sceneObject()->SetActive(true);
    }
    detents = 13;
  }
  firstEn = false;
  UpdateReading();
}

void Multimeter::FixedSetting() {
  // With its collider off, DialClicked returns at once, which holds the meter on its current mode.
  if (dialCollider) dialCollider->enabled(false);
}

void Multimeter::ChangeSetting(MT mode) {
  // Choosing the current mode again must stop here, since SetDialPosition would pull attached
  // probes off.
  if (mode == ActiveType) return;
  Measurement(mode);
  ActiveType = mode;
  SetDialPosition(mode);
  if (engine::Application::isVR()) {
    ShowProbes(0);
    std::string error;
    if (auto bytes = engine::Resources::LoadBytes("Audio/VR/MultimeterDial.wav", &error)) {
      if (engine::AudioClip* clip =
              engine::AudioClip::Decode(*bytes, engine::AudioType::Wav, "MultimeterDial"))
        engine::AudioSource::PlayClipAtPoint(clip, transform()->position());
    }
  }
}

void Multimeter::ChangeSetting(const std::string& modeName) {
  MT mode = MT::Off;
  // Unknown names are ignored. TryParse also takes numbers, so "2" selects Resistance.
  if (TryParse(modeName, mode)) ChangeSetting(mode);
}

// On the two current modes only the clamp counts, and it counts as attached once it has a node;
// the other modes leave the decision to the two leads through the base class.
bool Multimeter::IsProbesAttached() const {
  if (Measurement() == MT::Current || Measurement() == MT::DC_Current)
    return clampProbe && clampProbe->CurrentLocale() != nullptr;
  return ProbeTool::IsProbesAttached();
}

void Multimeter::RecallProbes(bool toolDisable) {
  (void)toolDisable;
  // The base class gets false whatever the caller passed. The clamp is handled separately because
  // it is not one of `probes`.
  ProbeTool::RecallProbes(false);
  if (clampProbe && clampProbe->isAttached()) clampProbe->ResetProbe();
}

void Multimeter::ResetProbes() {
  // Resets only the probes the present mode uses: the clamp for current, the leads otherwise.
  if (Measurement() == MT::Current || Measurement() == MT::DC_Current) {
    if (clampProbe) clampProbe->ResetProbe();
    return;
  }
  for (const engine::Ref<Probe>& lead : probes) {
    if (lead) lead->ResetProbe();
  }
}

void Multimeter::ShowProbes(int32_t side) {
  (void)side;
  if (probes.empty()) return;
  if (probes[0]) probes[0]->sceneObject()->SetActive(true);
  if (probes.size() < 2 || !probes[1]) return;
  // The second lead appears only once one of the two is attached or probing, so the user is
  // offered one lead at a time.
  const bool leadInUse = std::any_of(
      probes.begin(), probes.begin() + 2,
      [](const engine::Ref<Probe>& p) { return p && (p->isAttached() || p->isProbing()); });
  probes[1]->sceneObject()->SetActive(leadInUse);
}

// Leads that are attached or probing stay visible, so a measurement under way is not broken up.
void Multimeter::HideProbes() {
  for (const engine::Ref<Probe>& lead : probes) {
    if (lead && !lead->isAttached() && !lead->isProbing()) lead->sceneObject()->SetActive(false);
  }
}

// Computed with pow, so a negative `a` gives NaN unless 1/n is a whole number.
float Multimeter::NthRoot(float a, int32_t n) {
  return std::pow(a, 1.0f / static_cast<float>(n));
}

// --- The display.

void Multimeter::UpdateReading() {
  if (!DisplayText) return;
  DisplayText->text(Reading());
}

// Picks the probes and the calculation by mode. With nothing connected, voltage, current,
// capacitance and microamps read zero, resistance reads "OL", and modes the meter does not handle,
// Off included, give an empty text.
std::string Multimeter::Reading() const {
  const bool attached = IsProbesAttached();
  const std::shared_ptr<Locale> l0 =
      probes.size() > 0 && probes[0] ? probes[0]->CurrentLocale() : nullptr;
  const std::shared_ptr<Locale> l1 =
      probes.size() > 1 && probes[1] ? probes[1]->CurrentLocale() : nullptr;
  // The voltmeter needs a potential at both leads (terminals carry one).
  const bool onTerminals = l0 && l1 && l0->GetProperty(Electrical::Measurable::potential) &&
                           l1->GetProperty(Electrical::Measurable::potential);
  switch (Measurement()) {
    case MT::Voltage: {
      if (!attached || !onTerminals) return "0V";
      // The absolute value makes the order of the leads irrelevant: -119.6 reads "120V".
      const double pd = std::fabs(SystemCalculator::GetPdAcrossTerminals(l0.get(), l1.get()));
      return ReadingFormat::General(static_cast<float>(ReadingFormat::RoundHalfEven(pd, 0))) + "V";
    }
    case MT::DC_Voltage: {
      if (!attached || !onTerminals) return "0V";
      // The sign is kept here, so the polarity shows: -24.126 reads "-24.13V".
      const double pd = SystemCalculator::GetPdAcrossTerminals(l0.get(), l1.get());
      return ReadingFormat::General(static_cast<float>(ReadingFormat::RoundHalfEven(pd, 2))) + "V";
    }
    case MT::Resistance:
      return attached ? ResistanceReading() : "OL";
    case MT::Current:
      return attached ? CurrentReading() : "0A";
    case MT::DC_Current: {
      if (!clampProbe || !clampProbe->isAttached()) return "0A";
      bool found = false;
      const float current =
          PropertyOr(clampProbe->CurrentLocale(), Electrical::Measurable::current, &found);
      return found ? Amps(current) : "0A";
    }
    case MT::Capacitance: {
      if (!attached || !l0 || !l1) return "0μF";
      const std::optional<float> c =
          SystemCalculator::GetCapacitanceAcrossTerminals(l0.get(), l1.get());
      // A missing, infinite or NaN capacitance fails this test and reads "OL".
      if (c && *c < std::numeric_limits<float>::infinity())
        return ReadingFormat::Fixed(*c, 0) + "μF";
      return "OL";
    }
    case MT::Microamps: {
      if (!attached || !l0 || !l1) return "0μA";
      // Both leads must sit on children of the same living parent, whose current is then read. A
      // parent without that property counts as 0 and reads "0μA".
      const auto p0 = l0->parent.lock();
      if (!p0 || p0 != l1->parent.lock()) return "OL";
      bool found = false;
      const float current = PropertyOr(p0, Electrical::Measurable::current, &found);
      return ReadingFormat::Fixed(static_cast<double>(current) * 1000.0, 0) + "μA";
    }
    default:
      return "";
  }
}

// Needs two leads that are present, since both are dereferenced straight away; Reading() calls it
// only after IsProbesAttached() holds.
std::string Multimeter::ResistanceReading() const {
  const std::shared_ptr<Locale> l0 = probes[0]->CurrentLocale();
  const std::shared_ptr<Locale> l1 = probes[1]->CurrentLocale();
  if (!l0 || !l1) return "OL";
  double r = SystemCalculator::GetResistance(l0.get(), l1.get());
  int32_t decimals = 0;
  bool kilo = false;
  // The measurement points under the leads set the format: the larger number of decimals wins, and
  // one point with rangeOverride is enough to switch to kilohms.
  for (const engine::Ref<Probe>& lead : probes) {
    const Probe::MeasurementPoint* point = lead ? lead->currentMP() : nullptr;
    if (point == nullptr || !point->ma) continue;
    decimals = std::max(decimals, point->ma->ClampedDecimalPlaces());
    kilo = kilo || point->ma->rangeOverride;
  }
  if (kilo) r /= 1000.0;
  // Tested after the division, so 15000 ohms reads "OL" in ohms but "15kΩ" in kilohms at zero
  // decimals. The limit is 9999.5 because that would already round up to 10000.
  if (std::isnan(r) || r > 10000.0 || r >= 9999.5) return "OL";
  return ReadingFormat::Fixed(r, decimals) + (kilo ? "kΩ" : "Ω");
}

std::string Multimeter::CurrentReading() const {
  const std::shared_ptr<Locale> c = clampProbe ? clampProbe->CurrentLocale() : nullptr;
  // A clamped component has its current calculated and shown to two decimals. Any other node needs
  // a LinkToProperty on the clamp's target, and its stored current is shown to one decimal.
  if (std::dynamic_pointer_cast<Electrical::ElectricalComponent>(c) != nullptr) {
    const double amps = SystemCalculator::GetCurrentThroughComponent(c.get());
    return ReadingFormat::General(static_cast<float>(ReadingFormat::RoundHalfAway(amps, 2))) + "A";
  }
  engine::SceneObject* target = clampProbe ? clampProbe->GetProbeTarget() : nullptr;
  if (c && target != nullptr && target->GetComponent<Electrical::LinkToProperty>() != nullptr) {
    bool found = false;
    const float current = PropertyOr(c, Electrical::Measurable::current, &found);
    // Without a current property the code falls through to "0A".
    if (found) return Amps(current);
  }
  return "0A";
}

// --- The dial.

void Multimeter::SetDialPosition(MT mode) {
  // Probes come off before the dial moves, so none stays attached from the previous mode.
  RecallProbes(false);
  auto& tweens = engine::TweenManager::Instance();
  // The previous turn is ended first, or two tweens would drive the dial at once; -1 means that
  // none is running.
  if (dialTweenIndex != -1) tweens.End(dialTweenIndex, false);
  dialTweenIndex = -1;
  float angle = 0.0f;
  std::string label;
  if (!DialPosition(mode, &angle, &label)) {
    DialClicked();
    ShowLabel("", 0.0f);
    return;
  }
  // Voltage is set without a turn while firstEnable still holds; other turns take half a second.
  const float duration = (mode == MT::Voltage && firstEnable) ? 0.0f : 0.5f;
  engine::Transform* dial = Dial ? Dial->transform() : nullptr;
  Multimeter* self = this;
  const bool off = mode == MT::Off;
  // Shared by the instant and the animated path. For Off, the tool closes only after the dial has
  // arrived, and the dial is unlocked last.
  auto finish = [self, off] {
    if (off) self->ToolDisable();
    self->UnlockDial();
  };
  if (dial == nullptr || duration == 0.0f) {
    if (dial != nullptr) dial->localEulerAngles({0.0f, 0.0f, angle});
    finish();
  } else {
    engine::TweenSpec<engine::Vector3> spec;
    spec.from = dial->localEulerAngles();
    spec.to = {0.0f, 0.0f, angle};
    // Turn the short way: the start brought within half a turn of the end.
    while (spec.from.z - spec.to.z > 180.0f)
      spec.from.z -= 360.0f;
    // For example, a dial at 0 going to 190 starts from 360 instead and turns back 170 degrees,
    // not forward 190.
    while (spec.to.z - spec.from.z > 180.0f)
      spec.from.z += 360.0f;
    spec.duration = duration;
    spec.ease = engine::Ease::InOutCubic;
    spec.owner = this;
    // The callback tests this reference on each update, so the tween does not touch a dial that is
    // gone.
    engine::Ref<engine::Transform> held(dial);
    spec.onUpdate = engine::Delegate<engine::Vector3>([held](engine::Vector3 value) {
      if (held) held->localEulerAngles(value);
    });
    spec.onComplete = engine::Delegate<>(finish);
    dialTweenIndex = tweens.Start(std::move(spec));
  }
  ShowLabel(off ? "" : label, off ? 0.0f : angle);
}

// Claims a press on the dial's collider even when DialClicked ignores it because the meter is not
// the active tool; presses on other parts return false.
bool Multimeter::OnPartPressed(engine::Collider& part) {
  if (!dialCollider || &part != static_cast<engine::Collider*>(dialCollider.get())) return false;
  DialClicked();
  return true;
}

void Multimeter::DialClicked() {
  if (!dialCollider || !dialCollider->enabled() || ToolManager::ActiveTool() != this) return;
  // Locks the dial until UnlockDial runs at the end of the turn, so presses during a turn do not
  // skip settings.
  dialCollider->enabled(false);
  if (Measurement() != MT::Off) {
    // Wraps at the end: with eight settings, index 7 goes on to 0. `settings` must not be empty,
    // as its size is the divisor. Leaving Off does not advance the index.
    currentSettingIndex = (currentSettingIndex + 1) % static_cast<int32_t>(settings.size());
  } else {
    SetMeasurementType(MT::Voltage);
  }
  SetMeasurementType(settings[static_cast<size_t>(currentSettingIndex)]);
}

void Multimeter::TurnOff() {
  Measurement(MT::Off);
  // If the handler from Awake has already recorded Off, the dial is on its way and must not be
  // started twice.
  if (dialSetting != MT::Off) {
    dialSetting = MT::Off;
    SetDialPosition(MT::Off);
  }
}

void Multimeter::UnlockDial() {
  dialTweenIndex = -1;
  // In training the collider stays off, so the learner cannot turn the dial by hand after a turn
  // ends. Having no current learning resource counts as not training.
  if (dialCollider && !InTraining()) dialCollider->enabled(true);
}

void Multimeter::ShowLabel(const std::string& text, float angle) {
  auto& tweens = engine::TweenManager::Instance();
  if (labelAlphaTween != -1) tweens.End(labelAlphaTween, false);
  labelAlphaTween = -1;
  if (!Dial) return;
  // Created on first use and kept, so later calls only change its text, angle and alpha.
  if (!dialLabel) {
    engine::SceneObject* object = engine::SceneObject::Create("DialLabel", Dial->transform());
    object->transform()->localScale({0.001f, 0.001f, 0.001f});
    object->layer(engine::Layers::NameToLayer("ProbeTools"));
    auto* label = object->AddComponent<engine::Text>();
    label->alignment = engine::TextAnchor::MiddleRight;
    label->fontSize(60.0f);
    dialLabel = label;
  }
  engine::Text* label = dialLabel.get();
  engine::Color color = label->color();
  // Hidden at once, because the fade-in waits half a second and the new text would otherwise show
  // at whatever alpha the last fade had reached.
  color.a = 0.0f;
  label->color(color);
  label->transform()->localEulerAngles({0.0f, -180.0f, angle});
  // Without a globalization controller the English text is shown as it is; an empty text is not
  // looked up.
  auto* globalization = Globalization::GlobalizationController::Instance();
  label->text(globalization != nullptr && !text.empty() ? globalization->GetTranslation(text)
                                                        : text);
  engine::Ref<engine::Text> held(label);
  Multimeter* self = this;
  auto alpha = engine::Delegate<float>([held](float a) {
    if (!held) return;
    engine::Color c = held->color();
    c.a = a;
    held->color(c);
  });
  engine::TweenSpec<float> fadeIn;
  fadeIn.from = 0.0f;
  fadeIn.to = 1.0f;
  fadeIn.duration = 0.5f;
  fadeIn.delay = 0.5f;
  fadeIn.ease = engine::Ease::OutQuint;
  fadeIn.owner = this;
  fadeIn.onUpdate = alpha;
  // The fade-out starts only when the fade-in completes, and it stores its own index in
  // labelAlphaTween so that the next ShowLabel can end whichever half is running.
  fadeIn.onComplete = engine::Delegate<>([self, alpha] {
    engine::TweenSpec<float> fadeOut;
    fadeOut.from = 1.0f;
    fadeOut.to = 0.0f;
    fadeOut.duration = 1.0f;
    fadeOut.delay = 2.0f;
    fadeOut.ease = engine::Ease::OutQuint;
    fadeOut.owner = self;
    fadeOut.onUpdate = alpha;
    self->labelAlphaTween = engine::TweenManager::Instance().Start(std::move(fadeOut));
  });
  labelAlphaTween = tweens.Start(std::move(fadeIn));
}

}  // namespace Quorvanta::Instruments
