#pragma once

#include <memory>
#include <string>
#include <vector>

#include "diagrams/editing/AuthoringDialogs.h"
#include "ui/style/OptionData.h"

namespace engine {
class Transform;
}

namespace Quorvanta::UI::ResourceUI {

class ProbeIconOverlayElementData;
class UIView;

// The authoring rows of a probe icon in admin edit mode: which tool and which of its probes
// the icon follows, which picture it shows, and the terminal it is bound to. Every choice is
// written through the record's setters, so listeners and picture follow at once.
class ProbeIconOverlayAuthoring {
 public:
  struct Row {
    std::string text;
    std::string glyph;  // solid icon font glyph name
  };

  static constexpr const char* kAddRow = "Probe Icon Overlay Element";

  ProbeIconOverlayAuthoring(std::shared_ptr<ProbeIconOverlayElementData> record,
                            AuthoringDialogs& dialogs);

  // The icon's own rows, in order ("Set Probe" only once a tool is stored).
  std::vector<Row> EditorOptions() const;
  // Runs the row with that text; unknown or not offered: nothing.
  void Choose(const std::string& text);

  // A list of every existing tool's name; the choice is stored, then SetProbe.
  void SetTool();
  // A checkbox list of the tool's probes; the first ticked index is stored.
  void SetProbe();
  // A list of the five picture names; the chosen index is stored.
  void SetProbeIcon();
  // The locale picker preset to the stored path; OK binds the icon to the chosen node,
  // cancel listens again as before.
  void SetTerminal();

  // The diagram's "Add Child Element" row: an empty probe icon under the parent view, whose
  // tool is asked for at once when its view is a probe icon view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);
  // What the row does, with the dialogs given; the new record, or null.
  static std::shared_ptr<ProbeIconOverlayElementData> AddAsChildElement(
      UIView* parent, engine::Transform* contentParent, AuthoringDialogs& dialogs);

 private:
  std::shared_ptr<ProbeIconOverlayElementData> record_;
  AuthoringDialogs& dialogs_;
};

}  // namespace Quorvanta::UI::ResourceUI
