/*
 * Shows one string as rich text inside a named style tag and lets authors hover and click the
 * links in it. Initialize binds the text component; until then the setters and queries find label_
 * empty and touch nothing on screen. SetText rebuilds the shown text from labelText and format, so
 * the pencil markers, which are written only into the shown text, disappear with a new render. In
 * edit mode a pointer entry starts a per-frame routine that adds and removes markers through
 * HoverCheck, and a click looks up the link's id in linkActions.
 */
#include "resource_ui/elements/Label.h"

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/text/Text.h"
#include "platform/AdminController.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(Label) {
  engine::RegisterClass<Label>("Quorvanta.UI.ResourceUI.Label", kSystemModule, registry);
}

namespace {
// The pencil of the solid icon font.
constexpr const char* kPencil = "\xEF\x8C\x83";
}  // namespace

std::string Label::StyleName(Format value) {
  switch (value) {
    case Format::heading1:
      return "H1";
    case Format::heading2:
      return "H2";
    case Format::heading3:
      return "H3";
    // LabelElementData casts a stored number to Format without a range check, so a value such as 7
    // ends up here.
    default:
      return "Normal";
  }
}

std::string Label::GetFormatOpeningTag(Format value) {
  return "<style=\"" + StyleName(value) + "\">";
}

void Label::Awake() {
  UIBehaviour::Awake();
  ListenToEditMode();
}

void Label::ListenToEditMode() {
  // Awake and Initialize both call this, in either order; a filled delegate shows that the
  // subscription exists, so the label is not added twice.
  if (!editModeListener_.empty()) return;
  // Bound to this label: the subscription ends when it is destroyed.
  editModeListener_ = engine::Delegate<bool>(this, [this](bool on) {
    // The mode can change before Initialize has bound the text. Nothing is lost then, because
    // Initialize reads the current mode itself.
    if (label_) ApplyEditMode(on);
  });
  AdminController::Instance()->onAdminEditMode.AddListener(editModeListener_);
}

void Label::ApplyEditMode(bool on) {
  // In edit mode the text stays on one line and is cut at the edge; otherwise it wraps and may run
  // past its box. The caller must have checked label_.
  label_->enableWordWrapping = !on;
  label_->overflowMode =
      on ? engine::TextOverflowMode::Truncate : engine::TextOverflowMode::Overflow;
}

void Label::Initialize(const std::string& text, Format value) {
  ListenToEditMode();
  label_ = GetComponent<engine::Text>();
  if (label_) ApplyEditMode(AdminEditMode());
  auto* group = GetComponent<engine::CanvasGroup>();
  // An existing group is reused, so a second Initialize does not add another one.
  canvasGroup_ = group ? group : sceneObject()->AddComponent<engine::CanvasGroup>();
  labelText = text;
  format = value;
  SetText();
}

void Label::SetText() {
  if (!label_) return;
  // The limit counts the bytes of labelText without the style tags: 65536 bytes are still shown,
  // 65537 are not. labelText itself keeps the long text.
  if (labelText.size() > kMaxTextBytes) {
    engine::Log::Warning("Label \"" + sceneObject()->name() + "\": a text of " +
                         std::to_string(labelText.size()) + " bytes is over the limit of " +
                         std::to_string(kMaxTextBytes) + "; it is not shown");
    label_->text("");
    return;
  }
  // The text goes in unescaped, which is what lets the link spans inside it work as markup.
  label_->text(GetFormatOpeningTag(format) + labelText + "</style>");
}

void Label::SetText(const std::string& text) {
  labelText = text;
  SetText();
}

void Label::SetFormat(Format value) {
  format = value;
  SetText();
}

void Label::SetColor(const std::string& styleColor) {
  if (label_) label_->color(StyleManager::GetColor(styleColor));
}

void Label::RegisterLinkAction(const std::string& linkID, engine::Delegate<> action) {
  linkActions[linkID] = std::move(action);
}

