/*
 * Fetches a parameter's value during scenario load and writes it to a member found by name through
 * the type registry. OnEnable queues the search, whose answer comes back to OnParametersReady;
 * that writes a plain value or hands an expression to parseExpression. Expression text becomes a
 * token list that passes through arithmetic, comparison, logic and conditional steps, each putting
 * results in place of operands. Writes go through SetPropertyWithValue, which picks the target,
 * and WriteMember, which converts the text. A value for a target linked to the electrical model
 * may wait in cachedValue for the model's ready event.
 */
#include "core/scenario/ScenarioParameter.h"

#include <unicode/uchar.h>
#include <utf8.h>

#include <algorithm>
#include <any>
#include <charconv>
#include <exception>

#include "core/SystemModule.h"
#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "electrical/SystemController.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Strings.h"
#include "engine/math/NumberFormat.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/LearningResource.h"
#include "platform/LearningResourceExtensions.h"

namespace Quorvanta {

QV_REGISTER_TYPES(ScenarioParameter) {
  engine::RegisterClass<ScenarioParameter>("ScenarioParameter", kSystemModule, registry)
      .Field("launchParameterID", &ScenarioParameter::launchParameterID)
      .Field("description", &ScenarioParameter::description)
      .Field("targetSceneObject", &ScenarioParameter::targetSceneObject)
      .Field("targetComponent", &ScenarioParameter::targetComponent)
      .Field("targetProperty", &ScenarioParameter::targetProperty)
      .Field("cachedValue", &ScenarioParameter::cachedValue);
}

namespace {
using Tokens = std::vector<std::string>;

// The lookup goes by the object's run-time type, so a derived component is found under its own
// registration. An unregistered type gives null, which has to be tested.
const engine::TypeInfo* RegisteredTypeOf(const engine::Object& object) {
  return engine::Registry::Instance().Find(std::type_index(typeid(object)));
}

// The type is, or derives from, a registered type of that bare name.
bool IsNamed(const engine::TypeInfo* type, std::string_view name) {
  if (type == nullptr) return false;
  for (const engine::TypeInfo* level : type->hierarchy()) {
    if (level->name() == name) return true;
  }
  return false;
}

using engine::Strings::ReplaceAll;
using engine::Strings::Trim;

std::string Lower(std::string text) {
  return engine::Strings::ToLowerAscii(std::move(text));
}

// The whole text must be one integer: "12px" and 2147483648 both give none. A leading plus sign is
// removed first because from_chars refuses it.
std::optional<int32_t> ParseInt(const std::string& text) {
  std::string trimmed = Trim(text);
  if (!trimmed.empty() && trimmed[0] == '+') trimmed.erase(0, 1);
  int32_t value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [ptr, ec] = std::from_chars(trimmed.data(), end, value);
  if (trimmed.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(const std::string& text) {
  const std::string lower = Lower(Trim(text));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

// The length in bytes of the numeric character (a Unicode number: decimal digits, letter
// and other numbers) at `i`, or 0.
std::size_t NumericAt(const std::string& text, std::size_t i) {
  if (i >= text.size()) return 0;
  const auto c = static_cast<unsigned char>(text[i]);
  // ASCII is settled without decoding; a byte from 0x80 up is read as UTF-8. The half sign, two
  // bytes long, gives 2, while malformed bytes make next throw and end in 0.
  if (c < 0x80) return c >= '0' && c <= '9' ? 1 : 0;
  auto it = text.begin() + static_cast<std::ptrdiff_t>(i);
  const auto start = it;
  try {
    const uint32_t code = utf8::next(it, text.end());
    const int8_t kind = u_charType(static_cast<UChar32>(code));
    if (kind == U_DECIMAL_DIGIT_NUMBER || kind == U_LETTER_NUMBER || kind == U_OTHER_NUMBER)
      return static_cast<std::size_t>(it - start);
  } catch (const utf8::exception&) {
  }
  return 0;
}

// Writes `value` to the registered, public, writable member `name` of `target`, converted
// by the member's type. False when nothing was written.
bool WriteMember(engine::Object& target, const std::string& name, const std::string& value) {
  const engine::TypeInfo* type = RegisteredTypeOf(target);
  if (type == nullptr) return false;
  const engine::MemberInfo* member = type->FindMember(name);
  if (member == nullptr || !member->isPublic() || !member->canWrite()) return false;
  void* self = type->FromObject(target);
  if (self == nullptr) return false;
  // The member may be declared in a base class, whose part of the object can lie at another
  // address, so the pointer is moved there first. Only a static member can do without an object.
  self = type->UpcastTo(self, member->declaringType());
  if (self == nullptr && !member->isStatic()) return false;

  const engine::TypeDesc& desc = member->type();
  // Stays empty when the text does not convert or the type is not handled, and the member then
  // keeps its value. The box is filled with the member's own type, hence the cast for a double.
  std::any box;
  switch (desc.kind()) {
    case engine::TypeKind::String:
      box = value;
      break;
    case engine::TypeKind::Int32:
      if (std::optional<int32_t> parsed = ParseInt(value)) box = *parsed;
      break;
    case engine::TypeKind::Float:
      if (std::optional<float> parsed = engine::NumberFormat::ParseFloat(value)) box = *parsed;
      break;
    case engine::TypeKind::Double:
      if (std::optional<float> parsed = engine::NumberFormat::ParseFloat(value))
        box = static_cast<double>(*parsed);
      break;
    case engine::TypeKind::Bool:
      if (std::optional<bool> parsed = ParseBool(value)) box = *parsed;
      break;
    case engine::TypeKind::ValueRecord:
      if (desc.cppType() == std::type_index(typeid(engine::Vector3)))
        box = ScenarioParameter::StringToVector3(value);
      break;
    default:
      break;
  }
  if (!box.has_value()) return false;
  return member->Set(self, box);
}

// The component of `object` whose registered type has that name (bare or full).
engine::Component* ComponentNamed(const engine::SceneObject& object, std::string_view name) {
  // The first match in component order wins. Unlike in IsNamed, base classes do not count here.
  for (engine::Component* component : object.components()) {
    const engine::TypeInfo* type = RegisteredTypeOf(*component);
    if (type != nullptr && (type->name() == name || type->fullName() == name)) return component;
  }
  return nullptr;
}
}  // namespace

// --- Queuing and binding.

void ScenarioParameter::OnEnable() {
  // The progress callback may be asked when this component is gone. It then gets null from the Ref
  // and reports 1, so the stage is not held.
  engine::Ref<ScenarioParameter> self(this);
  Json::JsonLoaderObject::AddLoadingObject(
      Json::LoadingBucket::Bucket::SP,
      engine::Delegate<>(this,
                         [this] {
                           if (!launchParameterID.empty() && !targetProperty.empty())
                             FindScenarioParameter();
                         }),
      [self] {
        const ScenarioParameter* parameter = self.get();
        return parameter != nullptr ? parameter->Progress() : 1.0f;
      },
      1.0f);
}

void ScenarioParameter::RemapRefs(const engine::RefRemap& remap) {
  remap(targetSceneObject);
  remap(targetComponent);
}

float ScenarioParameter::Progress() const {
  // An image that a parameter assigns holds the stage until its texture loader has it.
  engine::Component* component = targetComponent.get();
  // Only a "setLoc" write to a texture loader is waited for. Whatever is missing counts as done,
  // so an unset target or an unregistered member cannot hold up loading.
  if (launchParameterID.empty() || targetProperty != "setLoc" || component == nullptr) return 1.0f;
  const engine::TypeInfo* type = RegisteredTypeOf(*component);
  if (!IsNamed(type, "TextureLoader")) return 1.0f;
  const engine::MemberInfo* downloaded = type->FindMember("texturesDownloaded");
  if (downloaded == nullptr || downloaded->type().kind() != engine::TypeKind::Bool) return 1.0f;
  void* self = type->UpcastTo(type->FromObject(*component), downloaded->declaringType());
  const std::any value = downloaded->Get(self);
  const bool* done = std::any_cast<bool>(&value);
  return done != nullptr && *done ? 1.0f : 0.0f;
}

bool ScenarioParameter::LinkedToModel() const {
  // A true result promises a controller instance; callers use Instance() on the strength of it
  // without a test of their own.
  engine::Component* component = targetComponent.get();
  return component != nullptr && IsNamed(RegisteredTypeOf(*component), "LinkToProperty") &&
         Electrical::SystemController::Instance() != nullptr;
}

void ScenarioParameter::FindScenarioParameter() {
  if (hasSearched) return;
  // Set before the later exits, so even a call with an empty id uses up the one search; OnEnable
  // therefore tests the fields before calling. The flag also keeps a second enable from adding the
  // ready handler twice.
  hasSearched = true;
  // Value and model may arrive in either order. If the value comes first, it waits in cachedValue
  // for this handler; if the model does, OnParametersReady finds systemReady set and writes at
  // once.
  if (LinkedToModel()) {
    Electrical::SystemController::Instance()->onSystemReady.Add(this, [this] {
      if (!cachedValue.empty()) SetPropertyWithValue(cachedValue);
    });
  }
  // An escaped quote would end a quoted text early in parseOperations, so it travels as kQuotation
  // and becomes a quote again in SetPropertyWithValue.
  launchParameterID = ReplaceAll(launchParameterID, "\\\"", kQuotation);
  if (launchParameterID.empty() || targetProperty.empty()) return;
  // The string handed to the callback is not used; OnParametersReady looks the parameter up by id
  // in the resource's whole list.
  WebPlatform::LearningResourceExtensions::GetScenarioParameterValue(
      ActivityController::currentLearningResource(), "",
      engine::Delegate<std::string>(this, [this](std::string /*value*/) { OnParametersReady(); }));
}

void ScenarioParameter::OnParametersReady() {
  const std::shared_ptr<WebPlatform::LearningResource> resource =
      ActivityController::currentLearningResource();
  if (!resource || !resource->scenarioParameters) return;
  const std::vector<ScenarioParameterData>& list = resource->scenarioParameters->scenarioParameters;
  // For "{{speed}} > 3" the list is searched for "speed"; a plain id is searched for as it stands.
  const std::string name = getTruePropertyName(launchParameterID);
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const ScenarioParameterData& p) { return p.id == name; });
  if (found == list.end()) return;
  // Stored before parseExpression runs, because parseOperations takes the id and value from here
  // to replace the braces.
  scenarioParamterData = *found;
  if (parseExpression()) return;
  // Cached before the readiness test, so that the ready handler has a value to write after the
  // early return.
  cachedValue = found->value;
  // A model that is not ready yet gets the value from its ready event.
  if (LinkedToModel() && !Electrical::SystemController::Instance()->systemReady) return;
  SetPropertyWithValue(found->value);
}

void ScenarioParameter::SetPropertyWithValue(std::string value) {
  // Stays null when the target is a component. Both "active" and the dotted form test it, so they
  // apply to scene objects only, this component's own object included.
  engine::SceneObject* targetObject = targetSceneObject.get();
  engine::Object* target = targetObject;
  if (target == nullptr) target = targetComponent.get();
  if (target == nullptr) target = targetObject = sceneObject();
  if (target == nullptr) return;

  if (targetObject != nullptr && targetProperty == "active") {
    if (isBool(value)) targetObject->SetActive(Lower(value) == "true");
    return;
  }
  std::string memberName = targetProperty;
  if (targetObject != nullptr && memberName.find('.') != std::string::npos) {
    // "Light.color.r" gives the type "Light" (dot at 5) and the member "color" (next dot at 11);
    // what follows the second dot is ignored.
    const std::size_t dot = memberName.find('.');
    const std::string typeName = memberName.substr(0, dot);
    const std::size_t next = memberName.find('.', dot + 1);
    memberName =
        memberName.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
    target = ComponentNamed(*targetObject, typeName);
    if (target == nullptr) return;
  }
  // Done only after evaluation, when quotes no longer mark where a text begins and ends.
  value = ReplaceAll(std::move(value), kQuotation, "\"");
  try {
    WriteMember(*target, memberName, value);
  } catch (const std::exception& e) {
    // A setter that fails is not reported to the scene, only logged.
    engine::Log::WarningFormat("Scenario parameter {0} could not be written: {1}",
                               launchParameterID, e.what());
  }
}

engine::Vector3 ScenarioParameter::StringToVector3(const std::string& sVector) {
  std::string text = sVector;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    text = text.substr(1, text.size() - 2);
  float parts[3] = {0.0f, 0.0f, 0.0f};
  std::size_t start = 0;
  // Parts not reached keep 0: "(1,2)" loses its brackets, reads 1 and 2 and stops, giving (1, 2,
  // 0). A fourth part is not read.
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = text.find(',', start);
    const std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    parts[i] = engine::NumberFormat::ParseFloat(part).value_or(0.0f);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return engine::Vector3(parts[0], parts[1], parts[2]);
}

// --- The expression evaluator.

std::string ScenarioParameter::getTruePropertyName(const std::string& s) const {
  if (launchParameterID.find("{{") == std::string::npos ||
      launchParameterID.find("}}") == std::string::npos)
    return s;
  const std::size_t open = s.find("{{");
  if (open == std::string::npos) return s;
  const std::size_t close = s.find("}}", open + 2);
  if (close == std::string::npos) return s;
  return s.substr(open + 2, close - open - 2);
}

bool ScenarioParameter::parseExpression() {
  if (launchParameterID.find("{{") == std::string::npos ||
      launchParameterID.find("}}") == std::string::npos)
    return false;
  // The nesting of the calls sets the operators' ranking. With n = 3, {{n}} + 1 > 3 ? "big" :
  // "small" has 4 > 3 after arithmetic, then true, and finally writes big.
  const std::optional<Tokens> compared = computeEqualities(computeMath(parseOperations()));
  // An undecidable comparison writes nothing; the expression is still handled.
  if (!compared) return true;
  SetPropertyWithValue(computeElseIfs(computeAmphersands(*compared)));
  return true;
}

std::vector<std::string> ScenarioParameter::parseOperations() const {
  const std::string& s = launchParameterID;
  Tokens tokens;
  std::size_t i = 0;
  // Gives a null character past the end, so the two-character tests below need no bounds check.
  const auto at = [&](std::size_t k) { return k < s.size() ? s[k] : '\0'; };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '+' || c == '*' || c == '-' || c == '?' || c == ':') {
      tokens.emplace_back(1, c);
      ++i;
    } else if (c == '"') {
      const std::size_t close = s.find('"', i + 1);
      const std::size_t end = close == std::string::npos ? s.size() : close;
      // The opening quote stays on the token to mark literal text, so a quoted "+" is not taken
      // for an operator; RemoveQuotes takes it off later. Without a closing quote the text runs to
      // the end of the expression.
      tokens.push_back("\"" + s.substr(i + 1, end - i - 1));
      i = close == std::string::npos ? s.size() : close + 1;
    } else if (const std::size_t length = NumericAt(s, i)) {
      std::size_t end = i + length;
      // Dots and further digits join the same token, so 12.5 is one number. A numeric character of
      // several bytes is stepped over whole.
      while (end < s.size()) {
        if (s[end] == '.') {
          ++end;
        } else if (const std::size_t more = NumericAt(s, end)) {
          end += more;
        } else {
          break;
        }
      }
      tokens.push_back(s.substr(i, end - i));
      i = end;
    } else if (c == '{' && at(i + 1) == '{') {
      const std::size_t close = s.find('}', i + 2);
      if (close != std::string::npos && at(close + 1) == '}' && scenarioParamterData &&
          s.compare(i + 2, close - i - 2, scenarioParamterData->id) == 0 &&
          close - i - 2 == scenarioParamterData->id.size()) {
        // The value goes in whole and is not scanned again, so "-5" or a text with spaces remains
        // a single operand.
        tokens.push_back(scenarioParamterData->value);
        i = close + 2;
      } else {
        i += 2;
      }
    } else if ((c == '=' || c == '!') && at(i + 1) == '=') {
      tokens.push_back(std::string(1, c) + "=");
      i += 2;
    } else if ((c == '&' || c == '|') && at(i + 1) == c) {
      tokens.push_back(std::string(2, c));
      i += 2;
    } else if (c == '<' || c == '>') {
      if (at(i + 1) == '=') {
        tokens.push_back(std::string(1, c) + "=");
        i += 2;
      } else {
        tokens.emplace_back(1, c);
        ++i;
      }
    } else {
      // Spaces, brackets and unquoted letters leave no token, so brackets do not group and literal
      // words need quotes.
      ++i;
    }
  }
  return tokens;
}

