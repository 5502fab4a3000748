/*
 * Draws the text, icon and sprite overlays and supplies the entries of their edit menus. Each Draw
 * hands the record to the base class first, then makes its content object only while the matching
 * Ref is empty, so a redraw reuses what is there. Text and icon are turned by the overlay's
 * rotation, the sprite by a rotation of its own; either way a quarter turn is read from the shown
 * content, advanced by NextQuarterTurn and stored. Menu actions and the picture download hold Refs
 * to the view, because they can run after it is gone.
 */
#include "resource_ui/elements/image/OverlayKindViews.h"

#include <cmath>
#include <set>
#include <string>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/assets/AssetBridge.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/image/OverlayElementData.h"
#include "resource_ui/elements/image/TextOverlayElementData.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(OverlayKindViews) {
  engine::RegisterClass<TextOverlayElementView>("Quorvanta.UI.ResourceUI.TextOverlayElementView",
                                                kSystemModule, registry);
  engine::RegisterClass<IconOverlayElementView>("Quorvanta.UI.ResourceUI.IconOverlayElementView",
                                                kSystemModule, registry);
  engine::RegisterClass<SpriteOverlayElementView>(
      "Quorvanta.UI.ResourceUI.SpriteOverlayElementView", kSystemModule, registry);
}

namespace {
using engine::Vector2;

// Makes the rect follow its parent's size: anchors in the parent's corners and no margin on any
// side. The offsets come last so that they are zero against the final anchors and pivot. A null
// rect is ignored.
void Stretch(engine::RectTransform* rect) {
  if (rect == nullptr) return;
  rect->anchorMin(Vector2(0.0f, 0.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 0.5f));
  rect->offsetMin(Vector2(0.0f, 0.0f));
  rect->offsetMax(Vector2(0.0f, 0.0f));
}

// Sets the angle outright instead of adding to it, so a repeated call with the same degrees
// changes nothing. A null part is ignored, which lets callers run before their content exists.
void Rotate(engine::Component* part, float degrees) {
  if (part != nullptr) part->transform()->localEulerAngles(engine::Vector3(0.0f, 0.0f, degrees));
}

// The content's rotation about z in [0, 360).
float CurrentTurn(const engine::Component* part) {
  // fmod keeps the sign of its first argument: -90 stays -90 here and becomes 270 on the next
  // line, while 450 becomes 90.
  float z = std::fmod(part->transform()->localEulerAngles().z, 360.0f);
  if (z < 0.0f) z += 360.0f;
  // Angles read back from a rotation are not exact quarter turns.
  return std::round(z * 1000.0f) / 1000.0f;
}

// Makes an empty, centred text that fills the parent, its font size left to auto sizing between
// `least` and `most`. The caller fills in the content and the angle.
engine::Text* MakeText(engine::Transform* parent, const char* name, float least, float most) {
  engine::Text* text = engine::UIFactory::CreateText(parent, name, "");
  text->transform()->localScale(engine::Vector3::one);
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->enableAutoSizing = true;
  text->fontSizeMin = least;
  text->fontSizeMax = most;
  text->raycastTarget = true;
  Stretch(text->rectTransform());
  return text;
}

std::shared_ptr<OptionData> Entry(const std::string& text, std::shared_ptr<ImageData> icon,
                                  engine::Delegate<> action) {
  return std::make_shared<OptionData>(text, std::move(icon), std::move(action));
}

// The edit handle's menu offers each kind's own entries among the common ones.
template <class V>
void KindOptions(std::set<std::string> texts) {
  // The kind's whole menu is built on each call and only entries whose text is in `texts` are
  // passed on, so its header and "Delete" are not added again. The match is by exact text: an
  // entry renamed in EditorOptions must be renamed in the sets below too, or it drops out. The
  // cast relies on views being looked up by typeid(V).
  UIViewEditOptions::RegisterKindOptions(typeid(V), [texts](UIView& view, OptionDataList& list) {
    for (const auto& option : static_cast<V&>(view).EditorOptions().options) {
      if (texts.count(option->text) != 0) list.options.push_back(option);
    }
  });
}

// Initialising this constant does the registration, so it happens during static initialisation and
// nothing has to call it.
const bool kindOptionsRegistered = [] {
  KindOptions<TextOverlayElementView>({"Rotate label", "Set color"});
  KindOptions<IconOverlayElementView>({"Rotate image"});
  KindOptions<SpriteOverlayElementView>({"Set image URL", "Rotate image"});
  return true;
}();
}  // namespace

// From 270 up the result is 0; other angles keep their offset, so 45 gives 135. The comparison
// needs the rounding in CurrentTurn: a 269.9999 read back arrives as 270 and gives 0, where
// unrounded it would give 359.9999.
float NextQuarterTurn(float degrees) {
  return degrees < 270.0f ? degrees + 90.0f : 0.0f;
}

// ---- text

