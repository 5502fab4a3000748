/*
 * Edits a template definition in place until it carries a recorded set of changes. Each kind of
 * change has its own loop, which finds the node by its template-local index, finds the entry by
 * name or key, and then overwrites, appends or erases it. The loops share only the definition, so
 * a later one sees what the earlier ones did. No loop adds or removes a node, which keeps the
 * local indices valid throughout.
 */
#include "diagrams/authoring/EMSPrefabMerge.h"

#include <algorithm>
#include <memory>
#include <string>

#include "electrical/definition/EMSPrefabInstance.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/LocaleParameter.h"
#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

namespace {

// The node named by a template-local index: plain nodes first, parametric after them.
LocaleDatum* NodeAt(SystemDefinition& d, int32_t localIndex) {
  if (localIndex < 0) return nullptr;
  const auto i = static_cast<size_t>(localIndex);
  if (i < d.locales.size()) return d.locales[i].get();
  // With 3 plain and 2 parametric nodes, index 1 is the second plain node, index 4 the second
  // parametric one, and index 5 gives null.
  const size_t p = i - d.locales.size();
  return p < d.parametricLocales.size() ? d.parametricLocales[p].get() : nullptr;
}

// The parametric node of a constant, input, output or equation-override change.
ParametricLocaleDatum* ParametricAt(SystemDefinition& d, int32_t localIndex) {
  // Plain nodes have none of these members, so their indices give null here: with 3 plain nodes,
  // index 2 is refused and index 3 is the first parametric node. The test also keeps the unsigned
  // subtraction below from wrapping.
  if (localIndex < static_cast<int32_t>(d.locales.size())) return nullptr;
  const auto p = static_cast<size_t>(localIndex) - d.locales.size();
  return p < d.parametricLocales.size() ? d.parametricLocales[p].get() : nullptr;
}

void Skipped(const char* kind, int32_t localIndex) {
  engine::Log::Warning(std::string("Template change skipped: ") + kind + " names no node at " +
                       std::to_string(localIndex));
}

template <class T, class Same>
void RemoveFirst(std::vector<T>& list, Same same) {
  // Erases at most one entry; further equal ones stay, and a missing one is passed over silently.
  const auto it = std::find_if(list.begin(), list.end(), same);
  if (it != list.end()) list.erase(it);
}

bool SameEnds(const LocaleConnection& a, const LocaleConnection& b) {
  // Direction counts: a connection from 2 to 5 is not the same as one from 5 to 2.
  return a.start == b.start && a.finish == b.finish;
}

bool SameLink(const PropertyConnection& a, const PropertyConnection& b) {
  // The property names belong to the key, since the same two nodes can be linked through several
  // properties.
  return a.sourceLocale == b.sourceLocale && a.sinkLocale == b.sinkLocale &&
         a.sourceName == b.sourceName && a.sinkName == b.sinkName;
}

}  // namespace

