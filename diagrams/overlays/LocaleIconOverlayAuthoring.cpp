/*
 * Builds the admin menu rows of a locale icon and runs the chosen one. A row leads through Choose
 * to a list, picker or prompt, and the rest of the work happens in a callback that dialog runs
 * later, so callbacks check indices and markers again before they write. Override callbacks store
 * the new value first and then have the icon reload its glyph or place its terminals again. Rows
 * and callbacks share nothing but positions: a chosen number has meaning only while the rows keep
 * the order of the list they were built from.
 */
#include "diagrams/overlays/LocaleIconOverlayAuthoring.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "diagrams/DiagramTerminal.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "electrical/SystemController.h"
#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"
#include "electrical/model/Terminal.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "navigation/inspection/InspectionTarget.h"
#include "navigation/inspection/InspectorController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "ui/style/icons/WiringDiagramIconsEnum.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

namespace E = Electrical;
using namespace PropertyDataExtensions;
using Button = AuthoringDialogs::PromptButton;

// OverrideIconOption builds its rows from this array and uses the chosen row number as an index
// into it, so the order here is also the order of the rows.
constexpr E::StateName kStates[] = {E::StateName::normal,   E::StateName::active,
                                    E::StateName::faulted,  E::StateName::isolated,
                                    E::StateName::unsealed, E::StateName::intermediate};

// The enum's number is the index into the name table. No icon, or a number past the table's end,
// gives an empty name.
std::string IconName(std::optional<WiringDiagramIconEnum> icon) {
  if (!icon) return {};
  const auto n = static_cast<size_t>(*icon);
  return n < kWiringDiagramIconsEnumNames.size() ? std::string(kWiringDiagramIconsEnumNames[n])
                                                 : std::string();
}

// An empty list yields false, so callers check the number of fields separately before they index
// into them.
bool AnyEmpty(const std::vector<std::string>& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const auto& f) { return f.empty(); });
}

// The rotation about the screen axis as 0 to below 360 degrees.
float ScreenRotation(float degrees) {
  // fmod keeps the sign of its input, hence the added turn: -90 stays -90 and becomes 270, while
  // 450 becomes 90 directly.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  return r;
}

}  // namespace

// The icon and the dialogs are held by reference and the dialog callbacks capture this object, so
// all three must live until an open dialog has finished. An empty addChild is allowed;
// AddProbeOverlays then does nothing.
LocaleIconOverlayAuthoring::LocaleIconOverlayAuthoring(LocaleIconOverlayElementView& icon,
                                                       AuthoringDialogs& dialogs,
                                                       AddChildElement addChild)
    : icon_(icon), dialogs_(dialogs), addChild_(std::move(addChild)) {}

LocaleIconOverlayAuthoring::Row LocaleIconOverlayAuthoring::AddAsChildElementOption() {
  return {"Locale Icon Overlay Element", {}};
}

LocaleIconOverlayElementView& LocaleIconOverlayAuthoring::AddAsChildElement(WireDiagram& diagram) {
  return diagram.AddLocaleIcon({}, {0, 0}, {5, 5});
}

// An icon bound to no node gives a null pointer here; the cast passes null through and the answer
// is false.
bool LocaleIconOverlayAuthoring::HasWiringTerminals() const {
  auto* node = dynamic_cast<E::ITerminals*>(icon_.loc().get());
  return node && !node->allTerminals().empty();
}

// Choose compares these texts literally, so a row renamed here must be renamed there too.
std::vector<LocaleIconOverlayAuthoring::Row> LocaleIconOverlayAuthoring::EditorOptions() const {
  std::vector<Row> rows;
  // SetLocale throws the terminal markers away, which must not happen while wires end at them.
  if (icon_.numWires == 0) rows.push_back({"Set Locale", "NEUTER"});
  rows.push_back({"Override Locale Icon", "MICROCHIP"});
  rows.push_back({"Override Terminal Locations", "ARROWS_ALT"});
  rows.push_back({"Override Terminal Rotations", "UNDO"});
  rows.push_back({"Set Inspector Location", "MAP_MARKER_ALT"});
  if (HasWiringTerminals()) rows.push_back({"Add Probe Overlays", "MAP_PIN"});
  return rows;
}