void TextOverlayElementView::Draw(std::shared_ptr<UIData> record) {
  // The record is moved into the base call, so the code below reads `data` and not the parameter.
  OverlayElementView::Draw(std::move(record));
  // Older records kept their text in "content": it moves into the label once.
  if (data) {
    // Deleting the entry matters as much as copying it: left in place, it would overwrite a later
    // edited label on the next Draw. An entry without a value gives an empty label and is deleted
    // as well.
    if (auto content = data->GetPropertyData<StringPropertyData>(kLegacyContent)) {
      data->label(content->data.value_or(std::string()));
      data->DeletePropertyData(kLegacyContent);
    }
  }
  SetLabel();
}

void TextOverlayElementView::SetLabel() {
  OverlayElementView::SetLabel();
  // The text is made here and not in Draw, so SetLabel also works when it is called before Draw
  // has finished. Later calls only replace the string.
  if (!text) {
    engine::Text* made = MakeText(transform(), kTextRoute, kMinFontSize, kMaxFontSize);
    Rotate(made, overlayRotation());
    // Assigned before SetColor, which does nothing while `text` is empty.
    text = made;
    if (OverlayElementData* record = overlayData()) SetColor(record->color());
  }
  if (data) text->text(data->label());
}

void TextOverlayElementView::SetColor(const engine::Color& color) {
  if (text) text->color(color);
}

void TextOverlayElementView::RotateText() {
  if (!text) return;
  // Storing the rotation re-places the overlay but does not turn the text, as this kind has no
  // SetOverlayPosition of its own; the next line does that.
  overlayRotation(NextQuarterTurn(CurrentTurn(text.get())));
  Rotate(text.get(), overlayRotation());
}

// Built from scratch instead of extending the base menu, which leaves out the base's "Duplicate".
OptionDataList TextOverlayElementView::EditorOptions() {
  OptionDataList list;
  engine::Ref<TextOverlayElementView> self(this);
  list.options.push_back(UIViewEditOptions::EditorDropdownHeaderOptionData(*this));
  list.options.push_back(UIViewEditOptions::EditLabelEditorOptionData(*this));
  list.options.push_back(
      Entry("Rotate label", FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::UNDO), [self] {
        if (self) self->RotateText();
      }));
  list.options.push_back(SetColorEditorOptionData());
  list.options.push_back(UIViewEditOptions::DeleteEditorOptionData(*this));
  return list;
}

std::shared_ptr<OptionData> TextOverlayElementView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  engine::Ref<UIView> into(parent);
  engine::Ref<engine::Transform> where(contentParent);
  // The record is created inside the action, so each pick adds a new one and an option that is
  // never picked creates none.
  return std::make_shared<OptionData>("Text Overlay Element", nullptr, [into, where] {
    if (into)
      ResourceElementBaseExtensions::AddAsChildElement(
          into.get(), std::make_shared<TextOverlayElementData>(), where.get());
  });
}

// A Ref field added to this class needs its own line here to take part in the remapping.
void TextOverlayElementView::RemapRefs(const engine::RefRemap& remap) {
  OverlayElementView::RemapRefs(remap);
  remap(text);
}

// ---- icon

IconOverlayElementView::IconOverlayElementView(const IconOverlayElementView& other)
    : OverlayElementView(other), icon(other.icon) {}

void IconOverlayElementView::Draw(std::shared_ptr<UIData> record) {
  OverlayElementView::Draw(std::move(record));
  // The glyph starts empty and this Draw does not call LoadIcon; filling it is left to the derived
  // kinds. The angle is set on each Draw, so a redraw picks up a rotation changed in the record.
  if (!icon) icon = MakeText(transform(), kIconRoute, kMinFontSize, kMaxFontSize);
  Rotate(icon.get(), overlayRotation());
}

// Placement can come before Draw has made the icon; Rotate then ignores the null.
void IconOverlayElementView::SetOverlayPosition() {
  OverlayElementView::SetOverlayPosition();
  Rotate(icon.get(), overlayRotation());
}

void IconOverlayElementView::RotateImage() {
  if (!icon) return;
  // Storing is enough here: the setter re-places the overlay, and the SetOverlayPosition override
  // turns the icon. An icon shown at 90 is stored and shown at 180.
  overlayRotation(NextQuarterTurn(CurrentTurn(icon.get())));
}

OptionDataList IconOverlayElementView::EditorOptions() {
  OptionDataList list = OverlayElementView::EditorOptions();
  engine::Ref<IconOverlayElementView> self(this);
  // Position 1 is right behind the header that opens the base menu. An empty list takes the entry
  // at 0, since inserting past the end is undefined.
  const size_t at = list.options.empty() ? 0 : 1;
  list.options.insert(
      list.options.begin() + static_cast<std::ptrdiff_t>(at),
      Entry("Rotate image", FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::UNDO), [self] {
        if (self) self->RotateImage();
      }));
  return list;
}

