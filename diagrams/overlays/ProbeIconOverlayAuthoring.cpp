/*
 * Lets an author set up a probe icon through a chain of dialogs. Choose maps a row's text to a
 * step, and each step opens a dialog whose callback writes the answer into the record later.
 * Adding a new icon starts at SetTool, which leads on to SetProbe once a tool is picked. Callbacks
 * hold the record weakly and never this object, because it may be a temporary that is gone when
 * the answer arrives.
 */
#include "diagrams/overlays/ProbeIconOverlayAuthoring.h"

#include "diagrams/editing/ShellAuthoringDialogs.h"
#include "diagrams/overlays/ProbeIconOverlayElementData.h"
#include "diagrams/overlays/ProbeIconOverlayElementView.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// The tools that still exist, in registration order.
std::vector<Instruments::Tool*> ExistingTools() {
  std::vector<Instruments::Tool*> tools;
  for (const auto& ref : Instruments::ToolManager::tools())
    if (Instruments::Tool* tool = ref.get()) tools.push_back(tool);
  return tools;
}

}  // namespace

ProbeIconOverlayAuthoring::ProbeIconOverlayAuthoring(
    std::shared_ptr<ProbeIconOverlayElementData> record, AuthoringDialogs& dialogs)
    : record_(std::move(record)), dialogs_(dialogs) {}

std::vector<ProbeIconOverlayAuthoring::Row> ProbeIconOverlayAuthoring::EditorOptions() const {
  std::vector<Row> rows;
  rows.push_back({"Set Tool", "WRENCH"});
  if (!record_->tool().empty()) rows.push_back({"Set Probe", "SORT_NUMERIC_DOWN"});
  rows.push_back({"Set Probe Icon", "SORT_NUMERIC_DOWN"});
  rows.push_back({"Set Terminal", "NEUTER"});
  return rows;
}

void ProbeIconOverlayAuthoring::Choose(const std::string& text) {
  // Matching against the rows on offer keeps "Set Probe" from running while no tool is stored.
  for (const Row& row : EditorOptions()) {
    if (row.text != text) continue;
    if (text == "Set Tool") SetTool();
    if (text == "Set Probe") SetProbe();
    if (text == "Set Probe Icon") SetProbeIcon();
    if (text == "Set Terminal") SetTerminal();
    return;
  }
}

void ProbeIconOverlayAuthoring::SetTool() {
  std::vector<AuthoringDialogs::Row> rows;
  // The names are copied into the callback, so the index still fits the list shown if tools appear
  // or vanish while it is open.
  std::vector<std::string> names;
  for (Instruments::Tool* tool : ExistingTools()) {
    rows.push_back({tool->toolName, {}});
    names.push_back(tool->toolName);
  }
  std::weak_ptr<ProbeIconOverlayElementData> weak = record_;
  AuthoringDialogs* dialogs = &dialogs_;
  dialogs_.ShowList({}, {}, rows, [weak, dialogs, names](int32_t index) {
    auto record = weak.lock();
    if (!record || index < 0 || static_cast<size_t>(index) >= names.size()) return;
    record->tool(names[static_cast<size_t>(index)]);
    // The tool has to be stored first, because SetProbe reads the record's probeTool and shows
    // nothing without one.
    ProbeIconOverlayAuthoring(record, *dialogs).SetProbe();
  });
}

void ProbeIconOverlayAuthoring::SetProbe() {
  Instruments::ProbeTool* tool = record_->probeTool.get();
  if (!tool) return;
  std::vector<AuthoringDialogs::Row> rows;
  // A missing probe still gets a row, with an empty label. Skipping it would shift the later rows,
  // and the ticked row number is stored as the probe's index.
  for (Instruments::Probe* probe : tool->allProbes())
    rows.push_back({probe && probe->sceneObject() ? probe->sceneObject()->name() : "", {}});
  std::weak_ptr<ProbeIconOverlayElementData> weak = record_;
  dialogs_.ShowCheckboxList(rows, "OK", [weak](const std::vector<bool>& ticked) {
    auto record = weak.lock();
    if (!record) return;
    // The first tick wins: {false, true, true} stores 1. With nothing ticked the stored probe
    // stays.
    for (size_t i = 0; i < ticked.size(); ++i) {
      if (!ticked[i]) continue;
      record->probe(static_cast<int32_t>(i));
      return;
    }
  });
}

void ProbeIconOverlayAuthoring::SetProbeIcon() {
  std::vector<AuthoringDialogs::Row> rows;
  // Rows follow the order of probeIconStrings, so the chosen row number is the value to store.
  for (const char* name : ProbeIconOverlayElementView::probeIconStrings)
    rows.push_back({name, {}});
  std::weak_ptr<ProbeIconOverlayElementData> weak = record_;
  dialogs_.ShowList({}, {}, rows, [weak](int32_t index) {
    if (auto record = weak.lock()) record->probeIcon(index);
  });
}

void ProbeIconOverlayAuthoring::SetTerminal() {
  const auto path = record_->locale();
  // With both a path and a probe stored, the record stops listening while the picker is open.
  // Cancelling must therefore attach again, while a choice goes through SetLocale.
  if (path && record_->GetPropertyData<IntPropertyData>(ProbeIconOverlayElementData::kProbe))
    record_->DetachEvents();
  std::weak_ptr<ProbeIconOverlayElementData> weak = record_;
  dialogs_.ShowLocalePicker(
      path.value_or(std::vector<int32_t>{}),
      [weak](const std::vector<int32_t>& chosen) {
        if (auto record = weak.lock()) record->SetLocale(chosen);
      },
      [weak] {
        if (auto record = weak.lock()) record->AttachEvents();
      });
}

std::shared_ptr<ProbeIconOverlayElementData> ProbeIconOverlayAuthoring::AddAsChildElement(
    UIView* parent, engine::Transform* contentParent, AuthoringDialogs& dialogs) {
  if (parent == nullptr) return nullptr;
  auto record = std::make_shared<ProbeIconOverlayElementData>();
  UIView* made = ResourceElementBaseExtensions::AddAsChildElement(parent, record, contentParent);
  // The tool is asked for only if the view made is a probe icon view; the record is returned
  // either way.
  if (dynamic_cast<ProbeIconOverlayElementView*>(made) != nullptr)
    ProbeIconOverlayAuthoring(record, dialogs).SetTool();
  return record;
}

std::shared_ptr<OptionData> ProbeIconOverlayAuthoring::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  // The row may be clicked long after it was built, so the parent is tested again at that moment.
  engine::Ref<UIView> into(parent);
  engine::Ref<engine::Transform> where(contentParent);
  return std::make_shared<OptionData>(kAddRow, nullptr, engine::Delegate<>([into, where] {
                                        if (!into) return;
                                        // One shared instance that lasts until the program ends,
                                        // so dialogs left open can still use it after the click
                                        // returns.
                                        static ShellAuthoringDialogs shell;
                                        AddAsChildElement(into.get(), where.get(), shell);
                                      }));
}

}  // namespace Quorvanta::UI::ResourceUI
