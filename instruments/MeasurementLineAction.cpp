/*
 * Runs a length-measuring step along this object's right axis. Start lays out a row of detents,
 * whole units first and finer ones after the last whole unit, each with a node that stores its
 * distance. Attaching a probe to this point wakes the detents; a probe placed on an accepted
 * detent draws a mark, completes the step and, after a delay, resets the probe and disables its
 * tool. The expected detent is held as the second child id of the child group, and the answer
 * fields are turned into that id and back. The conversion methods fill the metric fields from the
 * imperial ones or the reverse.
 */
#include "instruments/MeasurementLineAction.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "core/ActivityContext.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "instruments/MeasurementGroupAction.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionHighlight.h"
#include "interaction/InteractionManager.h"

namespace Quorvanta::Instruments {

using Globalization::MeasurementSystem;
using InteractionSystem::InteractionManager;

namespace {

// The setting is read at each call, but the detents are laid out once in Start, so they keep the
// units in force at that moment.
bool IsMetric() {
  return ActivityContext::GetMeasurementSystem() == MeasurementSystem::Metric;
}

// A length in major units split into (whole, minor) with `perUnit` minor units a whole;
// a remainder under half a unit keeps one whole unit among the minor ones.
std::pair<int32_t, int32_t> SplitLength(double length, int32_t perUnit) {
  double whole = std::floor(length);
  double rest = length - whole;
  // Exactly 3 feet gives (2, 12) and 3.2 feet gives (2, 14), while 2.5 stays (2, 6) and 0.3 has no
  // whole to give back and becomes (0, 4). A minor count of 12 or more is therefore a normal
  // result. For lengths of 1 and up it is not 0, which suits the ids of the minor detents, counted
  // from 1.
  if (whole > 0.0 && rest < 0.5) {
    whole -= 1.0;
    rest += 1.0;
  }
  return {static_cast<int32_t>(whole), static_cast<int32_t>(std::nearbyint(rest * perUnit))};
}

// `value` to 4 decimals, halves to even.
float FourDecimals(double value) {
  return static_cast<float>(std::nearbyint(value * 10000.0) / 10000.0);
}

MeasurementGroupAction* ChildGroup(engine::SceneObject* object) {
  return object->GetComponentInChildren<MeasurementGroupAction>(true);
}

}  // namespace

// The detents, their nodes and the state of a measurement in progress are not copied; a copy lays
// out its own detents in Start.
MeasurementLineAction::MeasurementLineAction(const MeasurementLineAction& other)
    : MeasurementAction(other),
      previewMeasurementSystem(other.previewMeasurementSystem),
      feetOut(other.feetOut),
      inchesAtEnd(other.inchesAtEnd),
      metersOut(other.metersOut),
      decimetersAtEnd(other.decimetersAtEnd),
      engineUnitsPerMeter(other.engineUnitsPerMeter),
      engineUnitsPerFoot(other.engineUnitsPerFoot),
      VrInteractionDistance(other.VrInteractionDistance),
      drawMark(other.drawMark),
      writeReading(other.writeReading),
      resetDelay(other.resetDelay),
      textScale(other.textScale),
      answerFeetImperial(other.answerFeetImperial),
      answerInchesImperial(other.answerInchesImperial),
      answerMetersMetric(other.answerMetersMetric),
      answerDecimetersMetric(other.answerDecimetersMetric) {}

void MeasurementLineAction::RemapRefs(const engine::RefRemap& remap) {
  MeasurementAction::RemapRefs(remap);
  remap(MAs);
  remap(probeAttachedToOther_);
  remap(measuringTape);
  remap(ui);
  remap(textComp);
}

float MeasurementLineAction::EngineUnitsPerSelectedUnit() const {
  return IsMetric() ? engineUnitsPerMeter : engineUnitsPerFoot;
}

void MeasurementLineAction::Start() {
  MeasurementAction::Start();
  BuildDetents();
  chalkTexture_ = engine::Texture2D::Create(16, 4);
  engine::Random& random = engine::Random::Default();
  // Every pixel is white, and about one in four is fully transparent, which gives the mark its
  // broken chalk look.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x)
      chalkTexture_->SetPixel(
          x, y, engine::Color(1.0f, 1.0f, 1.0f, random.value() < 0.75f ? 1.0f : 0.0f));
  chalkTexture_->Apply();
  // The expected id is written after the detents exist, in the same unit system they were built
  // with.
  SetCurAnswer();
}

// With 2 feet and 3 inches set, this makes major detents at 12 and 24 inches with ids ending in _1
// and _2, then minor ones at 25, 26 and 27 inches ending in _2.1 to _2.3. MAs keeps that order,
// majors first, and SetCorrectDetent's index relies on it. Negative counts are treated as 0.
void MeasurementLineAction::BuildDetents() {
  const bool metric = IsMetric();
  const int32_t majors = std::max(metric ? metersOut : feetOut, 0);
  const int32_t minors = std::max(metric ? decimetersAtEnd : inchesAtEnd, 0);
  const int32_t perUnit = metric ? 10 : 12;
  const float unit = EngineUnitsPerSelectedUnit();
  // Written as a negated comparison so that a NaN scale is refused as well.
  if (!(unit > 0.0f)) {
    // Every detent would sit on the start or behind it.
    engine::Log::Warning("Measurement line " + id + ": " +
                             (metric ? "engineUnitsPerMeter" : "engineUnitsPerFoot") +
                             " is not above 0; no detents are made",
                         this);
    return;
  }
  const engine::Vector3 origin = transform()->position();
  const engine::Vector3 right = transform()->right();
  const engine::SceneObject* proto = MakePrototype();
  for (int32_t n = 1; n <= majors; ++n)
    MAs.emplace_back(MakeDetent(proto, "Major detent " + std::to_string(n),
                                id + "_" + std::to_string(n),
                                origin + right * (unit * static_cast<float>(n)), 1.0f,
                                static_cast<float>(perUnit * n), true));
  for (int32_t k = 1; k <= minors; ++k) {
    // Counted in minor units from the start of the line, so position and stored distance come from
    // the same number.
    const int32_t steps = perUnit * majors + k;
    MAs.emplace_back(MakeDetent(
        proto, "Minor detent " + std::to_string(k - 1),
        id + "_" + std::to_string(majors) + "." + std::to_string(k),
        origin + right * (unit / static_cast<float>(perUnit) * static_cast<float>(steps)), 0.5f,
        static_cast<float>(steps), false));
  }
}

// The template for the detents, which remains an inactive child of this object. The trigger takes
// the radius of this point's own sphere if it has one, and the kinematic body keeps a detent where
// it is put.
engine::SceneObject* MeasurementLineAction::MakePrototype() {
  engine::SceneObject* proto = engine::SceneObject::Create("Proto", transform());
  // Asleep from the start, so that its copies wake only once they are set up.
  proto->SetActive(false);
  proto->transform()->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
  proto->transform()->localPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
  proto->transform()->localRotation(engine::Quaternion::identity);
  auto* trigger = proto->AddComponent<engine::SphereCollider>();
  trigger->isTrigger = true;
  if (auto* own = sceneObject()->GetComponent<engine::SphereCollider>())
    trigger->radius = own->radius;
  auto* body = proto->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  return proto;
}

MeasurementAction* MeasurementLineAction::MakeDetent(const engine::SceneObject* prototype,
                                                     const std::string& objectName,
                                                     const std::string& detentId,
                                                     const engine::Vector3& position, float scale,
                                                     float distance, bool startNow) {
  engine::SceneObject* object = engine::Instantiate(prototype, transform());
  object->name(objectName);
  object->transform()->localScale(engine::Vector3(scale, scale, scale));
  object->transform()->position(position);
  // The rotation is set in world space, so a new detent does not take on the turn of this line.
  // MakeMark copies the detent's rotation, which makes this line decide the direction of the chalk
  // stroke as well.
  object->transform()->rotation(engine::Quaternion::identity);

  auto* detent = object->AddComponent<MeasurementAction>();
  detent->id = detentId;
  detent->Measurement = MeasurementType::Length;
  engine::Ref<MeasurementAction> detentRef(detent);
  // This is the link from a detent back to the step: its signal calls ProbePlaced with the detent
  // that received the probe.
  detent->OnProbeAttached.Add(this, engine::Delegate<>([this, detentRef] {
                                if (detentRef) ProbePlaced(detentRef.get());
                              }));
  // Only major detents get this direct start, while their object is still inactive. The id and
  // type are set beforehand, so Start can already use them.
  if (startNow) detent->DoStart();

  auto node = Electrical::Locale::New();
  node->name = objectName;
  // The distance is in inches or decimetres from the start of the line: 24 for the second foot, 27
  // for the detent 2.3.
  node->properties.insert_or_assign(Electrical::Measurable::position,
                                    Electrical::PhysicalProperty::New(node, distance));
  auto* link = object->AddComponent<Electrical::LinkToLocale>();
  link->supressRelinking = true;
  link->SetLocale(node);
  link->linked = true;
  locales.push_back(node);

  auto& known = InteractionSystem::ActionObjectController::actionObjects();
  // The shared list is searched by id first, so an action already listed under this id keeps its
  // place and no second entry is made.
  const bool listed = std::any_of(known.begin(), known.end(), [&](const auto& action) {
    return action && action->id == detentId;
  });
  if (!listed) known.emplace_back(detent);
  return detent;
}

void MeasurementLineAction::SetDetentsActive(bool active) {
  for (const engine::Ref<MeasurementAction>& detent : MAs)
    if (detent) detent->sceneObject()->SetActive(active);
}

// Attaching hands the measurement over from the first probe to the tool's second one. The first is
// taken out of interaction, the second is set up for grabbing, and the detents wake as its
// targets. The base version is not called, so anything needed from it has to be done here.
void MeasurementLineAction::ProbeAttached(Probe* probe, bool attached) {
  if (attached && probe != nullptr) {
    if (InteractionSystem::InteractionDevice* device = InteractionManager::GetToolDevice()) {
      device->snapFilter.clear();
      if (probe->tool) device->RemoveTrackedObject(probe->tool.get());
    }
    InteractionManager::UnregisterInteraction(probe);
    if (ProbeTool* tool = probe->tool.get()) {
      if (tool->probes.size() > 1 && tool->probes[1]) {
        Probe* end = tool->probes[1].get();
        // An existing configuration is changed in place, and anything sharing it sees the new
        // values too; a fresh one is made only when there is none.
        if (!end->interactionConfiguration)
          end->interactionConfiguration =
              std::make_shared<InteractionSystem::InteractionConfiguration>();
        end->interactionConfiguration->distanceGrab = VrInteractionDistance;
        end->interactionConfiguration->constraintType = InteractionSystem::ConstraintType::SnapOnly;
      }
    }
    probeAttached = probe;
    // Kept because MakeMark takes the reading to write from this tool.
    measuringTape = probe->tool;
    // The detents stay inactive until the first probe is attached, so the second cannot be placed
    // on one before that.
    SetDetentsActive(true);
  } else if (!attached && probe != nullptr && probeAttached.get() == probe) {
    probeAttached = nullptr;
    SetDetentsActive(false);
  }
  if (_highlight) {
    // The point blinks for as long as no probe is recorded on it.
    if (probeAttached)
      _highlight->EndBlink();
    else
      _highlight->BeginBlink();
  }
}

void MeasurementLineAction::ProbePlaced(MeasurementAction* detent) {
  if (detent == nullptr || detent == this) return;
  // The tape end coming to rest raises the tool's "ProbesAttached" before this detent hears
  // of it, and the guide's group finishes on that and deactivates its children: the
  // expected detent of a finished group still completes the step.
  const MeasurementGroupAction* group = ChildGroup(sceneObject());
  const bool expected = group != nullptr && group->isFinished && detent->id == GetCurAnswer();
  // A probe on a detent that is neither active nor the expected one is ignored: no mark is made
  // and the step stays open.
  if (!detent->activeAction() && !expected) return;
  // The mark comes before the reset is started because its text is the tool's current reading.
  if (drawMark) MakeMark(detent);
  // The routine started below works on this reference after the delay, so it must be set first.
  probeAttachedToOther_ = detent->probeAttached;
  OnComplete();
  StartRoutine(WaitAndResetTape());
}

engine::Routine MeasurementLineAction::WaitAndResetTape() {
  auto wait = engine::Wait::Seconds(resetDelay);
  co_await wait;
  // The probe is looked up after the wait, since it may have gone in the meantime; then there is
  // nothing to reset.
  Probe* probe = probeAttachedToOther_.get();
  if (probe == nullptr) co_return;
  engine::Ref<MeasurementLineAction> self(this);
  // The delegate is kept in a member because DisableTool needs the same one to remove the
  // listener.
  disableTool_ = engine::Delegate<>([self] {
    if (self) self->DisableTool();
  });
  // The listener is added before the reset begins, so the end of the reset is not missed even if
  // it is reported during the call.
  probe->onFinishReset.AddListener(this, disableTool_);
  probe->ResetProbe();
}

void MeasurementLineAction::DisableTool() {
  Probe* probe = probeAttachedToOther_.get();
  if (probe == nullptr) return;
  if (probe->tool) probe->tool->ToolDisable();
  // Removing the listener makes this a one-time reaction; later resets of the same probe would
  // otherwise disable the tool again.
  probe->onFinishReset.RemoveListener(disableTool_);
}

void MeasurementLineAction::MakeMark(MeasurementAction* detent) {
  engine::Transform* at = detent->transform();
  // The mark is created without a parent, so it stays visible when the detents are put to sleep
  // again.
  engine::SceneObject* mark = engine::SceneObject::Create(id + "_mark");
  mark->transform()->position(at->position());
  mark->transform()->rotation(at->rotation());
  auto* line = mark->AddComponent<engine::LineRenderer>();
  // The chalk draws with the see-through unlit shader the hints register.
  InteractionSystem::InteractionHighlight::RegisterAssets();
  engine::Material* material =
      engine::Material::Create(InteractionSystem::InteractionHighlight::kShellShader);
  if (material != nullptr) {
    material->mainTexture(chalkTexture_.get());
    material->color(lineColor_);
    line->sharedMaterial(material);
  }
  line->startWidth = lineWidth_;
  line->endWidth = lineWidth_;
  line->textureMode = engine::LineTextureMode::RepeatPerSegment;
  line->numCapVertices = 5;
  const engine::Vector3 centre = mark->transform()->position();
  // The stroke is centred on the detent and reaches lineHalfLength_ to each side, so its full
  // length is twice that value.
  const engine::Vector3 along = mark->transform()->forward() * lineHalfLength_;
  line->SetPositions({centre + along, centre - along});
  if (writeReading) {
    engine::Text* reading = MakeText(mark->transform());
    if (reading != nullptr && measuringTape) reading->text(measuringTape->GetCurrentReading());
  }
}

// Builds a world-space canvas under the mark with a centred label on it. The label's offset and
// scale are relative to the canvas, so textScale sizes both. The ui and textComp members refer to
// the latest label only; a further mark replaces them.
engine::Text* MeasurementLineAction::MakeText(engine::Transform* mark) {
  engine::SceneObject* canvasObject = engine::UIFactory::CreateUIObject("Canvas", mark);
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->renderMode(engine::RenderMode::WorldSpace);
  canvasObject->AddComponent<engine::CanvasScaler>()->dynamicPixelsPerUnit = 10.0f;
  canvasObject->transform()->localScale(textScale);
  canvasObject->transform()->localEulerAngles(engine::Vector3(90.0f, -90.0f, 180.0f));
  canvasObject->transform()->localPosition(engine::Vector3::zero);
  ui = canvasObject;

  engine::SceneObject* labelObject =
      engine::UIFactory::CreateUIObject("Text", canvasObject->transform());
  labelObject->transform()->localScale(engine::Vector3(0.2f, 0.2f, 1.0f));
  labelObject->transform()->localPosition(engine::Vector3(0.0f, -1.7f, 0.0f));
  auto* label = labelObject->AddComponent<engine::Text>();
  label->font = "Fonts & Materials/ChalkFontNumbers";
  label->fontSize(10.0f);
  label->color(lineColor_);
  label->enableWordWrapping = false;
  label->overflowMode = engine::TextOverflowMode::Overflow;
  label->alignment = engine::TextAnchor::MiddleCenter;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(labelObject->transform())) {
    rect->anchorMin(engine::Vector2(0.5f, 0.5f));
    rect->anchorMax(engine::Vector2(0.5f, 0.5f));
    rect->pivot(engine::Vector2(0.5f, 0.5f));
  }
  textComp = label;
  return label;
}

