/*
 * Draws the probe icon as a sprite in a glyph text and supplies its editing label and menu rows.
 * Draw names the scene object and loads the picture, whose name PictureName derives from the
 * record's tool, probe and probeIcon. The record then switches the glyph through ShowIcon. In the
 * other direction, OnAdminEditMode asks the record to refresh its locale path, which can renew the
 * record's event handlers.
 */
#include "diagrams/overlays/ProbeIconOverlayElementView.h"

#include <algorithm>

#include "diagrams/editing/ShellAuthoringDialogs.h"
#include "diagrams/overlays/ProbeIconOverlayAuthoring.h"
#include "diagrams/overlays/ProbeIconOverlayElementData.h"
#include "electrical/model/Locale.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/UIViewEditOptions.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// Null when the view has no record yet or holds one of another kind, so callers test the result.
ProbeIconOverlayElementData* RecordOf(const UIView& view) {
  return dynamic_cast<ProbeIconOverlayElementData*>(view.data.get());
}

// The edit handle's menu offers the probe icon's own rows and the rotate entry.
const bool kindOptionsRegistered = [] {
  UIViewEditOptions::RegisterKindOptions(
      typeid(ProbeIconOverlayElementView), [](UIView& view, OptionDataList& list) {
        auto& icon = static_cast<ProbeIconOverlayElementView&>(view);
        const OptionDataList own = icon.EditorOptions();
        // Past the header: the kind's own rows, before duplicate and delete.
        for (size_t i = 1; i + 2 < own.options.size(); ++i)
          list.options.push_back(own.options[i]);
      });
  return true;
}();

}  // namespace

void ProbeIconOverlayElementView::Draw(std::shared_ptr<UIData> record) {
  // The pointer is moved away here, so the code below reaches the record through the view's data
  // instead of the parameter.
  IconOverlayElementView::Draw(std::move(record));
  if (ProbeIconOverlayElementData* stored = RecordOf(*this)) {
    if (auto bound = stored->m_Locale.lock(); bound && sceneObject()) {
      sceneObject()->name("");
      SceneObjectNamer(*bound);
    }
  }
  LoadIcon();
}

void ProbeIconOverlayElementView::OnAdminEditMode(bool adminEditMode) {
  IconOverlayElementView::OnAdminEditMode(adminEditMode);
  // Runs on entering and on leaving the mode. The record may store a new path and attach its
  // handlers again during this call.
  if (ProbeIconOverlayElementData* stored = RecordOf(*this)) stored->ResolveByGuid();
}

void ProbeIconOverlayElementView::Edit(bool editing) {
  IconOverlayElementView::Edit(editing);
  ProbeIconOverlayElementData* stored = RecordOf(*this);
  // An unbound icon has no fixed terminal to name, so it gets no label.
  if (!stored || !stored->locale()) return;
  if (!editing) {
    if (m_TerminalText) m_TerminalText->sceneObject()->SetActive(false);
    return;
  }
  if (!m_TerminalText) {
    engine::Text* made = engine::UIFactory::CreateText(transform(), kTerminalTextName, "");
    made->alignment = engine::TextAnchor::LowerCenter;
    // Keeps the label from catching pointer input meant for the icon being edited.
    made->raycastTarget = false;
    m_TerminalText = made;
  }
  m_TerminalText->sceneObject()->SetActive(true);
  if (auto* rect = m_TerminalText->rectTransform()) rect->anchoredPosition({0, 0});
  const auto bound = stored->m_Locale.lock();
  // Set on each start of editing, since the binding may have changed since the label was made. An
  // unresolved locale leaves the second line empty.
  m_TerminalText->text(std::string("Terminal\n") + (bound ? bound->name : std::string()));
}