int32_t Label::GetLinkIndex(const engine::Vector2& screenPoint) const {
  return label_ ? label_->GetLinkIndex(screenPoint, nullptr) : -1;
}

int32_t Label::GetLinkIndex(const engine::PointerEventData& eventData) const {
  return GetLinkIndex(eventData.position);
}

engine::TextLinkInfo Label::GetLinkInfo(int32_t index) const {
  if (!label_) return {};
  const auto& links = label_->textInfo().linkInfo;
  // The negative test comes before the cast, because -1 from GetLinkIndex would turn into a huge
  // unsigned number.
  if (index < 0 || static_cast<size_t>(index) >= links.size()) return {};
  return links[static_cast<size_t>(index)];
}

float Label::minWidth() const {
  return label_ ? label_->preferredWidth() : 0.0f;
}

float Label::minHeight() const {
  return label_ ? label_->preferredHeight() : 0.0f;
}

std::string Label::highlightText() {
  // RemoveHighlight searches for exactly this string, so a marker must be both inserted and
  // removed through this method.
  return "<color=" + StyleColor("Grey").GetColorHex() + "> " + kPencil + "</color>";
}

void Label::RemoveHighlight() {
  if (!label_) return;
  const std::string marker = highlightText();
  const std::string& shown = label_->text();
  // HoverCheck calls this every frame while the pointer is off the links, so the text is assigned
  // only when there is a marker to remove.
  if (shown.find(marker) != std::string::npos)
    label_->text(engine::Strings::ReplaceAll(shown, marker, ""));
}

void Label::OnPointerEnter(engine::PointerEventData& eventData) {
  if (AdminEditMode()) StartRoutine(HighlightLink(eventData.position));
}

void Label::OnPointerExit(engine::PointerEventData&) {
  // Only lowers the flag: the running routine sees it at its next check, ends and clears the
  // markers itself.
  pointerOver = false;
}

void Label::OnPointerClick(engine::PointerEventData& eventData) {
  if (!AdminEditMode()) return;
  const int32_t index = GetLinkIndex(eventData);
  if (index < 0) return;
  const auto found = linkActions.find(GetLinkInfo(index).linkId);
  if (found != linkActions.end()) found->second();
}

bool Label::HoverCheck(const engine::Vector2& position) {
  const int32_t index = GetLinkIndex(position);
  // Comparing with the last index adds one marker per visit; without it a pointer resting on a
  // link would add another pencil every frame.
  if (index >= 0 && index != lastLinkIndex && label_) {
    const engine::TextLinkInfo link = GetLinkInfo(index);
    std::string shown = label_->text();
    // Searching for an empty string succeeds at position 0, which would put the marker at the
    // start of the label, so empty link texts are left out.
    const size_t at = link.linkText.empty() ? std::string::npos : shown.find(link.linkText);
    // The marker goes after the first occurrence of the link's text; an earlier marker stays.
    if (at != std::string::npos) {
      // For a link text of 4 bytes found at 20, the marker goes in at 24.
      shown.insert(at + link.linkText.size(), highlightText());
      label_->text(shown);
    }
  } else if (index == -1) {
    RemoveHighlight();
  }
  lastLinkIndex = index;
  return pointerOver;
}

// The position is taken by value because the routine outlives the pointer event that started it.
engine::Routine Label::HighlightLink(engine::Vector2 position) {
  pointerOver = true;
  while (HoverCheck(position)) {
    co_await engine::Wait::NextFrame();
    const engine::Vector3 pointer = engine::Input::mousePosition();
    position = engine::Vector2(pointer.x, pointer.y);
  }
  // The last check may still have marked a link in the frame in which the pointer left.
  RemoveHighlight();
}

void Label::RemapRefs(const engine::RefRemap& remap) {
  UIBehaviour::RemapRefs(remap);
  remap(canvasGroup_);
  remap(label_);
}

}  // namespace Quorvanta::UI::ResourceUI
