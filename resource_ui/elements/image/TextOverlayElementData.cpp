/*
 * Registers the overlay record kinds by name and draws the text and sprite ones through their
 * views. The sprite record keeps its address and angle as named property entries, with a fallback
 * when one is missing. Setting the address also reloads a drawn picture, while setting the angle
 * only stores it and leaves the turning to the view.
 */
#include "resource_ui/elements/image/TextOverlayElementData.h"

#include "engine/core/SceneObject.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/image/ImageTemplates.h"
#include "resource_ui/elements/image/OverlayDrawing.h"
#include "resource_ui/elements/image/OverlayKindViews.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<TextOverlayElementData>("TextOverlayElementData");
  UIDataFormat::RegisterRecordKind<IconOverlayElementData>("IconOverlayElementData");
  UIDataFormat::RegisterRecordKind<SpriteOverlayElementData>("SpriteOverlayElementData");
  return true;
}();

// Instantiates the overlay template under the record's content parent and binds a new
// view of kind V; nothing when the record is drawn already.
template <class V>
void DrawOverlay(UIData& record) {
  if (!record.isDrawn()) DrawOverlayView<V>(record, record.contentParent.get());
}
}  // namespace

void TextOverlayElementData::Draw() {
  DrawOverlay<TextOverlayElementView>(*this);
}

std::string SpriteOverlayElementData::url() const {
  auto entry = GetPropertyData<StringPropertyData>(kUrl);
  // An entry can be present without a value; both cases read as empty.
  return entry && entry->data ? *entry->data : std::string();
}

void SpriteOverlayElementData::url(const std::string& value) {
  SetPropertyData(std::make_shared<StringPropertyData>(kUrl, value));
  // Comes after the storing, because LoadImage reads the address back from the record. The cast
  // gives null while the record has no sprite view, and then the address is only stored.
  if (auto* view = dynamic_cast<SpriteOverlayElementView*>(resourceElement.get()))
    view->LoadImage();
}

float SpriteOverlayElementData::rotation() const {
  auto entry = GetPropertyData<FloatPropertyData>(kRotation);
  return entry ? entry->data : 0.0f;
}

void SpriteOverlayElementData::rotation(float value) {
  SetPropertyData(std::make_shared<FloatPropertyData>(kRotation, value));
}

void SpriteOverlayElementData::Draw() {
  DrawOverlay<SpriteOverlayElementView>(*this);
}

}  // namespace Quorvanta::UI::ResourceUI