// Gives an empty string without a group or with fewer than two child ids. No detent id is empty,
// so ProbePlaced then treats no detent as expected.
std::string MeasurementLineAction::GetCurAnswer() const {
  MeasurementGroupAction* group = ChildGroup(sceneObject());
  if (group == nullptr || group->childActionIDs.size() < 2) return "";
  return group->childActionIDs[1];
}

void MeasurementLineAction::SetCurAnswer() {
  MeasurementGroupAction* group = ChildGroup(sceneObject());
  if (group == nullptr || group->childActionIDs.size() < 2) return;
  const bool metric = IsMetric();
  const int32_t whole = metric ? answerMetersMetric : answerFeetImperial;
  const int32_t part = metric ? answerDecimetersMetric : answerInchesImperial;
  // With neither part above 0 there is no answer to write, and the id already stored in the group
  // stays in force.
  if (whole <= 0 && part <= 0) return;
  // An answer of 2 feet 3 inches becomes the name followed by _2.3. To match a detent, name() must
  // equal id and the whole part must equal the number of major units, since minor detents carry
  // only the last major number.
  group->childActionIDs[1] = name() + "_" + std::to_string(whole) + "." + std::to_string(part);
}

// The reverse of SetCurAnswer: an id ending in _2.3 sets the whole parts to 2 and the minor parts
// to 3. The same numbers go into the imperial and the metric fields without conversion.
void MeasurementLineAction::UpdateAnswerFromChildObject() {
  const std::string answer = GetCurAnswer();
  // The last underscore is used, so a name may contain underscores itself.
  const size_t underscore = answer.rfind('_');
  const std::string tail = underscore == std::string::npos ? answer : answer.substr(underscore + 1);
  const size_t dot = tail.find('.');
  auto parse = [](const std::string& text, int32_t& out) {
    try {
      size_t used = 0;
      const int value = std::stoi(text, &used);
      // Text with anything left after the number is refused, and text that is not a number or is
      // out of range throws; in both cases the field keeps its value.
      if (used == text.size()) out = value;
    } catch (const std::exception&) {
    }
  };
  parse(tail.substr(0, dot), answerFeetImperial);
  answerMetersMetric = answerFeetImperial;
  // Without a dot the id names a major detent, and the minor answers are left as they are.
  if (dot != std::string::npos) {
    parse(tail.substr(dot + 1), answerInchesImperial);
    answerDecimetersMetric = answerInchesImperial;
  }
}

