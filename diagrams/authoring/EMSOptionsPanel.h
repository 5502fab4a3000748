#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvanta::UI {
class DialogPrompt;
}

namespace Quorvanta::Electrical {

class EMSCanvasObject;
class EMSLocaleConnectorView;
class EMSLocaleNodeView;
class EMSPropertyConnectorView;
class EMSPropertyNodeView;
class EMSWebEditor;
class LocaleDatum;
struct PropertyConnection;

// A text input of a panel, as data. Filling it from the model is no edit: the panel sets
// `text` directly; the author's edits come in through the panel's operations.
struct PanelTextField {
  std::string text;
  bool interactable = true;
  bool shown = true;
};

// A dropdown of a panel, as data: its option texts and the selected index.
struct PanelDropdown {
  std::vector<std::string> options;
  int32_t selected = 0;
  bool shown = true;
};

// The options of a top-level or sub-locale node.
class LocalePanelView {
 public:
  static constexpr const char* kDeleteLabel = "Are you sure you want to delete this locale?";
  static constexpr const char* kDeleteTitle = "Delete Confirmation";

  explicit LocalePanelView(EMSWebEditor& editor) : editor_(editor) {}

  bool shown = false;
  PanelTextField name;
  std::string type;
  // Add property, rotate, size and delete: only a top-level node has them.
  bool rootControlsShown = false;
  EMSLocaleNodeView* currentNode = nullptr;
  // The last delete confirmation asked (for a headless host to answer).
  UI::DialogPrompt* deletePrompt = nullptr;

  void Init(EMSLocaleNodeView* node);
  void ChangeName(const std::string& newName);
  void AddProperty();
  // dir 0: +90 degrees, 1: -90.
  void Rotate(int32_t dir);
  // dir 0: +5, 1: -5.
  void ChangeSize(int32_t dir);
  // Asks for confirmation; the prompt counts the diagram references the deletion unbinds.
  void Delete();
  // The deletion of the node drawn for `record`, as "DELETE" runs it; nothing when no
  // top-level node has that record any more.
  void ConfirmDelete(const LocaleDatum* record);

 private:
  EMSWebEditor& editor_;
  // Answers of dialogs that outlive the panel find it gone.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  void StepEditorPosition(size_t entry, float step);
};

// The options of a property dot: kind, type and value of a top-level node's property;
// read-only facts of a sub-locale's.
class PropertyPanelView {
 public:
  explicit PropertyPanelView(EMSWebEditor& editor) : editor_(editor) {}

  bool shown = false;
  EMSPropertyNodeView* currentNode = nullptr;
  std::string typeLabel;
  PanelDropdown typeSelection;
  std::string keyLabel;
  PanelDropdown keySelection;
  PanelTextField val;

  // The texts of the type codes, in code order.
  static const std::vector<std::string>& TypeOptions();

  void Init(EMSPropertyNodeView* node);
  void ChangePropertyType(int32_t newType);
  void ChangePropertyValue(float newValue);
  void ChangeKey(const std::string& newKey);
  // The key dropdown's choice of option `index`.
  void ChooseKey(int32_t index);

 private:
  EMSWebEditor& editor_;
  struct PropertyDatum* Record();
};

// The constants of a property link.
class PropertyConnectionPanelView {
 public:
  explicit PropertyConnectionPanelView(EMSWebEditor& editor) : editor_(editor) {}

  bool shown = false;
  PanelTextField scaleFactor;
  PanelTextField rateOfChange;
  // The row of the rate field: only a sink that changes over time has a rate.
  bool rateOfChangeRowShown = false;
  EMSPropertyConnectorView* currentConnector = nullptr;

  void Init(EMSPropertyConnectorView* connector);
  void UpdateScaleFactor(const std::string& text);
  void UpdateRateOfChange(const std::string& text);

 private:
  EMSWebEditor& editor_;
  void UpdateConstant(size_t slot, const std::string& text);
  PropertyConnection* Record();
};

// A wire between nodes has nothing to edit.
class LocaleConnectionPanelView {
 public:
  bool shown = false;
  void Init(EMSLocaleConnectorView* connector) { (void)connector; }
};

// The node editor's options panel: one sub-panel per kind of selected object.
class EMSOptionsPanel {
 public:
  explicit EMSOptionsPanel(EMSWebEditor& editor)
      : localePanel(editor), propertyPanel(editor), propertyConnectionPanel(editor) {}

  LocalePanelView localePanel;
  PropertyPanelView propertyPanel;
  PropertyConnectionPanelView propertyConnectionPanel;
  LocaleConnectionPanelView localeConnectionPanel;

  void EditObject(EMSCanvasObject* object);
  // Every sub-panel hidden and its object forgotten (the views are about to go).
  void Clear();
};

}  // namespace Quorvanta::Electrical