void LocaleIconOverlayAuthoring::Choose(const std::string& text) {
  // The rows are worked out again at the moment of the choice. If the menu was opened with no
  // wires and one has been attached since, "Set Locale" is no longer among them and the choice is
  // dropped.
  const auto rows = EditorOptions();
  if (std::none_of(rows.begin(), rows.end(), [&](const Row& r) { return r.text == text; })) return;
  if (text == "Set Locale") return SetLocale();
  if (text == "Override Locale Icon") return OverrideIconOption();
  if (text == "Override Terminal Locations") return OverrideTerminalLocationsOption();
  if (text == "Override Terminal Rotations") return OverrideTerminalRotationsOption();
  if (text == "Set Inspector Location") return SetInspectorLocation();
  if (text == "Add Probe Overlays") return AddProbeOverlaysOption();
}

void LocaleIconOverlayAuthoring::SetLocale() {
  dialogs_.ShowLocalePicker(icon_.locale().value_or(std::vector<int32_t>{}),
                            [this](const std::vector<int32_t>& path) {
                              // Offered only while no wire ends at the icon, so the markers
                              // can be rebuilt for the new node.
                              if (icon_.numWires != 0) return;
                              // The old node's markers go before the new path is set, so none of
                              // them is left when the setter runs.
                              icon_.terminals.clear();
                              icon_.terminalsReady = false;
                              icon_.locale(path);
                            },
                            {});
}

void LocaleIconOverlayAuthoring::OverrideIconOption() {
  std::vector<AuthoringDialogs::Row> rows;
  for (E::StateName state : kStates)
    rows.push_back({std::string(E::StateNameName(state)), IconName(icon_.GetIconForState(state))});
  dialogs_.ShowList("Override Locale Icon", "MICROCHIP", rows, [this](int32_t chosen) {
    if (chosen >= 0 && static_cast<size_t>(chosen) < std::size(kStates))
      OverrideIconList(kStates[chosen]);
  });
}

// The rows are all icon names in enum order plus one last row, so the row number doubles as the
// stored value. With 40 names, rows 0 to 39 store that number and row 40 deletes the override.
void LocaleIconOverlayAuthoring::OverrideIconList(E::StateName state) {
  std::vector<AuthoringDialogs::Row> rows;
  for (std::string_view name : kWiringDiagramIconsEnumNames)
    rows.push_back({std::string(name), std::string(name)});
  rows.push_back({"Delete Override", {}});
  // One property for each state: the state's name follows the prefix, so overriding one state
  // leaves the others alone.
  const std::string key = "overrideicon_" + std::string(E::StateNameName(state));
  const auto count = static_cast<int32_t>(kWiringDiagramIconsEnumNames.size());
  dialogs_.ShowList("Override Locale Icon", "MICROCHIP", rows, [this, key, count](int32_t chosen) {
    if (chosen < 0 || chosen > count) return;
    if (chosen < count)
      SetPropertyData(icon_.properties, std::make_shared<IntPropertyData>(key, chosen));
    else
      DeletePropertyData(icon_.properties, key);
    // The bag was changed directly, behind the icon's back, so the icon is told which key changed
    // before it loads its glyph again.
    icon_.PropertyWritten(key);
    icon_.LoadIconForCurrentState();
  });
}

// Gives one row for each marker, in marker order. A marker whose terminal has expired keeps its
// row under its own name, since leaving it out would shift the later rows onto the wrong markers.
std::vector<AuthoringDialogs::Row> LocaleIconOverlayAuthoring::TerminalRows() const {
  std::vector<AuthoringDialogs::Row> rows;
  for (const auto& marker : icon_.terminals) {
    auto terminal = marker->terminal.lock();
    rows.push_back({terminal ? terminal->name : marker->name, {}});
  }
  return rows;
}

void LocaleIconOverlayAuthoring::OverrideTerminalLocationsOption() {
  dialogs_.ShowList("Override Terminal Locations", "ARROWS_ALT", TerminalRows(),
                    [this](int32_t chosen) {
                      // Checked against the present count, as the markers may have changed since
                      // the list was opened.
                      if (chosen >= 0 && static_cast<size_t>(chosen) < icon_.terminals.size())
                        TerminalLocationPrompt(static_cast<size_t>(chosen));
                    });
}