// Expects a definition that does not contain these changes yet. A second run over its own result
// would append the added states again, and a constant renamed from a to b would no longer be found
// as a and would be added as a second b.
void EMSPrefabMerge::Apply(const SystemDelta& c, SystemDefinition& d) {
  for (const auto& gone : c.localeConnectionDeletions)
    RemoveFirst(d.localeConnections, [&](const LocaleConnection& x) { return SameEnds(x, gone); });
  for (const auto& gone : c.propertyConnectionDeletions)
    RemoveFirst(d.propertyConnections,
                [&](const PropertyConnection& x) { return SameLink(x, gone); });
  for (const auto& added : c.localeConnectionAdditions) {
    // The library text may already have the connection, so it is added only if no equal one
    // exists. Because deletions ran first, a connection in both lists ends up present.
    const bool present = std::any_of(d.localeConnections.begin(), d.localeConnections.end(),
                                     [&](const LocaleConnection& x) { return SameEnds(x, added); });
    if (!present) d.localeConnections.push_back(added);
  }
  for (const auto& added : c.propertyConnectionAdditions) {
    const bool present =
        std::any_of(d.propertyConnections.begin(), d.propertyConnections.end(),
                    [&](const PropertyConnection& x) { return SameLink(x, added); });
    if (!present) d.propertyConnections.push_back(added);
  }
  for (const auto& delta : c.propertyDeltas) {
    LocaleDatum* node = NodeAt(d, delta.localIndex);
    if (!node) {
      Skipped("a property value", delta.localIndex);
      continue;
    }
    auto& values = node->propertyValues;
    const auto it = std::find_if(values.begin(), values.end(),
                                 [&](const PropertyDatum& p) { return p.name == delta.name; });
    if (it != values.end()) {
      // Only value and type are taken over; the entry's other members stay as the template has
      // them.
      it->value = delta.value;
      it->type = delta.type;
    } else {
      values.push_back(delta);
    }
  }
  for (const auto& delta : c.constantDeltas) {
    if (!delta) continue;
    ParametricLocaleDatum* node = ParametricAt(d, delta->localIndex);
    if (!node) {
      Skipped("a constant", delta->localIndex);
      continue;
    }
    // The lookup uses the old name, so one change can rename and set a value together: k = 2 with
    // original name k, name gain and value 5 becomes gain = 5. If the old name is not found, the
    // constant is added under the new one.
    const auto it =
        std::find_if(node->constants.begin(), node->constants.end(),
                     [&](const auto& k) { return k && k->name == delta->originalName; });
    if (it != node->constants.end()) {
      (*it)->name = delta->name;
      (*it)->value = delta->value;
    } else {
      // A new object is made, so the definition and the change list do not share one.
      node->constants.push_back(std::make_shared<LocaleParameter>(delta->name, delta->value));
    }
  }
  for (const auto& delta : c.inputDeltas) {
    if (!delta) continue;
    ParametricLocaleDatum* node = ParametricAt(d, delta->localIndex);
    if (!node) {
      Skipped("an input", delta->localIndex);
      continue;
    }
    // Inputs follow the rule of the constants, with the property type in place of the value.
    const auto it = std::find_if(node->inputs.begin(), node->inputs.end(), [&](const auto& k) {
      return k && k->name == delta->originalName;
    });
    if (it != node->inputs.end()) {
      (*it)->name = delta->name;
      (*it)->propertyType = delta->propertyType;
    } else {
      node->inputs.push_back(std::make_shared<LocaleInput>(delta->name, delta->propertyType));
    }
  }
  for (const auto& delta : c.outputDeltas) {
    ParametricLocaleDatum* node = ParametricAt(d, delta.localIndex);
    if (!node) {
      Skipped("an output", delta.localIndex);
      continue;
    }
    const auto it =
        std::find_if(node->outputs.begin(), node->outputs.end(),
                     [&](const LocaleOutputDatum& o) { return o.name == delta.originalName; });
    if (it != node->outputs.end()) {
      it->name = delta.name;
      it->propertyType = delta.propertyType;
      it->equation = delta.equation;
    } else {
      node->outputs.emplace_back(delta.name, delta.propertyType, delta.equation);
    }
  }
  // Removals run after the renames above and compare the current name, so a constant renamed from
  // a to b has to be listed here as b.
  for (const auto& delta : c.constantDeletions) {
    if (!delta) continue;
    if (ParametricLocaleDatum* node = ParametricAt(d, delta->localIndex))
      RemoveFirst(node->constants, [&](const auto& k) { return k && k->name == delta->name; });
    else
      Skipped("a constant removal", delta->localIndex);
  }
  for (const auto& delta : c.inputDeletions) {
    if (!delta) continue;
    if (ParametricLocaleDatum* node = ParametricAt(d, delta->localIndex))
      RemoveFirst(node->inputs, [&](const auto& k) { return k && k->name == delta->name; });
    else
      Skipped("an input removal", delta->localIndex);
  }
  for (const auto& delta : c.outputDeletions) {
    if (ParametricLocaleDatum* node = ParametricAt(d, delta.localIndex))
      RemoveFirst(node->outputs, [&](const LocaleOutputDatum& o) { return o.name == delta.name; });
    else
      Skipped("an output removal", delta.localIndex);
  }
  for (const auto& delta : c.equationOverrideDeltas) {
    ParametricLocaleDatum* node = ParametricAt(d, delta.localIndex);
    if (!node) {
      Skipped("an equation override", delta.localIndex);
      continue;
    }
    const auto state =
        std::find_if(node->states.begin(), node->states.end(),
                     [&](const LocaleStateDatum& s) { return s.stateName == delta.state; });
    // A state that the node does not have is passed over without a log line.
    if (state == node->states.end()) continue;
    auto& overrides = state->equationOverrides;
    // An override that the template already has for this output is kept; the change only fills a
    // gap.
    const bool present = std::any_of(
        overrides.begin(), overrides.end(),
        [&](const LocaleEquationOverride& o) { return o.outputName == delta.outputName; });
    if (!present) overrides.emplace_back(delta.outputName, delta.equation);
  }
  for (const auto& delta : c.stateTransitionDeltas) {
    LocaleDatum* node = NodeAt(d, delta.localIndex);
    if (!node) {
      Skipped("a state transition", delta.localIndex);
      continue;
    }
    auto& list = node->stateTransitions;
    // The pair of states is the key, so a change to the transition from A to B leaves the one from
    // B to A alone.
    const auto it = std::find_if(list.begin(), list.end(), [&](const StateTransitionDatum& t) {
      return t.frm == delta.frm && t.to == delta.to;
    });
    if (it != list.end()) {
      it->condition = delta.condition;
      it->metric = delta.metric;
      it->metricProperty = delta.metricProperty;
      it->property = delta.property;
    } else {
      list.push_back(delta);
    }
  }
  for (const auto& delta : c.stateTransitionDeletions) {
    if (LocaleDatum* node = NodeAt(d, delta.localIndex))
      RemoveFirst(node->stateTransitions, [&](const StateTransitionDatum& t) {
        return t.frm == delta.frm && t.to == delta.to;
      });
    else
      Skipped("a state transition removal", delta.localIndex);
  }
  // States are appended without looking for one of the same name, which is why a change set must
  // not be applied twice.
  for (const auto& delta : c.stateDeltas) {
    if (LocaleDatum* node = NodeAt(d, delta.localIndex))
      node->states.push_back(delta);
    else
      Skipped("a state", delta.localIndex);
  }
}

}  // namespace Quorvanta::Electrical
