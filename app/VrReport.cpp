/*
 * Brings up the VR rig, moves it by name and describes its state as JSON and as text. SpawnRig
 * makes the rig, AfterLoad tells its portals, hands and belt about the loaded scenario, and Goto
 * runs frames through the caller's callback until a teleport's fade is over. Gather only reads the
 * live objects, and WriteText works from Gather's JSON alone. Objects that are absent become null,
 * a default or an empty list there, so both keep working on a partly built scene.
 */
#include "app/VrReport.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "instruments/Tool.h"
#include "instruments/vr/VrToolbelt.h"
#include "navigation/VrController.h"
#include "navigation/inspection/InspectorController.h"
#include "navigation/vr/PortalHandTrigger.h"
#include "navigation/vr/PortalManager.h"
#include "navigation/vr/ScaleTeleport.h"
#include "navigation/vr/VrHeadsetFade.h"
#include "navigation/vr/VrRigSetup.h"
#include "navigation/vr/VrRigTemplate.h"
#include "navigation/vr/VrTeleportPointer.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "resource_ui/elements/inputs/VRKeyboard.h"
#include "ui/shell/LateParentTo.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::App {

namespace {
// A frame limit for the fade around a teleport (1.05 s at 72 frames a second, and some).
constexpr int kFadeFrameLimit = 200;

// Three decimals, computed in double: the float 0.1 comes out as 0.1 in the JSON instead of
// 0.10000000149.
double Round(float value) {
  return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

VrReport::Json Triple(const engine::Vector3& v) {
  return VrReport::Json::array({Round(v.x), Round(v.y), Round(v.z)});
}

// Gives "(1.0, 2.5, 0.0)" for an array. Anything else, such as the null WriteText passes when the
// position is absent, gives "?".
std::string Text(const VrReport::Json& triple) {
  if (!triple.is_array()) return "?";
  std::string text = "(";
  for (size_t i = 0; i < triple.size(); ++i) {
    if (i > 0) text += ", ";
    text += triple[i].dump();
  }
  return text + ")";
}
}  // namespace

void VrReport::SpawnRig() {
  // The rig needs the main UI to exist first, and a rig that is already there is kept, so a
  // repeated call adds no second one.
  if (MainUIManager::Instance() == nullptr || VrRigSetup::Instance() != nullptr) return;
  VR::VrRigTemplate::Spawn();
  // The field inputs' on-screen keyboard, shared by every field of every scenario: it
  // hangs below the selected field from a world-space canvas of its own.
  if (UI::ResourceUI::VRKeyboard::Instance() == nullptr) {
    // Must come before LoadTemplate below, which asks for this template.
    UI::ResourceUI::VRKeyboard::RegisterTemplate();
    engine::Canvas* canvas =
        engine::UIFactory::CreateCanvas("VR keyboard", engine::RenderMode::WorldSpace);
    // The keyboard is created as a child of this canvas, so it survives a scene change together
    // with it.
    engine::Object::DontDestroyOnLoad(canvas->sceneObject());
    engine::Instantiate(engine::Resources::LoadTemplate(UI::ResourceUI::VRKeyboard::kTemplate),
                        canvas->transform());
  }
}

void VrReport::AfterLoad() {
  if (VrRigSetup* rig = VrRigSetup::Instance()) {
    if (auto* portals = rig->GetComponent<VR::PortalManager>()) portals->OnJsonLoad();
    // The argument true takes in hands that are inactive at this moment, so they hear of the load
    // as well.
    for (VR::PortalHandTrigger* hand : rig->GetComponentsInChildren<VR::PortalHandTrigger>(true))
      hand->OnJsonLoad();
  }
  VR::VrToolbelt* belt = VR::VrToolbelt::Instance();
  // Only an empty belt is filled, so slots that already exist are left as they are.
  if (belt != nullptr && belt->slots.empty()) belt->GrabAllTools();
}

bool VrReport::Goto(const std::string& name, const std::function<void()>& step) {
  if (VrRigSetup::Instance() == nullptr || ViewHandling::InspectorController::Instance() == nullptr)
    return false;
  // As the learner's choice in the bar's teleport menu, which asks the rig to teleport.
  if (name.empty() || !UI::ResourceUI::TeleporterMenu::TeleportTo(name)) return false;
  const VR::VrHeadsetFade* fade = VR::VrHeadsetFade::Instance();
  // One frame runs before FadeObj is looked at, so a fade that shows only from the next frame is
  // not taken for one that has ended.
  step();
  // The limit keeps a fade that never ends from hanging the play: at most 201 steps run in all.
  // The result is true in that case too, as it says that the teleport was accepted, not that the
  // fade finished.
  for (int i = 0;
       i < kFadeFrameLimit && fade != nullptr && fade->FadeObj && fade->FadeObj->activeSelf(); ++i)
    step();
  return true;
}

VrReport::Json VrReport::Gather() {
  Json vr = Json::object();
  const VrRigSetup* rig = VrRigSetup::Instance();
  // A null rig is then the only entry, and WriteText stops after "no rig" when it meets it.
  if (rig == nullptr) {
    vr["rig"] = Json();
    return vr;
  }
  vr["rig"] = {{"position", Triple(rig->transform()->position())},
               {"scale", Round(rig->transform()->localScale().x)}};
  const auto* list = ViewHandling::InspectorController::Instance();
  const auto* current = list != nullptr ? list->CurrentInspectorObject.get() : nullptr;
  vr["current"] = current != nullptr ? Json(current->LocationName) : Json();
  const VR::VrHeadsetFade* fade = VR::VrHeadsetFade::Instance();
  vr["fades"] = fade != nullptr ? fade->fadesStarted() : 0;
  bool allowed = false;
  // Inactive arcs count too, and one arc that allows teleporting is enough.
  for (const auto* arc : engine::FindObjectsOfType<VR::VrTeleportPointer>(true))
    allowed = allowed || arc->AllowTeleport;
  vr["teleport_allowed"] = allowed;
  Json wrist = Json();
  if (const MainUIManager* main = MainUIManager::Instance()) {
    const engine::Transform* parent = main->transform()->parent();
    // The display need not be a child of the hand: it follows a target, and the controller found
    // on or above that target names the hand. `follows` is null when any link of this chain is
    // missing.
    const UI::LateParentTo* follow = main->lateParentTo.get();
    const engine::Transform* followed = follow != nullptr ? follow->target.get() : nullptr;
    const auto* hand = followed != nullptr
                           ? followed->sceneObject()->GetComponentInParent<VR::VrController>(true)
                           : nullptr;
    wrist = {{"on_rig", parent == rig->transform()},
             {"follows", hand != nullptr ? Json(hand->name()) : Json()}};
  }
  vr["wrist_display"] = wrist;
  Json slots = Json::array();
  if (const VR::VrToolbelt* belt = VR::VrToolbelt::Instance()) {
    for (size_t i = 0; i < belt->slots.size(); ++i) {
      const engine::SceneObject* slot = belt->slots[i].get();
      // Slots and tools are paired by index. The tool list may be shorter or hold a null, and the
      // slot is then reported with a null tool.
      const auto* tool = i < belt->toolsInScene.size() ? belt->toolsInScene[i].get() : nullptr;
      if (slot == nullptr) continue;
      float yaw = slot->transform()->localEulerAngles().y;
      // Angles above 180 become negative, so slots on either side of the front read symmetrically:
      // 350 becomes -10, while 180 stays 180.
      if (yaw > 180.0f) yaw -= 360.0f;
      slots.push_back({{"tool", tool != nullptr ? Json(tool->sceneObject()->name()) : Json()},
                       {"angle", Round(yaw)}});
    }
  }
  vr["slots"] = slots;
  Json zones = Json::array();
  for (const auto* zone : engine::FindObjectsOfType<VR::ScaleTeleport>()) {
    // The portal is expected two levels above the zone: the zone's parent is one end, and that
    // end's parent is the portal.
    const engine::Transform* end = zone->transform()->parent();
    const engine::Transform* portal = end != nullptr ? end->parent() : nullptr;
    zones.push_back({{"portal", portal != nullptr ? Json(portal->name()) : Json()},
                     {"scale", Round(zone->scaleAmount)}});
  }
  vr["zoom_zones"] = zones;
  vr["render_scale"] = Round(engine::Host::xrRuntime().eyeTextureResolutionScale());
  return vr;
}

// `vr` must be a JSON object, because value() throws on other types. A missing key prints its
// fallback.
void VrReport::WriteText(const Json& vr, std::ostream& out) {
  out << "VR:\n";
  const Json rig = vr.value("rig", Json());
  if (!rig.is_object()) {
    out << "  no rig\n";
    return;
  }
  out << "  rig at " << Text(rig.value("position", Json())) << ", scale " << rig.value("scale", 1.0)
      << "\n";
  // Gather stores null for an absent name, and value() returns a stored null rather than the
  // fallback. Names are therefore fetched as Json and tested with is_string before get, which
  // would throw on null.
  const Json current = vr.value("current", Json());
  out << "  standing at: " << (current.is_string() ? current.get<std::string>() : "none") << "\n";
  out << "  fades: " << vr.value("fades", 0) << "\n";
  out << "  teleport arc: " << (vr.value("teleport_allowed", false) ? "allowed" : "forbidden")
      << "\n";
  const Json wrist = vr.value("wrist_display", Json());
  // Without a main UI the entry is null and the line is left out.
  if (wrist.is_object()) {
    const Json follows = wrist.value("follows", Json());
    out << "  wrist display: " << (wrist.value("on_rig", false) ? "on the rig" : "off the rig")
        << ", follows " << (follows.is_string() ? follows.get<std::string>() : "nothing") << "\n";
  }
  out << "  belt:";
  for (const Json& slot : vr.value("slots", Json::array())) {
    const Json tool = slot.value("tool", Json());
    out << " " << (tool.is_string() ? tool.get<std::string>() : "?") << " at "
        << slot.value("angle", 0.0) << ";";
  }
  out << "\n  zoom zones:";
  for (const Json& zone : vr.value("zoom_zones", Json::array())) {
    const Json portal = zone.value("portal", Json());
    out << " " << (portal.is_string() ? portal.get<std::string>() : "?") << " x"
        << zone.value("scale", 1.0) << ";";
  }
  out << "\n  render scale: " << vr.value("render_scale", 1.0) << "\n";
}

}  // namespace Quorvanta::App
