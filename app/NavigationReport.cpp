/*
 * Flies a play's inspection camera to a target and records what came of it. Watch empties a shared
 * list and has the event bus append to it, so it must run before the events that Gather is to
 * report. Goto starts the flight and spends frames through the caller's step until tweens end or a
 * frame limit runs out. Gather then turns the live scene into JSON, and the writers print from
 * that JSON alone, so text and JSON reports agree on the moment they describe.
 */
#include "app/NavigationReport.h"

#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <vector>

#include "core/EventController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Find.h"
#include "engine/tween/TweenManager.h"
#include "navigation/inspection/CullingGroup.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "navigation/inspection/SimpleAudioSpatializer.h"
#include "resource_ui/bar/TeleporterMenu.h"

namespace Quorvanta::App {
namespace {

using ViewHandling::InspectionController;
using ViewHandling::InspectionTarget;

// Limits in calls of `step`, so a tween that never ends cannot hold up the play: at 60 frames a
// second, ten seconds for the flight, then two more for the volumes.
constexpr int kFlightFrameLimit = 600;
constexpr int kVolumeFrameLimit = 120;

// Created on first use and alive until the process ends, so the bus's delegates can append at any
// time without holding a pointer to a report.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Rounded to 3 decimals so that the report reads the same on every run.
double Round(float value) {
  // 1.23456 becomes 1234.56, then 1235, then 1.235.
  const double rounded = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
  // Turns negative zero into plain zero: -0.0004 rounds to -0.0, which equals 0.0 but would print
  // with its sign.
  return rounded == 0.0 ? 0.0 : rounded;
}

NavigationReport::Json Triple(const engine::Vector3& v) {
  return NavigationReport::Json::array({Round(v.x), Round(v.y), Round(v.z)});
}

std::string Text(const NavigationReport::Json& triple) {
  std::ostringstream out;
  out << "(";
  for (size_t i = 0; i < triple.size(); ++i) {
    if (i > 0) out << ", ";
    // The stream's default of six significant digits applies: 1234.567 prints as 1234.57, and 3.0
    // as 3.
    out << triple[i].get<double>();
  }
  out << ")";
  return out.str();
}

// True while at least one spatializer still owns a tween; the tweens are looked up by the
// component they belong to.
bool VolumesSettling() {
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  for (const auto* sound : engine::FindObjectsOfType<ViewHandling::SimpleAudioSpatializer>()) {
    if (tweens.HasTweens(sound)) return true;
  }
  return false;
}

// The objects culling areas hide now, each with the cameras that leave their layer out
// (skip them) and those that still draw it.
NavigationReport::Json Culled() {
  NavigationReport::Json culled = NavigationReport::Json::array();
  const int32_t layer = ViewHandling::CullingGroup::invisibleLayer;
  for (const auto* group : engine::FindObjectsOfType<ViewHandling::CullingGroup>()) {
    for (const auto& object : group->objectsToCull) {
      // Being listed in a group does not mean being hidden now: only objects currently on the
      // invisible layer count. One listed by two groups is reported once for each.
      if (object.get() == nullptr || object->layer() != layer) continue;
      NavigationReport::Json skipped = NavigationReport::Json::array();
      NavigationReport::Json drawn = NavigationReport::Json::array();
      for (const engine::Camera* camera : engine::Camera::allCameras()) {
        // The layer is a bit number in the mask: layer 5 would test bit value 32.
        const bool draws = (camera->cullingMask & (1 << layer)) != 0;
        (draws ? drawn : skipped).push_back(camera->sceneObject()->name());
      }
      culled.push_back({{"object", object->name()},
                        {"group", group->sceneObject()->name()},
                        {"skipped_by", skipped},
                        {"drawn_by", drawn}});
    }
  }
  return culled;
}

}  // namespace

// Meant to be called once a play: it empties the list but ends no earlier subscription.
void NavigationReport::Watch() {
  Events().clear();
  Utilities::EventController* bus = Utilities::EventController::Instance();
  for (const char* name : {"InspectionStarted", "InspectionExited"}) {
    // The delegate keeps its own copy of the text, as it runs long after this loop has ended.
    const std::string copy = name;
    bus->Subscribe(name, engine::Delegate<>([copy] { Events().push_back(copy); }));
  }
}

bool NavigationReport::Goto(const std::string& name, const std::function<void()>& step) {
  InspectionController* camera = InspectionController::Instance();
  // Checked before the teleport is requested, so an unknown name starts no flight and costs no
  // frame.
  if (camera == nullptr || camera->FindInspectionTarget(name) == nullptr) return false;
  // As the learner's choice in the bar's teleport menu, which follows the camera.
  UI::ResourceUI::TeleporterMenu::TeleportTo(name);
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  // The test comes before each step, so a jump without a tween takes no frames here.
  for (int i = 0; i < kFlightFrameLimit && tweens.HasTweens(camera); ++i)
    step();
  // Waited for after the flight, so that volume changes begun on the way are included.
  for (int i = 0; i < kVolumeFrameLimit && VolumesSettling(); ++i)
    step();
  // Means that the target exists and was asked for; it is also returned when a frame limit ran
  // out.
  return true;
}

// Without a camera the keys are still there, with no targets and null for the current target and
// the pose.
NavigationReport::Json NavigationReport::Gather() {
  Json navigation = Json::object();
  const InspectionController* camera = InspectionController::Instance();
  Json targets = Json::array();
  if (camera != nullptr) {
    for (const auto& entry : camera->targets) {
      const InspectionTarget* target = entry.get();
      if (target == nullptr) continue;
      const InspectionTarget* parent = target->ParentTarget();
      targets.push_back({{"name", target->LocationName},
                         {"parent", parent != nullptr ? Json(parent->LocationName) : Json()}});
    }
  }
  navigation["targets"] = targets;
  const InspectionTarget* current = camera != nullptr ? camera->InspectorObject() : nullptr;
  navigation["current"] = current != nullptr ? Json(current->LocationName) : Json();
  if (camera != nullptr) {
    navigation["position"] = Triple(camera->transform()->position());
    navigation["rotation"] = Triple(camera->transform()->eulerAngles());
  } else {
    navigation["position"] = Json();
    navigation["rotation"] = Json();
  }
  // A copy: events raised later, such as while the scenario is left, do not reach this report.
  navigation["events"] = Events();
  Json sounds = Json::array();
  for (const auto* sound : engine::FindObjectsOfType<ViewHandling::SimpleAudioSpatializer>()) {
    // A missing source gives a null volume, which keeps it apart from a silent one at 0.
    const engine::AudioSource* source = sound->source.get();
    sounds.push_back({{"object", sound->sceneObject()->name()},
                      {"volume", source != nullptr ? Json(Round(source->volume)) : Json()}});
  }
  navigation["sounds"] = sounds;
  navigation["culled"] = Culled();
  return navigation;
}

void NavigationReport::WriteGotoText(const Json& went, std::ostream& out) {
  out << "Went to \"" << went.value("target", "") << "\": ";
  if (!went.value("reached", false)) {
    out << "no such target\n";
    return;
  }
  // Null without a current target. A VR goto stores null here and for the position, so its line
  // ends after "current none".
  const Json current = went.value("current", Json());
  out << "current " << (current.is_string() ? current.get<std::string>() : "none");
  const Json position = went.value("position", Json());
  if (position.is_array() && position.size() == 3) {
    // dump() keeps every digit and marks whole numbers: 1234.567 and 3.0, where Text prints
    // 1234.57 and 3.
    out << ", camera at (" << position[0].dump() << ", " << position[1].dump() << ", "
        << position[2].dump() << ")";
  }
  out << "\n";
}

void NavigationReport::WriteText(const Json& navigation, std::ostream& out) {
  out << "Navigation:\n";
  out << "  targets:";
  for (const Json& target : navigation.value("targets", Json::array())) {
    out << " " << target.value("name", "");
    // The order matters: [] on a const object requires the key to exist.
    if (target.contains("parent") && target["parent"].is_string())
      out << " (under " << target["parent"].get<std::string>() << ")";
    out << ";";
  }
  out << "\n";
  const Json current = navigation.value("current", Json());
  out << "  current: " << (current.is_string() ? current.get<std::string>() : "none") << "\n";
  const Json position = navigation.value("position", Json());
  const Json rotation = navigation.value("rotation", Json());
  // Gather sets position and rotation together, so one test covers both.
  if (position.is_array())
    out << "  rig at " << Text(position) << ", turned " << Text(rotation) << "\n";
  out << "  events:";
  for (const Json& event : navigation.value("events", Json::array()))
    out << " " << event.get<std::string>();
  out << "\n";
  for (const Json& sound : navigation.value("sounds", Json::array())) {
    out << "  sound " << sound.value("object", "") << ": volume ";
    const Json volume = sound.value("volume", Json());
    if (volume.is_number()) {
      out << volume.get<double>();
    } else {
      out << "none";
    }
    out << "\n";
  }
  for (const Json& object : navigation.value("culled", Json::array())) {
    out << "  culled " << object.value("object", "") << " (" << object.value("group", "")
        << "): skipped by";
    for (const Json& camera : object.value("skipped_by", Json::array()))
      out << " " << camera.get<std::string>();
    const Json drawn = object.value("drawn_by", Json::array());
    // Left out when no camera draws the object any more.
    if (!drawn.empty()) {
      out << "; drawn by";
      for (const Json& camera : drawn)
        out << " " << camera.get<std::string>();
    }
    out << "\n";
  }
}

}  // namespace Quorvanta::App
