/*
 * Turns edits made in the options panel into changes of the system definition. EditObject picks
 * the sub-panel for the clicked object, and that panel's Init fills its fields from the live model
 * and the stored record. An edit writes to the record first and then either redraws the editor's
 * views or only rebuilds the model. After a redraw the old view pointers no longer count, so the
 * code takes a node's index path beforehand and looks the node up again by it. Deleting a node
 * also removes its connections and shifts the indices that come after it.
 */
#include "diagrams/authoring/EMSOptionsPanel.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <typeinfo>

#include "diagrams/authoring/EMSWebEditor.h"
#include "electrical/SystemController.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/editing/ModelEditing.h"
#include "electrical/editing/ModelStates.h"
#include "electrical/model/DerivedProperties.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/Log.h"
#include "engine/math/NumberFormat.h"
#include "platform/ResourceData.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/Scene.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"

namespace Quorvanta::Electrical {

namespace {

// Counts the kinds on the understanding that they run from 0 without gaps and end with power; a
// kind added after power would be missing from the loops that use this.
constexpr int32_t kMeasurableCount = static_cast<int32_t>(Measurable::power) + 1;

// The dynamic class name of `object` without its namespace.
template <class T>
std::string ClassName(const T& object) {
  const char* mangled = typeid(object).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. When it
  // fails, the mangled name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Keeps what follows the last "::", so "Quorvanta::Electrical::Locale" becomes "Locale".
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string Fixed(float value, const char* format) {
  return engine::NumberFormat::Format(value, format);
}

// The kinds a node's property table holds, live or recorded.
bool Holds(const EMSLocaleNodeView& node, Measurable kind) {
  if (node.locale && node.locale->properties.contains(kind)) return true;
  // The record is searched as well, because the live table and the record can each hold a kind the
  // other lacks.
  if (!node.datum) return false;
  const std::string_view name = MeasurableName(kind);
  return std::any_of(node.datum->propertyValues.begin(), node.datum->propertyValues.end(),
                     [name](const PropertyDatum& p) { return p.name == name; });
}

std::optional<std::vector<int32_t>> PathOf(EMSWebEditor& editor, const EMSLocaleNodeView* node) {
  if (!node || !node->locale) return std::nullopt;
  SystemController& controller = editor.controller();
  // Looks for this very locale object, so it succeeds only while the model still holds the one the
  // node was drawn for.
  if (auto path = controller.GetLocaleIndices(node->locale.get())) return path;
  // A property's value or key edit rebuilds the model without redrawing the views: the node
  // still holds the locale it was drawn for. A top-level node's record stays in the
  // definition, whose order (plain locales, then parametric ones) is the model's.
  if (node->parent || !node->datum || !controller.systemDefinition) return std::nullopt;
  const SystemDefinition& d = *controller.systemDefinition;
  for (size_t i = 0; i < d.locales.size(); ++i)
    if (d.locales[i].get() == node->datum) return std::vector<int32_t>{static_cast<int32_t>(i)};
  // Parametric locales are numbered after the plain ones: with three plain locales, the second
  // parametric one has path {4}.
  for (size_t i = 0; i < d.parametricLocales.size(); ++i)
    if (d.parametricLocales[i].get() == node->datum)
      return std::vector<int32_t>{static_cast<int32_t>(d.locales.size() + i)};
  return std::nullopt;
}

}  // namespace

// --- Locale panel

void LocalePanelView::Init(EMSLocaleNodeView* node) {
  currentNode = node;
  shown = true;
  name.text = node && node->locale ? node->locale->name : std::string();
  type = "Type: " + (node && node->locale ? ClassName(*node->locale) : std::string());
  // Only a top-level node with a record of its own can be renamed or offers the root controls; for
  // other nodes the panel is for reading.
  const bool top = node && node->datum && !node->parent;
  rootControlsShown = top;
  name.interactable = top;
}

void LocalePanelView::ChangeName(const std::string& newName) {
  if (!currentNode || !currentNode->datum) return;
  currentNode->ChangeName(newName);
  name.text = newName;
}

void LocalePanelView::AddProperty() {
  if (!currentNode || !currentNode->datum) return;
  // Taken before RedrawAll, since the new dot has to be found among the rebuilt views.
  const std::optional<std::vector<int32_t>> path = PathOf(editor_, currentNode);
  if (!path) return;
  Measurable kind = Measurable::potential;
  // Takes the lowest kind that the node holds neither live nor in its record.
  for (int32_t k = 0; k < kMeasurableCount; ++k) {
    if (!Holds(*currentNode, static_cast<Measurable>(k))) {
      kind = static_cast<Measurable>(k);
      break;
    }
  }
  const std::string kindName(MeasurableName(kind));
  // The new property starts at value 0 with type 0, which is "Plain" in TypeOptions.
  currentNode->datum->propertyValues.emplace_back(kindName, 0.0f, 0);
  editor_.RedrawAll();
  // Passes the new dot a left click, just as its canvas target would.
  if (EMSPropertyNodeView* dot = editor_.GetPropertyNode(*path, kindName))
    dot->OnPointerClick(true);
}

// Adds `step` to one entry of the stored editor position, redraws, and reopens the panel on the
// rebuilt node.
void LocalePanelView::StepEditorPosition(size_t entry, float step) {
  if (!currentNode || !currentNode->datum) return;
  std::vector<float>& cached = currentNode->datum->cachedEditorPosition;
  // An array short of the entry is padded with zeros first.
  if (cached.size() > entry) {
    cached[entry] += step;
  } else {
    // With two entries stored and `entry` 4, the list is first padded to four and the step is then
    // appended as the fifth. A missing entry thus counts as 0.
    cached.resize(entry, 0.0f);
    cached.push_back(step);
  }
  const std::optional<std::vector<int32_t>> path = PathOf(editor_, currentNode);
  editor_.RedrawAll();
  EMSLocaleNodeView* rebuilt = path ? editor_.GetLocaleNode(*path) : nullptr;
  Init(rebuilt);
  // Init shows the panel even without a node, so this hides it again when the path leads to none.
  shown = rebuilt != nullptr;
  editor_.optionsPanelShown = shown;
}

void LocalePanelView::Rotate(int32_t dir) {
  // A `dir` of 1 turns by -90 and any other value by +90. The sum is stored as it is, without
  // wrapping at 360.
  StepEditorPosition(3, dir == 1 ? -90.0f : 90.0f);
}

void LocalePanelView::ChangeSize(int32_t dir) {
  StepEditorPosition(4, dir == 1 ? -5.0f : 5.0f);
}

// Only prepares the question: it counts the diagram references that would be lost and opens the
// prompt. Nothing is changed until ConfirmDelete runs.
void LocalePanelView::Delete() {
  if (!currentNode || !currentNode->datum) return;
  const std::optional<std::vector<int32_t>> path = PathOf(editor_, currentNode);
  if (!path || path->empty()) return;
  const int32_t index = (*path)[0];
  const LocaleDatum* record = currentNode->datum;
  // The callbacks below can run long after this method returns, so each use of `this` is preceded
  // by a test that the token still lives.
  const std::weak_ptr<char> alive = alive_;
  // With a count of 0 the label stays as it is; 1 adds "1 diagram reference to it will be
  // unbound." and larger counts use the plural.
  auto ask = [this, alive, record](int32_t unbound) {
    if (alive.expired()) return;
    std::string label = kDeleteLabel;
    if (unbound > 0)
      label += " " + std::to_string(unbound) +
               (unbound == 1 ? " diagram reference" : " diagram references") +
               " to it will be unbound.";
    deletePrompt = UI::DialogManager::ShowPrompt(
        label,
        [this, alive, record](std::string) {
          if (!alive.expired()) ConfirmDelete(record);
        },
        "DELETE", kDeleteTitle, nullptr, {}, "CANCEL");
  };
  const auto scene = ModelEditing::scene();
  const auto ui = scene ? scene->GetResourceDataOfType("UIData")
                        : std::vector<std::shared_ptr<WebPlatform::ResourceData>>();
  // Without a diagram resource there is nothing to count, so the prompt opens straight away.
  if (ui.empty()) {
    ask(0);
    return;
  }
  // The count needs the diagram records: held ones answer at once.
  WebPlatform::ResourceDataExtensions::GetJsonData(
      ui.front(),
      [ask, index](std::string text) {
        // Initial actions are left out of the prompt's number; they appear only in the log line
        // after the deletion.
        const ModelEditing::Unbound counts = ModelEditing::CountUIBindings(text, index);
        ask(counts.overlays + counts.wireEnds);
      },
      {},
      [ask](std::string error) {
        // A failed read does not block the deletion: the prompt opens without a count.
        if (!error.empty()) ask(0);
      });
}

// Works in a fixed order: find the connections through the views, filter them, clear the panel,
// erase the record, shift the remaining indices, redraw.
void LocalePanelView::ConfirmDelete(const LocaleDatum* record) {
  SystemController& controller = editor_.controller();
  if (!controller.systemDefinition || !record) return;
  SystemDefinition& d = *controller.systemDefinition;
  // The node as drawn now: the views may have been rebuilt while the prompt was open.
  EMSLocaleNodeView* node = nullptr;
  for (const auto& top : editor_.locales)
    if (top->datum == record) node = top.get();
  const std::optional<std::vector<int32_t>> path = PathOf(editor_, node);
  // PathOf returns nothing for a null node, so `node` can be used without a test from here on.
  if (!path || path->empty()) return;
  const int32_t index = (*path)[0];
  // Connections touching the node or anything below it go.
  std::vector<const LocaleConnection*> wires;
  // These pointers are compared with the addresses of the definition's own entries, so they are of
  // use only until the filtered lists replace the originals.
  std::vector<const PropertyConnection*> links;
  for (const auto& connector : editor_.connectors) {
    if (!node->IsConnectedBy(*connector)) continue;
    if (auto* wire = dynamic_cast<EMSLocaleConnectorView*>(connector.get()))
      wires.push_back(wire->datum);
    else if (auto* link = dynamic_cast<EMSPropertyConnectorView*>(connector.get()))
      links.push_back(link->datum);
  }
  // Connections naming the node that the view could not draw go too.
  const auto onNode = [index](const std::vector<int32_t>& p) {
    // The first path entry is the top-level index, so for index 2 both {2} and {2, 0, 1} match,
    // whatever the depth.
    return !p.empty() && p[0] == index;
  };
  std::vector<LocaleConnection> keptWires;
  for (const LocaleConnection& c : d.localeConnections) {
    if (std::find(wires.begin(), wires.end(), &c) == wires.end() && !onNode(c.start) &&
        !onNode(c.finish))
      keptWires.push_back(c);
  }
  std::vector<PropertyConnection> keptLinks;
  for (const PropertyConnection& c : d.propertyConnections) {
    if (std::find(links.begin(), links.end(), &c) == links.end() && !onNode(c.sourceLocale) &&
        !onNode(c.sinkLocale))
      keptLinks.push_back(c);
  }
  d.localeConnections = std::move(keptWires);
  d.propertyConnections = std::move(keptLinks);
  // The panel lets go of its node before the record behind it is erased.
  editor_.optionsPanel().Clear();
  const auto plain = static_cast<int32_t>(d.locales.size());
  // The combined index is split again: with three plain locales, index 1 erases a plain one and
  // index 4 the second parametric one.
  if (index < plain)
    d.locales.erase(d.locales.begin() + index);
  else if (index - plain < static_cast<int32_t>(d.parametricLocales.size()))
    d.parametricLocales.erase(d.parametricLocales.begin() + (index - plain));
  // Moves the paths past the node down (the definition's connections included) and
  // unbinds the diagrams' and scenarios' references to it in the same save.
  auto counts = std::make_shared<ModelEditing::Unbound>();
  ModelEditing::RemoveLinkIndex(
      controller, index,
      [counts](const std::string& error) {
        // The counts are shared with the callback, so they outlive this method; after an error
        // nothing is logged.
        if (!error.empty()) return;
        engine::Log::Info("Deleted locale: " + std::to_string(counts->overlays) + " overlays, " +
                          std::to_string(counts->wireEnds) + " wire ends and " +
                          std::to_string(counts->initialActions) + " initial actions unbound");
      },
      counts);
  editor_.RedrawAll();
}

// --- Property panel

const std::vector<std::string>& PropertyPanelView::TypeOptions() {
  // The position in this list is the number stored as the record's type, so reordering the entries
  // would change the meaning of existing records.
  static const std::vector<std::string> kOptions = {"Plain",        "Dependent", "Tickable",
                                                    "Equilibrated", "Inverse",   "Cumulative"};
  return kOptions;
}

// Returns the record to edit, creating it if need be. Null means the property cannot be edited, as
// when it has no record and its node is not a top-level one.
PropertyDatum* PropertyPanelView::Record() {
  if (!currentNode) return nullptr;
  if (currentNode->datum) return currentNode->datum;
  EMSLocaleNodeView* owner = currentNode->parent;
  if (!owner || !owner->datum || owner->parent) return nullptr;
  // A property the node type made by itself gets a record on its first edit.
  const float live = currentNode->property ? currentNode->property->GetValue() : 0.0f;
  // Starts from the live value and the plain type, so an edit of only the type or key keeps the
  // number the property already had.
  owner->datum->propertyValues.emplace_back(std::string(MeasurableName(currentNode->key)), live, 0);
  currentNode->datum = &owner->datum->propertyValues.back();
  return currentNode->datum;
}

void PropertyPanelView::Init(EMSPropertyNodeView* node) {
  currentNode = node;
  shown = node != nullptr;
  if (!node) return;
  const std::string kindName(MeasurableName(node->key));
  const float live = node->property ? node->property->GetValue() : 0.0f;
  val.text = Fixed(live, "F2");
  EMSLocaleNodeView* owner = node->parent;
  const bool top = owner && owner->datum && !owner->parent;
  // Properties of nested nodes, or of nodes without a record, are shown as text only.
  if (!top) {
    typeLabel = "<b>Type:  </b>" + (node->property ? ClassName(*node->property) : std::string());
    keyLabel = "<b>Name:  </b>" + kindName;
    typeSelection.shown = false;
    keySelection.shown = false;
    val.interactable = false;
    return;
  }
  keyLabel = "<b>Name:</b>";
  keySelection.shown = true;
  keySelection.options.clear();
  keySelection.selected = 0;
  for (int32_t k = 0; k < kMeasurableCount; ++k) {
    const auto kind = static_cast<Measurable>(k);
    // Kinds the node already holds are left out, except the property's own. If it holds kinds 0, 1
    // and 3 and this one is 1, the list begins with 1 and 2 and `selected` is 0.
    if (kind != node->key && Holds(*owner, kind)) continue;
    if (kind == node->key)
      keySelection.selected = static_cast<int32_t>(keySelection.options.size());
    keySelection.options.emplace_back(MeasurableName(kind));
  }
  typeLabel = "<b>Type:</b>";
  typeSelection.shown = true;
  typeSelection.options = TypeOptions();
  // A property without a record shows the plain type until it is edited.
  typeSelection.selected = node->datum ? node->datum->type : 0;
  val.interactable = true;
}

void PropertyPanelView::ChangePropertyType(int32_t newType) {
  PropertyDatum* record = Record();
  if (!record) return;
  record->type = newType;
  EMSLocaleNodeView* owner = currentNode->parent;
  if (newType == 0) {
    // A plain property is fed by nothing: the links into it go.
    const std::optional<std::vector<int32_t>> path = PathOf(editor_, owner);
    auto& d = *editor_.controller().systemDefinition;
    if (path) {
      const std::string kindName(MeasurableName(currentNode->key));
      // Only links ending in this property of this exact node are removed; those that start from
      // it stay.
      std::erase_if(d.propertyConnections, [&](const PropertyConnection& c) {
        return c.sinkLocale == *path && c.sinkName == kindName;
      });
    }
  }
  // The type edit redraws the views, whereas value and key edits only rebuild the model.
  editor_.RedrawAll();
}

void PropertyPanelView::ChangePropertyValue(float newValue) {
  PropertyDatum* record = Record();
  if (!record) return;
  record->value = newValue;
  ModelStates::Rebuild(editor_.controller());
}

void PropertyPanelView::ChangeKey(const std::string& newKey) {
  PropertyDatum* record = Record();
  if (!record) return;
  record->name = newKey;
  ModelStates::Rebuild(editor_.controller());
}

void PropertyPanelView::ChooseKey(int32_t index) {
  // An index outside the options of the last Init is ignored, so the list is never read past its
  // ends.
  if (index < 0 || static_cast<size_t>(index) >= keySelection.options.size()) return;
  keySelection.selected = index;
  ChangeKey(keySelection.options[static_cast<size_t>(index)]);
}

// --- Property connection panel

PropertyConnection* PropertyConnectionPanelView::Record() {
  if (!currentConnector || !currentConnector->datum) return nullptr;
  const auto& d = editor_.controller().systemDefinition;
  if (!d) return nullptr;
  // The stored pointer is compared with the addresses of the current entries and is not followed,
  // so a connection no longer in the list gives null.
  for (PropertyConnection& c : d->propertyConnections)
    if (&c == currentConnector->datum) return &c;
  return nullptr;
}

void PropertyConnectionPanelView::Init(EMSPropertyConnectorView* connector) {
  currentConnector = connector;
  shown = connector != nullptr;
  if (!connector) return;
  const auto* sink = connector->endProperty ? connector->endProperty->property.get() : nullptr;
  // The cast of a null sink is null too, so a connector without an end property hides the row.
  rateOfChangeRowShown = dynamic_cast<const TickableDependentPhysicalProperty*>(sink) != nullptr;
  const PropertyConnection* record = Record();
  // Slot 0 is the scale factor and slot 1 the rate of change; a slot the record lacks reads as 0.
  const auto constant = [record](size_t slot) {
    return record && record->constants.size() > slot ? record->constants[slot] : 0.0f;
  };
  scaleFactor.text = Fixed(constant(0), "F3");
  rateOfChange.text = Fixed(constant(1), "F3");
}

void PropertyConnectionPanelView::UpdateConstant(size_t slot, const std::string& text) {
  const std::optional<float> number = engine::NumberFormat::ParseFloat(text);
  PropertyConnection* record = Record();
  // Text that is not a number leaves the record unchanged.
  if (!number || !record) return;
  const auto old = [record](size_t i) {
    return record->constants.size() > i ? record->constants[i] : 0.0f;
  };
  // The list is rewritten with two entries, so `slot` must be 0 or 1. For {2} and slot 1 with
  // "0.5" the result is {2, 0.5}.
  std::vector<float> constants = {old(0), old(1)};
  constants[slot] = *number;
  record->constants = std::move(constants);
}

void PropertyConnectionPanelView::UpdateScaleFactor(const std::string& text) {
  UpdateConstant(0, text);
}

void PropertyConnectionPanelView::UpdateRateOfChange(const std::string& text) {
  UpdateConstant(1, text);
}

// --- The panel

void EMSOptionsPanel::Clear() {
  localePanel.shown = false;
  localePanel.currentNode = nullptr;
  propertyPanel.shown = false;
  propertyPanel.currentNode = nullptr;
  propertyConnectionPanel.shown = false;
  propertyConnectionPanel.currentConnector = nullptr;
  localeConnectionPanel.shown = false;
}

void EMSOptionsPanel::EditObject(EMSCanvasObject* object) {
  Clear();
  if (!object) return;
  if (auto* node = dynamic_cast<EMSLocaleNodeView*>(object)) {
    localePanel.Init(node);
  } else if (auto* dot = dynamic_cast<EMSPropertyNodeView*>(object)) {
    propertyPanel.Init(dot);
  } else if (auto* wire = dynamic_cast<EMSLocaleConnectorView*>(object)) {
    localeConnectionPanel.Init(wire);
    localeConnectionPanel.shown = true;
  } else {
    // For an object of another kind the cast gives null, and Init then leaves the panel hidden.
    propertyConnectionPanel.Init(dynamic_cast<EMSPropertyConnectorView*>(object));
  }
}

}  // namespace Quorvanta::Electrical
