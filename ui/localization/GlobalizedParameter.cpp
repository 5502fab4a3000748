/*
 * Picks one string from two parallel lists by the current language, region or measurement system,
 * then writes it through reflection into a member of another object. Enabling does not do this at
 * once but queues it as a loading object, so it runs as part of the scenario load. From there
 * control runs one way: choose the option, take the value at the same index, resolve the target
 * object and member, convert the text to the member's C++ type, and write it. A step that finds
 * nothing usable ends the chain before the write.
 */
#include "ui/localization/GlobalizedParameter.h"

#include <cctype>
#include <charconv>

#include "core/ActivityContext.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Strings.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvanta::Globalization {

QV_REGISTER_TYPES(GlobalizedParameter) {
  engine::RegisterEnum<GlobalizedParameter::ArgumentType>(
      "Quorvanta.Globalization.GlobalizedParameter+ArgumentType", kSystemModule, registry)
      .Value("Language", GlobalizedParameter::ArgumentType::Language)
      .Value("Region", GlobalizedParameter::ArgumentType::Region)
      .Value("Measurement", GlobalizedParameter::ArgumentType::Measurement);
  // The quoted names are given apart from the member pointers, so renaming a C++ member does not
  // rename its registered field.
  engine::RegisterClass<GlobalizedParameter>("Quorvanta.Globalization.GlobalizedParameter",
                                             kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("description", &GlobalizedParameter::description)
      .Field("targetSceneObject", &GlobalizedParameter::targetSceneObject)
      .Field("targetComponent", &GlobalizedParameter::targetComponent)
      .Field("targetProperty", &GlobalizedParameter::targetProperty)
      .Field("argumentType", &GlobalizedParameter::argumentType)
      .Field("ArgumentOptions", &GlobalizedParameter::ArgumentOptions)
      .Field("ArgumentValues", &GlobalizedParameter::ArgumentValues)
      .Field("setValue", &GlobalizedParameter::setValue);
}

namespace {

std::string Upper(std::string text) {
  // std::toupper is undefined for negative values other than EOF, and the bytes of a UTF-8
  // sequence can be negative as char, so each one passes through unsigned char first.
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  // Text made of blanks alone has no first character to keep; without this return, substr would
  // get npos as its start and throw.
  if (begin == std::string::npos) return {};
  const size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// Accepts the words true and false in any case, with blanks around them. Other text, "1" and "yes"
// included, gives nullopt.
std::optional<bool> ReadBool(const std::string& text) {
  const std::string value = Upper(Trim(text));
  if (value == "TRUE") return true;
  if (value == "FALSE") return false;
  return std::nullopt;
}

std::optional<int32_t> ReadInt(const std::string& text) {
  const std::string value = Trim(text);
  int32_t out = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
  // from_chars stops at the first character it cannot use, so the end check refuses "12px" and
  // also "3.5", where it stops at the point. A number outside int32_t sets ec instead.
  if (ec != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
  return out;
}

// Follows the whole-text rule of ReadInt. from_chars ignores the locale, so the decimal mark is a
// point on every machine.
std::optional<float> ReadFloat(const std::string& text) {
  const std::string value = Trim(text);
  float out = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
  if (ec != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
  return out;
}

// Serves the log messages. Common types get fixed short names; a type that is not registered falls
// back to the type_info name, whose form depends on the compiler.
std::string TypeName(std::type_index type) {
  if (type == typeid(std::string)) return "String";
  if (type == typeid(int32_t)) return "Int32";
  if (type == typeid(float)) return "Single";
  if (type == typeid(double)) return "Double";
  if (type == typeid(bool)) return "Boolean";
  if (type == typeid(engine::Vector3)) return "Vector3";
  if (const auto* info = engine::Registry::Instance().Find(type)) return std::string(info->name());
  return type.name();
}

}  // namespace

std::optional<engine::Vector3> GlobalizedParameter::StringToVector3(const std::string& input) {
  std::string text = Trim(input);
  // Brackets come off only as a pair, so "(1,2,3" keeps its bracket and fails when "(1" is read as
  // a number.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    text = text.substr(1, text.size() - 2);
  std::vector<float> numbers;
  size_t at = 0;
  // For "1, 2.5, 3" the parts are "1", " 2.5" and " 3"; ReadFloat trims the blanks, and the last
  // part has no comma and ends the loop. Reading stops at three numbers, so "1,2,3,4" gives (1, 2,
  // 3).
  while (numbers.size() < 3) {
    const size_t comma = text.find(',', at);
    const auto number =
        ReadFloat(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  if (numbers.size() < 3) return std::nullopt;
  return engine::Vector3(numbers[0], numbers[1], numbers[2]);
}

// Language and region come back in upper case and Apply compares exactly, so their entries in
// ArgumentOptions must be upper case to match. The measurement name is passed on as it is.
std::string GlobalizedParameter::CurrentOption() const {
  switch (argumentType) {
    case ArgumentType::Language:
      return Upper(ActivityContext::language_str());
    case ArgumentType::Region:
      return Upper(ActivityContext::region_str());
    case ArgumentType::Measurement:
      return ActivityContext::measurementSystem_str();
  }
  return {};
}

void GlobalizedParameter::OnEnable() {
  // The callback runs later, so it holds a Ref and tests it; a bare this could dangle if the
  // component were destroyed before its turn in the load.
  engine::Ref<GlobalizedParameter> self(this);
  ScenarioStages::AddLoadingObject(
      Json::LoadingBucket::Bucket::SP,
      [self] {
        if (self) self->Apply();
      },
      {}, 1.0f);
}

void GlobalizedParameter::Apply() {
  const std::string option = CurrentOption();
  // Cleared first, because setValue is also a registered field and an older value would otherwise
  // be applied when no option matches.
  setValue.clear();
  // The first match wins and later duplicates are ignored. With options "EN_US", "FR_FR" and
  // values "Hello", "Bonjour", the option "FR_FR" matches at i = 1 and gives "Bonjour". An empty
  // option skips the loop, so it cannot match a blank entry.
  for (size_t i = 0; i < ArgumentOptions.size() && !option.empty(); ++i) {
    if (ArgumentOptions[i] != option) continue;
    // The two lists may differ in length; a match beyond the end of the values leaves setValue
    // empty and ends in the warning below.
    if (i < ArgumentValues.size()) setValue = ArgumentValues[i];
    break;
  }
  if (setValue.empty()) {
    engine::Log::Warning("setValue is null or empty");
    return;
  }
  SetParameter();
}

void GlobalizedParameter::SetParameter() {
  // The electrical model's bindings wait for the model's ready event once they exist.
  SetPropertyWithValue(setValue);
}

void GlobalizedParameter::SetPropertyWithValue(std::string value) {
  // A set scene object wins over a set component, and with neither the parameter acts on its own
  // object.
  engine::Object* target = targetSceneObject.get();
  if (target == nullptr) target = targetComponent.get();
  if (target == nullptr) target = sceneObject();
  engine::Log::Info("After object set, object is: " + target->name());
  std::string member = targetProperty;
  // Null when the target is a component. In that case "active" and dotted names get no special
  // treatment and are looked up as plain member names.
  auto* object = dynamic_cast<engine::SceneObject*>(target);
  if (member == "active" && object != nullptr) {
    if (const auto on = ReadBool(value)) object->SetActive(*on);
    return;
  }
  // Splits at the first point: "Label.text" looks for a component of type "Label" and then its
  // member "text".
  if (member.find('.') != std::string::npos && object != nullptr) {
    const std::string typeName = member.substr(0, member.find('.'));
    member = member.substr(member.find('.') + 1);
    engine::Component* found = nullptr;
    for (engine::Component* component : object->components()) {
      // typeid of the dereferenced pointer gives the component's actual class, so naming one of
      // its base classes finds nothing. The first component that matches is used.
      const auto* info = engine::Registry::Instance().Find(std::type_index(typeid(*component)));
      if (info != nullptr && (info->name() == typeName || info->fullName() == typeName)) {
        found = component;
        break;
      }
    }
    if (found == nullptr) {
      engine::Log::Warning("Unable to get component for scenario parameter: " + targetProperty);
      return;
    }
    target = found;
  }
  // A value of $quotation$Hi$quotation$ is written as "Hi", quotes included.
  value = engine::Strings::ReplaceAll(value, "$quotation$", "\"");

  // Must come after the switch to the found component, because the class of the final target
  // decides which member the name means.
  const auto* type = engine::Registry::Instance().Find(std::type_index(typeid(*target)));
  const engine::MemberInfo* info = type ? type->FindMember(member) : nullptr;
  if (info == nullptr || !info->canWrite()) {
    const engine::Object* shown = object ? static_cast<engine::Object*>(object) : target;
    engine::Log::Warning(shown->name() + " Scenario parameter field does not exist: " + member);
    return;
  }
  const std::type_index kind = info->type().cppType();
  // std::any does not convert between types, so each branch has to box exactly the member's type.
  std::any boxed;
  bool read = true;
  if (kind == typeid(std::string)) {
    boxed = value;
  } else if (kind == typeid(int32_t)) {
    const auto number = ReadInt(value);
    read = number.has_value();
    if (read) boxed = *number;
  } else if (kind == typeid(float) || kind == typeid(double)) {
    const auto number = ReadFloat(value);
    read = number.has_value();
    if (read) {
      if (kind == typeid(float)) {
        boxed = *number;
      } else {
        // Without the cast the box would hold a float, which cannot be taken out as a double.
        boxed = static_cast<double>(*number);
      }
    }
  } else if (kind == typeid(bool)) {
    const auto flag = ReadBool(value);
    read = flag.has_value();
    if (read) boxed = *flag;
  } else if (kind == typeid(engine::Vector3)) {
    const auto vector = StringToVector3(value);
    read = vector.has_value();
    if (read) boxed = *vector;
  } else {
    engine::Log::Warning("Unrecognized target data type: " + TypeName(kind));
    return;
  }
  // Nothing has been written yet, so unreadable text leaves the member as it was.
  if (!read) {
    if (info->isField()) {
      engine::Log::Error("Error attempting to convert scenario parameter value: " + value +
                         " to field of type: " + TypeName(kind));
    } else {
      engine::Log::Error("Error attempting to convert scenario parameter value: \"" + value +
                         "\" to property of type: " + TypeName(kind));
    }
    return;
  }
  // FromObject yields the untyped pointer that Set takes. A null result short-circuits the test
  // below, so Set is not called with it.
  void* self = type->FromObject(*target);
  std::string error;
  if (self == nullptr || !info->Set(self, boxed, &error))
    engine::Log::Error("Error attempting to convert scenario parameter value: " + value +
                       " to field of type: " + TypeName(kind));
}

void GlobalizedParameter::RemapRefs(const engine::RefRemap& remap) {
  remap(targetSceneObject);
  remap(targetComponent);
}

}  // namespace Quorvanta::Globalization