OptionDataList ProbeIconOverlayElementView::EditorOptions() {
  OptionDataList list = IconOverlayElementView::EditorOptions();
  auto record = std::dynamic_pointer_cast<ProbeIconOverlayElementData>(data);
  if (!record) return list;
  // Static because the row callbacks run after this method has returned and still use it; for the
  // same reason the lambda needs no capture for it.
  static ShellAuthoringDialogs shell;
  // After the header, before "Rotate image".
  auto at =
      list.options.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(1, list.options.size()));
  std::weak_ptr<ProbeIconOverlayElementData> weak = record;
  for (const auto& row : ProbeIconOverlayAuthoring(record, shell).EditorOptions()) {
    const std::string text = row.text;
    auto option = std::make_shared<OptionData>(
        text, FontAwesomeSolidHelper::GetIcon(row.glyph), engine::Delegate<>([weak, text] {
          // The authoring object made for the loop is temporary, so a fresh one is built when the
          // row is chosen. The weak pointer lets an open menu outlive the record: choosing then
          // does nothing.
          if (auto icon = weak.lock()) ProbeIconOverlayAuthoring(icon, shell).Choose(text);
        }));
    // insert invalidates the old iterator, and stepping past the new row keeps the order: "Set
    // Tool" then "Set Terminal" end up in that sequence after the header.
    at = list.options.insert(at, std::move(option)) + 1;
  }
  return list;
}

void ProbeIconOverlayElementView::SceneObjectNamer(const Electrical::Locale& locale) {
  engine::SceneObject* object = sceneObject();
  if (!object) return;
  // A locale "L1" under "Breaker" on an object with an empty name gives "L1 " and then "Breaker L1
  // ", with the trailing blank kept. Callers clear the name first if they want no old text in it.
  std::string name = locale.name + " " + object->name();
  for (auto up = locale.parent.lock(); up; up = up->parent.lock())
    name = up->name + " " + name;
  object->name(name);
}

bool ProbeIconOverlayElementView::AttachedToTerminal(
    const std::vector<DiagramTerminal*>& terminals) const {
  ProbeIconOverlayElementData* stored = RecordOf(*this);
  DiagramTerminal* mine = stored ? stored->diagramTerminal() : nullptr;
  // The null test comes first so that an unbound icon cannot match a null entry in the list.
  return mine != nullptr && std::find(terminals.begin(), terminals.end(), mine) != terminals.end();
}

void ProbeIconOverlayElementView::LoadIcon() {
  auto* record = dynamic_cast<ProbeIconOverlayElementData*>(data.get());
  if (!record || !icon) return;
  icon->text(SpriteTag(PictureName(record->tool(), record->probe(), record->probeIcon())));
}

void ProbeIconOverlayElementView::ShowIcon(bool shown) {
  // Switches the glyph's object and not the view's own, so the view remains in place while the
  // icon is hidden.
  if (icon && icon->sceneObject()) icon->sceneObject()->SetActive(shown);
}

bool ProbeIconOverlayElementView::iconShown() const {
  return icon && icon->sceneObject() && icon->sceneObject()->activeSelf();
}

std::string ProbeIconOverlayElementView::PictureName(const std::string& tool, int32_t probe,
                                                     int32_t probeIcon) {
  // An explicit index overrides the tool: 2 gives "Multimeter" and 5 gives an empty name. With -1
  // the tool decides, so a multimeter's probe 1 gives "RedProbe", while the two testers ignore the
  // probe index.
  if (probeIcon >= 0)
    return static_cast<size_t>(probeIcon) < probeIconStrings.size()
               ? probeIconStrings[static_cast<size_t>(probeIcon)]
               : "";
  if (tool == "Multimeter" || tool == "Fluke87Multimeter" || tool == "multimeterFluke87" ||
      tool == "Fluke 87 Multimeter") {
    if (probe >= 0 && probe <= 2) return probeIconStrings[static_cast<size_t>(probe)];
    return "";
  }
  if (tool == "Receptacle Tester") return probeIconStrings[3];
  if (tool == "Voltage Tester") return probeIconStrings[4];
  return "";
}

std::string ProbeIconOverlayElementView::SpriteTag(const std::string& name) {
  return "<sprite=\"Probes\" name=\"" + name + "\">";
}

void ProbeIconOverlayElementView::RemapRefs(const engine::RefRemap& remap) {
  IconOverlayElementView::RemapRefs(remap);
  // A reference member added to this class needs its own line here, after the base class has
  // handled its own.
  remap(m_TerminalText);
}

}  // namespace Quorvanta::UI::ResourceUI