std::optional<float> ScenarioParameter::getNumber(const std::string& s) {
  std::string compact;
  for (const char c : s) {
    if (c != ' ') compact += c;
  }
  return engine::NumberFormat::ParseFloat(compact);
}

// Works from left to right, with the last element of out as the left operand: 1 + 2 * 3 becomes 3
// * 3, then 9. When an operand is no number only the operator goes, so "a" + "b" leaves two
// neighbouring texts, which computeElseIfs joins to ab.
std::vector<std::string> ScenarioParameter::computeMath(const std::vector<std::string>& tokens) {
  Tokens out;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const std::string& token = tokens[k];
    const bool op = token == "*" || token == "+" || token == "-";
    if (!op || k + 1 == tokens.size()) {
      out.push_back(token);
      continue;
    }
    const auto read = [](const std::string& text, float& value) {
      const std::optional<float> number = getNumber(text);
      if (number) value = *number;
      return number.has_value();
    };
    float left = 0.0f;
    float right = 0.0f;
    // Without two numbers the operator is dropped.
    if (out.empty() || !read(out.back(), left) || !read(tokens[k + 1], right)) continue;
    float result = 0.0f;
    if (token == "*") {
      result = left * right;
    } else if (token == "+") {
      result = left + right;
    } else {
      result = left - right;
    }
    out.back() = engine::NumberFormat::General(result);
    ++k;
  }
  return out;
}

