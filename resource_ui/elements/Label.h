#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// The text of the authored UI: one string in one of four named styles. The views write
// `<link="id">` spans into it; while authoring, hovering a link marks it with a pencil
// and clicking it runs the action registered for its id. Outside edit mode links are
// plain text and the label reacts to nothing.
class Label : public engine::UIBehaviour,
              public engine::IPointerEnterHandler,
              public engine::IPointerExitHandler,
              public engine::IPointerClickHandler {
 public:
  Label() = default;
  // A copy listens to the edit mode on its own.
  Label(const Label& other)
      : engine::UIBehaviour(other),
        labelText(other.labelText),
        format(other.format),
        linkActions(other.linkActions) {}
  QV_CLONEABLE(Label)

  enum class Format : int32_t { normal = 0, heading1 = 1, heading2 = 2, heading3 = 3 };

  // A text longer than this (in bytes) is refused: laying it out costs a few hundred bytes
  // of memory per character.
  static constexpr size_t kMaxTextBytes = 64 * 1024;

  // "H1" to "H3" for the headings, "Normal" for normal and any other value.
  static std::string StyleName(Format format);
  // `<style="Name">`.
  static std::string GetFormatOpeningTag(Format format);

  engine::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }
  engine::Text* label() const { return label_.get(); }

  // Binds the text on this object, sets wrapping and overflow for the edit mode, stores
  // the text and format and renders.
  void Initialize(const std::string& text, Format format);
  // Renders `labelText` in `format`: any hover marker goes with the old text. A text over
  // kMaxTextBytes is not shown (the label stays empty), with a log line.
  void SetText();
  void SetText(const std::string& text);
  void SetFormat(Format value);
  // Sets the text colour to a theme colour by name.
  void SetColor(const std::string& styleColor);
  // Adds, or replaces, the action of a link id.
  void RegisterLinkAction(const std::string& linkID, engine::Delegate<> action);
  // The link under the event's screen point, or -1.
  int32_t GetLinkIndex(const engine::PointerEventData& eventData) const;
  int32_t GetLinkIndex(const engine::Vector2& screenPoint) const;
  engine::TextLinkInfo GetLinkInfo(int32_t index) const;
  float minWidth() const;
  float minHeight() const;
  // The hover marker in the theme's current "Grey".
  static std::string highlightText();
  // Takes every hover marker out of the shown text.
  void RemoveHighlight();

  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  std::string labelText;
  Format format = Format::normal;
  std::map<std::string, engine::Delegate<>> linkActions;
  bool pointerOver = false;
  int32_t lastLinkIndex = -1;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;

 private:
  // Runs once a frame from a pointer entry until the pointer leaves.
  engine::Routine HighlightLink(engine::Vector2 position);
  // Marks the link under the point; false once the pointer has left.
  bool HoverCheck(const engine::Vector2& position);
  void ApplyEditMode(bool on);
  void ListenToEditMode();

  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::Ref<engine::Text> label_;
  engine::Delegate<bool> editModeListener_;
};

}  // namespace Quorvanta::UI::ResourceUI
