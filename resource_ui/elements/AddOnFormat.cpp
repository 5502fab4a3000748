// The stored form of the add-on property kinds.
#include <string>

#include "engine/serial/Json.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/InteractionHelperPropertyData.h"
#include "resource_ui/elements/ResourceWindowTogglePropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using engine::Json;

// Goes through UIDataFormat::Tag as the "$type" of each saved goal. ReadGoal does not look at
// "$type", so a goal loads with or without it.
constexpr const char* kGoalClass = "ActionObjectPropertyData+ActionObjectPropertyDataListElement";

// A text member: absent or null leaves `out` as it is.
bool ReadTextMember(const Json& object, const char* name, std::optional<std::string>& out,
                    std::string& error) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("\"") + name + "\" that is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// A null item succeeds and leaves `goal` null, so the list keeps an empty slot at that position.
// For an object, an absent actionID becomes the empty text, while an absent expectedStateName
// stays without a value and so remains distinct from "".
bool ReadGoal(const Json& item, ActionObjectPropertyData::GoalPtr& goal, std::string& error) {
  if (item.is_null()) return true;
  if (!item.is_object()) {
    error = "a goal that is not an object";
    return false;
  }
  std::optional<std::string> actionID;
  std::optional<std::string> state;
  // Both members are read before the goal is made, so a failure leaves `goal` null and `error`
  // names the member at fault.
  if (!ReadTextMember(item, "actionID", actionID, error) ||
      !ReadTextMember(item, "expectedStateName", state, error))
    return false;
  goal = std::make_shared<ActionObjectPropertyData::Goal>();
  goal->actionID = actionID.value_or("");
  goal->expectedStateName = state;
  return true;
}

// The value is not the point: running the initialiser registers the five property kinds with
// UIDataFormat.
const bool registered = [] {
  // For kinds without members of their own: the reader accepts whatever the object holds and the
  // writer adds nothing to it.
  const auto none = [](PropertyData&, const Json&, std::string&) { return true; };
  const auto nothing = [](const PropertyData&, Json&) {};
  UIDataFormat::RegisterPropertyKind<InspectionTargetPropertyData>("InspectionTargetPropertyData",
                                                                   none, nothing);
  UIDataFormat::RegisterPropertyKind<InteractionHelperPropertyData>("InteractionHelperPropertyData",
                                                                    none, nothing);
  UIDataFormat::RegisterPropertyKind<ResourceWindowTogglePropertyData>(
      "ResourceWindowTogglePropertyData", none, nothing);
  UIDataFormat::RegisterPropertyKind<ToolPropertyData>(
      "ToolPropertyData",
      [](PropertyData& entry, const Json& object, std::string& error) {
        std::optional<std::string> type;
        if (!ReadTextMember(object, "measurementType", type, error)) return false;
        // The cast is unchecked and relies on the entry being of the kind registered here. An
        // absent or null member becomes the empty text, and is saved as "" from then on.
        static_cast<ToolPropertyData&>(entry).measurementType = type.value_or("");
        return true;
      },
      [](const PropertyData& entry, Json& object) {
        object["measurementType"] = static_cast<const ToolPropertyData&>(entry).measurementType;
      });
  UIDataFormat::RegisterPropertyKind<ActionObjectPropertyData>(
      "ActionObjectPropertyData",
      [](PropertyData& entry, const Json& object, std::string& error) {
        auto& e = static_cast<ActionObjectPropertyData&>(entry);
        auto key = object.find("key");
        // Remembers whether a key was stored at all, because an absent key and an empty one both
        // end up as an empty `key`. The writer below needs the difference.
        e.keyPresent = key != object.end() && !key->is_null();
        // "completed" is the state at saving; goals start not met on every load.
        e.actionObjects = std::make_shared<std::vector<ActionObjectPropertyData::GoalPtr>>();
        // The empty list is already in place, so an absent or null "actionObjects" loads as a list
        // without goals, which completed() counts as met.
        auto list = object.find("actionObjects");
        if (list == object.end() || list->is_null()) return true;
        if (!list->is_array()) {
          error = "\"actionObjects\" that is not an array";
          return false;
        }
        // The first bad goal ends the load with its error; the goals read before it stay in the
        // list.
        for (const Json& item : *list) {
          ActionObjectPropertyData::GoalPtr goal;
          if (!ReadGoal(item, goal, error)) return false;
          e.actionObjects->push_back(std::move(goal));
        }
        return true;
      },
      [](const PropertyData& entry, Json& object) {
        const auto& e = static_cast<const ActionObjectPropertyData&>(entry);
        // An entry loaded with a null key whose key is still empty is saved as null again. One
        // loaded with "" has keyPresent set, so its "key" is not touched here, nor is a key that
        // was filled in later.
        if (!e.keyPresent && e.key.empty()) object["key"] = nullptr;
        Json goals = Json::array();
        // A null list is saved as an empty array, the same as a list without goals.
        if (e.actionObjects) {
          for (const auto& goal : *e.actionObjects) {
            // Written as null rather than dropped, so the goals after it keep their positions and
            // ReadGoal restores the empty slot.
            if (!goal) {
              goals.push_back(nullptr);
              continue;
            }
            Json item = Json::object();
            item["$type"] = UIDataFormat::Tag(kGoalClass);
            item["actionID"] = goal->actionID;
            item["expectedStateName"] =
                goal->expectedStateName ? Json(*goal->expectedStateName) : Json(nullptr);
            goals.push_back(std::move(item));
          }
        }
        object["actionObjects"] = std::move(goals);
        // Derived from the goals at this moment and not read back by the reader above.
        object["completed"] = e.completed();
      });
  return true;
}();

}  // namespace

}  // namespace Quorvanta::UI::ResourceUI