void LocaleIconOverlayAuthoring::TerminalLocationPrompt(size_t terminal) {
  // The callback uses this pointer as an identity and dereferences it only after finding it among
  // the icon's markers. An index kept instead could point to another marker by then.
  const DiagramTerminal* marker = icon_.terminals[terminal].get();
  dialogs_.ShowPrompt(
      "Override Terminal Locations", "ARROWS_ALT",
      {{"x", FormatNumber(marker->anchor.x)}, {"y", FormatNumber(marker->anchor.y)}}, "Save",
      "Cancel", "Remove Override",
      [this, marker](Button button, const std::vector<std::string>& f) {
        if (button == Button::Dismissive) return true;
        // The marker may have gone while the prompt was open.
        const auto at = std::find_if(icon_.terminals.begin(), icon_.terminals.end(),
                                     [marker](const auto& m) { return m.get() == marker; });
        if (at == icon_.terminals.end()) return true;
        const auto i = static_cast<size_t>(at - icon_.terminals.begin());
        // Works on a copy; nothing is stored until the setter call at the end, so each early
        // return leaves the overrides as they were.
        auto list = icon_.terminalLocationOverrides();
        // The list may be shorter than the marker list. With one stored entry and three markers it
        // grows to three, the new ones holding (-1, -1), the same value that removing an override
        // writes.
        if (list.size() < icon_.terminals.size()) list.resize(icon_.terminals.size(), {-1, -1});
        if (button == Button::Neutral) {
          list[i] = {-1, -1};
        } else {
          // The count is tested first because both fields are indexed below.
          if (f.size() < 2 || AnyEmpty(f)) return false;  // Save stays disabled
          const auto x = ParseNumber(f[0]);
          const auto y = ParseNumber(f[1]);
          // Both numbers must parse before either is used, so a bad y never stores a new x.
          if (!x || !y) {
            dialogs_.Toast(kNotANumber);
            return false;
          }
          // Only an axis that differs from the marker's present anchor is written. With the anchor
          // at (2, 3) and an entry of (-1, -1), saving 4 and 3 stores (4, -1).
          if (*x != marker->anchor.x) list[i].x = *x;
          if (*y != marker->anchor.y) list[i].y = *y;
        }
        // Stored first, then applied, so that the terminals are placed from the new list.
        icon_.terminalLocationOverrides(list);
        icon_.SetTerminalLocations();
        return true;
      });
}

void LocaleIconOverlayAuthoring::OverrideTerminalRotationsOption() {
  dialogs_.ShowList("Override Terminal Rotations", "UNDO", TerminalRows(), [this](int32_t chosen) {
    if (chosen >= 0 && static_cast<size_t>(chosen) < icon_.terminals.size())
      TerminalRotationPrompt(static_cast<size_t>(chosen));
  });
}

void LocaleIconOverlayAuthoring::TerminalRotationPrompt(size_t terminal) {
  const DiagramTerminal* marker = icon_.terminals[terminal].get();
  dialogs_.ShowPrompt(
      "Override Terminal Rotations", "UNDO",
      {{"Angle", FormatNumber(ScreenRotation(marker->rotation))}}, "Save", "Cancel",
      "Remove Override", [this, marker](Button button, const std::vector<std::string>& f) {
        if (button == Button::Dismissive) return true;
        // Same identity check as in the location prompt: the pointer is not dereferenced unless
        // the icon still holds the marker.
        const auto at = std::find_if(icon_.terminals.begin(), icon_.terminals.end(),
                                     [marker](const auto& m) { return m.get() == marker; });
        if (at == icon_.terminals.end()) return true;
        const auto i = static_cast<size_t>(at - icon_.terminals.begin());
        auto list = icon_.terminalRotationOverrides();
        // Here 0 fills the missing entries and is also what "Remove Override" writes.
        if (list.size() < icon_.terminals.size()) list.resize(icon_.terminals.size(), 0.0f);
        if (button == Button::Neutral) {
          list[i] = 0;
        } else {
          if (f.empty() || AnyEmpty(f)) return false;
          const auto angle = ParseNumber(f[0]);
          if (!angle) {
            dialogs_.Toast(kNotANumber);
            return false;
          }
          // Compared in the form the prompt showed: a marker at -90 is shown as 270, and saving
          // 270 unchanged writes no override. A changed angle is stored as typed, not reduced to
          // one turn.
          if (*angle != ScreenRotation(marker->rotation)) list[i] = *angle;
        }
        icon_.terminalRotationOverrides(list);
        icon_.SetTerminalLocations();
        return true;
      });
}