void IconOverlayElementView::RemapRefs(const engine::RefRemap& remap) {
  OverlayElementView::RemapRefs(remap);
  remap(icon);
}

// ---- sprite

void SpriteOverlayElementView::Draw(std::shared_ptr<UIData> record) {
  OverlayElementView::Draw(std::move(record));
  if (!image) {
    engine::RawImage* made = engine::UIFactory::CreateRawImage(transform(), kImageRoute);
    made->transform()->localScale(engine::Vector3::one);
    Stretch(made->rectTransform());
    made->raycastTarget = true;
    image = made;
  }
  // Runs on each Draw, so a redraw fetches the picture again.
  LoadImage();
  // Below the other overlays of its layer.
  transform()->SetAsFirstSibling();
  // Read from the sprite's own "rotation" entry and not from the overlay's rotation. A record of
  // another type leaves the picture unturned.
  auto* sprite = dynamic_cast<SpriteOverlayElementData*>(data.get());
  Rotate(image.get(), sprite ? sprite->rotation() : 0.0f);
  // Taken from the object when present, so redraws do not pile up components. Ignoring layout
  // keeps a layout group on the parent from moving the overlay off its squares.
  engine::LayoutElement* layout = GetComponent<engine::LayoutElement>();
  if (layout == nullptr) layout = sceneObject()->AddComponent<engine::LayoutElement>();
  layout->ignoreLayout(true);
}

void SpriteOverlayElementView::LoadImage() {
  auto* record = dynamic_cast<SpriteOverlayElementData*>(data.get());
  const std::string address = record ? record->url() : std::string();
  // Set before the request, because the answer is compared with it, and before the empty check, so
  // that clearing the address also discards a picture still on its way. If the address goes from A
  // to B, the late answer for A finds B here and is dropped.
  loadingAddress_ = address;
  if (image) image->texture(nullptr);
  if (address.empty()) return;
  engine::Ref<SpriteOverlayElementView> self(this);
  WebPlatform::AssetBridge::GetTexture2D(
      address, engine::Delegate<engine::Texture2D*>([self, address](engine::Texture2D* texture) {
        // Dropped once the view is gone or its address changed.
        if (!self || self->loadingAddress_ != address || !self->image) return;
        if (texture != nullptr) {
          self->image->texture(texture);
        } else {
          engine::Log::Warning("UI image at \"" + address + "\" is not shown: it does not decode");
        }
      }),
      WebPlatform::ProgressCallback(), WebPlatform::ErrorCallback([address](std::string error) {
        // An empty error text is passed over without a warning.
        if (!error.empty())
          engine::Log::Warning("UI image at \"" + address + "\" is not shown: " + error);
      }),
      false);
}

void SpriteOverlayElementView::RotateImage() {
  auto* record = dynamic_cast<SpriteOverlayElementData*>(data.get());
  if (!image || record == nullptr) return;
  // The record's setter only stores the value, so the picture is turned separately on the next
  // line.
  record->rotation(NextQuarterTurn(CurrentTurn(image.get())));
  Rotate(image.get(), record->rotation());
}

void SpriteOverlayElementView::ShowImageURLPrompt() {
  auto* record = dynamic_cast<SpriteOverlayElementData*>(data.get());
  if (record == nullptr) return;
  engine::Ref<SpriteOverlayElementView> self(this);
  // Serves both the confirm and the remove button; removing stores an empty address, which
  // LoadImage shows as no picture. The record is looked up again when the answer comes, since the
  // view may be gone or hold another record by then.
  const auto set = [self](const std::string& text) {
    if (!self) return;
    if (auto* held = dynamic_cast<SpriteOverlayElementData*>(self->data.get())) held->url(text);
  };
  DialogManager::ShowPrompt("URL",
                            engine::Delegate<std::string>([set](std::string text) { set(text); }),
                            record->url(), "Set Image URL", "Set Image URL",
                            FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::IMAGE),
                            engine::Delegate<>([set] { set(""); }), "Remove Image URL");
}

OptionDataList SpriteOverlayElementView::EditorOptions() {
  OptionDataList list;
  engine::Ref<SpriteOverlayElementView> self(this);
  list.options.push_back(UIViewEditOptions::EditorDropdownHeaderOptionData(*this));
  list.options.push_back(Entry(
      "Set image URL", FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::IMAGE), [self] {
        if (self) self->ShowImageURLPrompt();
      }));
  list.options.push_back(
      Entry("Rotate image", FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::UNDO), [self] {
        if (self) self->RotateImage();
      }));
  list.options.push_back(UIViewEditOptions::DeleteEditorOptionData(*this));
  return list;
}

void SpriteOverlayElementView::RemapRefs(const engine::RefRemap& remap) {
  OverlayElementView::RemapRefs(remap);
  remap(image);
}

}  // namespace Quorvanta::UI::ResourceUI
