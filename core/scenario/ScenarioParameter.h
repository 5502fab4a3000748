#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ScenarioParameterDataList.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace Quorvanta {

// Binds one scenario parameter of the launched learning resource, or a small expression
// over it, to one member of a target object or component, and writes the value there in
// the SP stage of the scenario load. The member is found by name through the type
// registry, so only registered members can be written; the text is converted by the
// member's type. Nothing that fails to match or convert is written, and nothing is
// reported.
//
// Expressions: `launchParameterID` holds "{{" id "}}" with numbers, double-quoted texts
// and the operators + - * (left to right, no precedence), == != < > <= >=, && || and one
// "condition ? a : b"; the result's text is written.
class ScenarioParameter : public engine::Behaviour {
 public:
  QV_CLONEABLE(ScenarioParameter)

  static constexpr const char* kQuotation = "$quotation$";

  // The parameter's id, or an expression containing "{{" id "}}".
  std::string launchParameterID;
  // Free text for authors.
  std::string description;
  // The target, when set; else targetComponent; else this component's own object.
  engine::Ref<engine::SceneObject> targetSceneObject;
  engine::Ref<engine::Component> targetComponent;
  // A member name, "active" (an object's activation), or on an object target
  // "<component type>.<member>".
  std::string targetProperty;
  // The plain value found; re-applied whenever the electrical model becomes ready.
  std::string cachedValue;

  // Queues the binding in the SP loading stage (every time the component is enabled).
  void OnEnable() override;
  void RemapRefs(const engine::RefRemap& remap) override;

  // The binding; runs once per component.
  void FindScenarioParameter();
  // Writes a value to the target member.
  void SetPropertyWithValue(std::string value);
  // "(1, 2, 3)" or "1,2,3" as a vector; parts that do not read are 0.
  static engine::Vector3 StringToVector3(const std::string& sVector);

  // --- The expression evaluator.
  // The id between the first "{{" and the "}}" after it when `launchParameterID` is an
  // expression; `s` otherwise.
  std::string getTruePropertyName(const std::string& s) const;
  // Evaluates and writes an expression; false when `launchParameterID` is none.
  bool parseExpression();
  std::vector<std::string> parseOperations() const;
  static std::vector<std::string> computeMath(const std::vector<std::string>& tokens);
  // Comparisons; none when one cannot be decided (an operand missing, or an ordering
  // of texts that are not numbers), and then nothing is written.
  static std::optional<std::vector<std::string>> computeEqualities(
      const std::vector<std::string>& tokens);
  static std::vector<std::string> computeAmphersands(const std::vector<std::string>& tokens);
  // The conditional, then the tokens joined (each without its leading quote).
  static std::string computeElseIfs(const std::vector<std::string>& tokens);
  static std::string RemoveQuotes(const std::string& s);
  static bool isBool(const std::string& s);
  static std::optional<float> getNumber(const std::string& s);

  // The parameter found by the binding.
  const std::optional<ScenarioParameterData>& scenarioParameterData() const {
    return scenarioParamterData;
  }
  bool searched() const { return hasSearched; }
  // Set the parameter an expression refers to (what the binding finds).
  void scenarioParameterData(std::optional<ScenarioParameterData> data) {
    scenarioParamterData = std::move(data);
  }

 private:
  void OnParametersReady();
  float Progress() const;
  // The target component is a scene link to a model property, and a model exists.
  bool LinkedToModel() const;

  std::optional<ScenarioParameterData> scenarioParamterData;
  bool hasSearched = false;
};

}  // namespace Quorvanta