// The stored location is the position in InspectorObjectList, so an empty target keeps a blank row
// to hold its place. Without an inspector the list has no rows and no choice is accepted.
void LocaleIconOverlayAuthoring::SetInspectorLocation() {
  std::vector<AuthoringDialogs::Row> rows;
  if (auto* inspector = ViewHandling::InspectorController::Instance())
    for (const auto& target : inspector->InspectorObjectList)
      rows.push_back({target ? target->LocationName : std::string(), {}});
  const auto count = static_cast<int32_t>(rows.size());
  dialogs_.ShowList("", "", rows, [this, count](int32_t chosen) {
    if (chosen >= 0 && chosen < count) icon_.location(chosen);
  });
}

void LocaleIconOverlayAuthoring::AddProbeOverlaysOption() {
  std::vector<AuthoringDialogs::Row> rows;
  // Empty references are skipped here and in SetTool alike, which keeps the row numbers in step:
  // for tools A, none, B, row 1 is B in both.
  for (const auto& ref : Instruments::ToolManager::tools())
    if (const auto* tool = ref.get()) rows.push_back({tool->toolName, {}});
  dialogs_.ShowList("", "", rows, [this](int32_t chosen) { SetTool(chosen); });
}

void LocaleIconOverlayAuthoring::SetTool(int32_t index) {
  std::vector<engine::Ref<Instruments::Tool>> existing;
  for (const auto& ref : Instruments::ToolManager::tools())
    if (ref.get()) existing.push_back(ref);
  if (index < 0 || static_cast<size_t>(index) >= existing.size()) return;
  // The callback keeps this reference rather than the raw tool pointer, so it can ask again
  // whether the tool exists.
  engine::Ref<Instruments::Tool> chosen = existing[static_cast<size_t>(index)];
  const auto* tool = dynamic_cast<const Instruments::ProbeTool*>(chosen.get());
  // Tools of other kinds are listed too, but choosing one ends here.
  if (!tool) return;
  std::vector<AuthoringDialogs::Row> rows;
  // A null probe still gets a row, because the position of a tick becomes the stored probe number.
  for (const Instruments::Probe* probe : tool->allProbes())
    rows.push_back({probe ? probe->name() : std::string(), {}});
  dialogs_.ShowCheckboxList(rows, "OK", [this, chosen](const std::vector<bool>& ticked) {
    // The tool may have gone while the list was open.
    if (const auto* still = dynamic_cast<const Instruments::ProbeTool*>(chosen.get()))
      AddProbeOverlays(*still, ticked);
  });
}

// Creates one record for each pair of ticked probe and terminal marker. Ticks of yes, no, yes on
// an icon with two markers give four records, with probe numbers 0, 0, 2 and 2.
void LocaleIconOverlayAuthoring::AddProbeOverlays(const Instruments::ProbeTool& tool,
                                                  const std::vector<bool>& probes) {
  if (!addChild_) return;
  auto* controller = E::SystemController::Instance();
  for (size_t p = 0; p < probes.size(); ++p) {
    if (!probes[p]) continue;
    for (const auto& marker : icon_.terminals) {
      auto terminal = marker->terminal.lock();
      // Stays unset when there is no controller or the terminal has expired; the record is then
      // still added, with an empty locale path.
      std::optional<std::vector<int32_t>> path;
      if (controller && terminal) path = controller->GetLocaleIndices(terminal.get());
      PropertyBag record = {std::make_shared<StringPropertyData>("tool", tool.toolName),
                            std::make_shared<IntPropertyData>("probe", static_cast<int32_t>(p)),
                            std::make_shared<IntArrayPropertyData>(
                                "locale", std::make_shared<std::vector<int32_t>>(
                                              path.value_or(std::vector<int32_t>{})))};
      addChild_("ProbeIconOverlayElementData", std::move(record));
    }
  }
}

// from_chars ignores the system locale and skips no leading spaces. "2.5" parses, while "2,5" and
// "2.5 " stop before the end and give none, as do an empty text and an out-of-range "1e99". "inf"
// does parse, which is why the result must also be finite.
std::optional<float> LocaleIconOverlayAuthoring::ParseNumber(const std::string& text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Writes the shortest text that reads back as the same float. The prompts rely on this: an
// untouched field parses to exactly the value it was made from, so their inequality tests see no
// change.
std::string LocaleIconOverlayAuthoring::FormatNumber(float value) {
  char buffer[32];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

}  // namespace Quorvanta::UI::ResourceUI