// The index counts through MAs, majors before minors: with 2 majors, index 2 is the first minor
// detent. Index 0 is ignored in the same way as one past the end.
void MeasurementLineAction::SetCorrectDetent(int32_t index) {
  if (index > 0 && index < static_cast<int32_t>(MAs.size()) && MAs[index])
    MAs[index]->activeAction(true);
}

std::pair<int32_t, int32_t> MeasurementLineAction::FeetInchesToMetric(int32_t feet,
                                                                      int32_t inches) {
  // 5 feet 6 inches is 5.5 * 0.3048 = 1.6764 metres, which gives (1, 7).
  return SplitLength((inches / 12.0 + feet) * 0.3048, 10);
}

std::pair<int32_t, int32_t> MeasurementLineAction::MetricToFeetInches(int32_t metres,
                                                                      int32_t decimetres) {
  // Rounding to whole minor units makes a round trip inexact: 1 metre 7 decimetres is 5.577 feet
  // and gives (5, 7), although 5 feet 6 inches led to it.
  return SplitLength((decimetres / 10.0 + metres) * 3.2808, 12);
}

// Overwrites the metric scale, extent and answer and leaves the imperial side alone. At 1 engine
// unit per foot, the scale becomes 3.2808 units per metre. An answer of 0 and 0 stays 0 and 0,
// which SetCurAnswer reads as no answer.
void MeasurementLineAction::ConvertFromImperialSideToMetric() {
  engineUnitsPerMeter = FourDecimals(static_cast<double>(engineUnitsPerFoot) * 3.2808);
  std::tie(metersOut, decimetersAtEnd) = FeetInchesToMetric(feetOut, inchesAtEnd);
  std::tie(answerMetersMetric, answerDecimetersMetric) =
      FeetInchesToMetric(answerFeetImperial, answerInchesImperial);
}

// The scale is multiplied by the length of a foot in metres, since a foot covers fewer engine
// units: 10 units per metre become 3.048 per foot. Existing detents do not move, because only
// Start lays them out.
void MeasurementLineAction::ConvertFromMetricSideToImperial() {
  engineUnitsPerFoot = FourDecimals(static_cast<double>(engineUnitsPerMeter) * 0.3048);
  std::tie(feetOut, inchesAtEnd) = MetricToFeetInches(metersOut, decimetersAtEnd);
  std::tie(answerFeetImperial, answerInchesImperial) =
      MetricToFeetInches(answerMetersMetric, answerDecimetersMetric);
}

}  // namespace Quorvanta::Instruments