std::optional<std::vector<std::string>> ScenarioParameter::computeEqualities(
    const std::vector<std::string>& tokens) {
  Tokens out;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const std::string& token = tokens[k];
    const bool compare = token == "==" || token == "!=" || token == "<" || token == ">" ||
                         token == "<=" || token == ">=";
    if (!compare || k + 1 == tokens.size()) {
      out.push_back(token);
      continue;
    }
    if (out.empty()) return std::nullopt;
    const std::string& left = out.back();
    const std::string& right = tokens[k + 1];
    bool result = false;
    // Equality compares text, not numbers: 1.0 == 1 is false, while "5" == 5 is true because the
    // quote mark is removed.
    if (token == "==") {
      result = RemoveQuotes(left) == RemoveQuotes(right);
    } else if (token == "!=") {
      result = RemoveQuotes(left) != RemoveQuotes(right);
    } else {
      const std::optional<float> a = getNumber(left);
      const std::optional<float> b = getNumber(right);
      if (!a || !b) return std::nullopt;
      if (token == "<") result = *a < *b;
      if (token == ">") result = *a > *b;
      if (token == "<=") result = *a <= *b;
      if (token == ">=") result = *a >= *b;
    }
    // left refers to this element, so it is overwritten only after the comparison. The result is
    // the next left operand: 3 > 2 == "true" becomes true == "true", then true.
    out.back() = result ? "true" : "false";
    ++k;
  }
  return out;
}

