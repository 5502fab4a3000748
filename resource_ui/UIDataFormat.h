#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/serial/Json.h"
#include "resource_ui/PropertyData.h"
#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

// The expected answer of one question.
struct AnswerKey {
  std::string id;
  std::string answer;
  bool operator==(const AnswerKey&) const = default;
};

// Authoring data: the state names an author expects of an action object.
struct ActionObjectAdminData {
  explicit ActionObjectAdminData(std::string actionID_ = {}) : actionID(std::move(actionID_)) {}
  std::optional<std::string> actionID;
  std::optional<std::vector<std::string>> expectedStateNames = std::vector<std::string>{};
  bool operator==(const ActionObjectAdminData&) const = default;
};

// Authoring data: an inspection target's definition (JSON text) by location name.
struct InspectionTargetAdminData {
  InspectionTargetAdminData(std::string locationName_ = {}, std::string json_ = {})
      : locationName(std::move(locationName_)), json(std::move(json_)) {}
  std::optional<std::string> locationName;
  std::optional<std::string> json;
  bool operator==(const InspectionTargetAdminData&) const = default;
};

// The stored text of the authored UI documents: a JSON array of records, every object
// tagged "$type": "Quorvanta.UI.ResourceUI.<Class>, Assembly-CSharp" as its first member.
// Registered kinds are read where their base is expected (records or properties). A tag of
// this system's namespace that names no kind of this build is kept as read (UnknownUIData,
// UnknownPropertyData) and written back unchanged; any other tag drops the whole document.
class UIDataFormat {
 public:
  // Nesting deeper than this is refused while parsing.
  static constexpr int kMaxDepth = 64;

  // Reads the value members of a property kind from its object; false (with a reason) when
  // a member has the wrong type.
  using PropertyReader = std::function<bool(PropertyData&, const engine::Json&, std::string&)>;
  // Appends the value members of a property kind to its object.
  using PropertyWriter = std::function<void(const PropertyData&, engine::Json&)>;

  // "Quorvanta.UI.ResourceUI.<name>, Assembly-CSharp".
  static std::string Tag(std::string_view className);

  template <class T>
  static void RegisterRecordKind(std::string_view className) {
    RegisterRecord(Tag(className), typeid(T), [] { return std::make_shared<T>(); });
  }
  template <class T>
  static void RegisterPropertyKind(std::string_view className, PropertyReader read,
                                   PropertyWriter write) {
    RegisterProperty(
        Tag(className), typeid(T), [] { return std::make_shared<T>(); }, std::move(read),
        std::move(write));
  }

  // The class name a record is stored under ("UIDataRoot"); "UIData" for unregistered kinds.
  static std::string KindName(const UIData& data);
  // A new record of exactly that registered kind, or null for a kind not registered.
  static UIDataPtr Create(std::type_index kind);

  // The record-list text of `data`, compact, in list order.
  static std::string WriteList(const std::vector<UIDataPtr>& data);
  // The text of one record object.
  static std::string WriteRecord(const UIData& data);
  // The records of a record-list text; nullopt (with the reason in `error`) for an empty or
  // unreadable text. Every text value of a property passes the region filter and keeps its
  // stored text for writing back.
  static std::optional<std::vector<UIDataPtr>> ReadList(std::string_view json,
                                                        std::string* error = nullptr);

  // One property object of a registered kind, for documents that embed property bags.
  static engine::Json WriteProperty(const PropertyData& entry);
  // Null (with the reason in `error`) for an object of an unknown kind or wrong members.
  static PropertyDataPtr ReadProperty(const engine::Json& object, std::string* error = nullptr);

  // {"Data":[{"id":…,"answer":…},…]}.
  static std::string WriteAnswerKey(const std::vector<AnswerKey>& answers);
  // The array under "Data", else under "answers"; nullopt when neither is there or the text
  // cannot be read.
  static std::optional<std::vector<AnswerKey>> ReadAnswerKey(std::string_view json,
                                                             std::string* error = nullptr);

  // The admin lists: arrays of objects tagged "UIRootLoader+<Class>"; read without the
  // region filter. nullopt when the text cannot be read or holds another kind.
  static std::string WriteActionObjectAdminData(const std::vector<ActionObjectAdminData>& list);
  static std::optional<std::vector<ActionObjectAdminData>> ReadActionObjectAdminData(
      std::string_view json, std::string* error = nullptr);
  static std::string WriteInspectionTargetAdminData(
      const std::vector<InspectionTargetAdminData>& list);
  static std::optional<std::vector<InspectionTargetAdminData>> ReadInspectionTargetAdminData(
      std::string_view json, std::string* error = nullptr);

 private:
  using RecordFactory = std::function<UIDataPtr()>;
  using PropertyFactory = std::function<PropertyDataPtr()>;
  static void RegisterRecord(std::string tag, std::type_index kind, RecordFactory create);
  static void RegisterProperty(std::string tag, std::type_index kind, PropertyFactory create,
                               PropertyReader read, PropertyWriter write);
};

}  // namespace Quorvanta::UI::ResourceUI