// && and || rank equally and are taken from left to right: true || false && false becomes true &&
// false, then false. If either side is not a truth value, the operator is dropped and both sides
// stay.
std::vector<std::string> ScenarioParameter::computeAmphersands(
    const std::vector<std::string>& tokens) {
  Tokens out;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const std::string& token = tokens[k];
    if ((token != "&&" && token != "||") || k + 1 == tokens.size()) {
      out.push_back(token);
      continue;
    }
    if (out.empty() || !isBool(out.back()) || !isBool(tokens[k + 1])) continue;
    const bool a = out.back() == "true";
    const bool b = tokens[k + 1] == "true";
    out.back() = (token == "&&" ? a && b : a || b) ? "true" : "false";
    ++k;
  }
  return out;
}

std::string ScenarioParameter::computeElseIfs(const std::vector<std::string>& tokens) {
  Tokens out;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const std::string& token = tokens[k];
    // A branch is a single token, so the colon must stand exactly two places after the question
    // mark; otherwise the token passes through as text.
    if (token != "?" || k + 2 >= tokens.size() || tokens[k + 2] != ":") {
      out.push_back(token);
      continue;
    }
    const std::string condition = out.empty() ? std::string() : out.back();
    if (condition != "true" && condition != "false") continue;  // "?" dropped
    if (condition == "true") {
      out.back() = tokens[k + 1];
    } else {
      out.back() = k + 3 < tokens.size() ? tokens[k + 3] : std::string();
    }
    // Together with the loop's own step this passes the question mark, both branches and the
    // colon.
    k += 3;
  }
  std::string result;
  for (const std::string& token : out)
    result += RemoveQuotes(token);
  return result;
}

std::string ScenarioParameter::RemoveQuotes(const std::string& s) {
  // Only the front is checked, since parseOperations does not store the closing quote.
  return !s.empty() && s.front() == '"' ? s.substr(1) : s;
}

bool ScenarioParameter::isBool(const std::string& s) {
  const std::string lower = Lower(s);
  return lower == "true" || lower == "false";
}

}  // namespace Quorvanta
