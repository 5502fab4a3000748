/*
 * Builds the object trees for image elements and overlays in code and hands out copies by path.
 * Instantiate registers both templates before loading, so callers need no set-up step. The
 * builders name most nodes with the route constants of the views, which look their parts up by
 * those same routes when drawn.
 */
#include "resource_ui/elements/image/ImageTemplates.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/elements/WindowElementTemplates.h"
#include "resource_ui/elements/image/ImageElementView.h"
#include "resource_ui/elements/image/LinearProgressIndicator.h"
#include "resource_ui/elements/image/OverlayElementView.h"
#include "ui/controls/MaterialDropdown.h"

namespace Quorvanta::UI::ResourceUI::ImageTemplates {

namespace {
using engine::RectTransform;
using engine::Vector2;

// Sets the anchors before the size because the size is relative to the anchor span. Equal anchors
// make it an absolute size; anchors spread across the width make x an addition to that width.
// Returns null for a node without a RectTransform.
RectTransform* Place(engine::Transform* node, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
  auto* rect = dynamic_cast<RectTransform*>(node);
  if (rect == nullptr) return nullptr;
  rect->anchorMin(anchorMin);
  rect->anchorMax(anchorMax);
  rect->sizeDelta(size);
  rect->anchoredPosition(Vector2(0.0f, 0.0f));
  return rect;
}

// The frame with the picture in its content; the expand button in the picture's top
// right corner, the progress bar along its bottom and the layer list in its top left.
void BuildImageElement(engine::SceneObject& root) {
  using namespace engine::UIFactory;
  // The frame has to come first, since the picture is placed in the content node looked up on the
  // next line.
  WindowElementTemplates::BuildFrame(root);
  engine::Transform* content = root.transform()->Find("WindowElement/Content");
  // This name must match the last step of ImageElementView::kImageRoute, or the view finds neither
  // the picture nor the parts below it.
  engine::RawImage* image = CreateRawImage(content, "Image");
  engine::Transform* picture = image->transform();
  engine::Button* expand = CreateButton(picture, ImageElementView::kExpandRoute, "");
  Place(expand->transform(), Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(24.0f, 24.0f));
  engine::SceneObject* progress = CreateUIObject(ImageElementView::kProgressRoute, picture);
  // The anchors span the bottom edge, so a size of 0 by 4 means the full width of the picture and
  // a height of 4.
  Place(progress->transform(), Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(0.0f, 4.0f));
  engine::Image* fill = CreateImage(progress->transform(), LinearProgressIndicator::kFillRoute);
  auto* bar = progress->AddComponent<LinearProgressIndicator>();
  bar->fill = fill->rectTransform();
  engine::Button* layers = CreateButton(picture, ImageElementView::kLayerVisibilityRoute, "");
  Place(layers->transform(), Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), Vector2(24.0f, 24.0f));
  // The dropdown sits on the button's own object, which lets ImageElementView::Draw fetch the
  // Button from it and attach the click that fills the list.
  auto* dropdown = layers->sceneObject()->AddComponent<MaterialDropdown>();
  dropdown->m_BaseTransform = layers->rectTransform();
  dropdown->m_BaseSelectable = layers;
}

// An overlay: a selectable highlight over its squares and the resize handle "Scale" in
// its top right corner.
void BuildOverlayElement(engine::SceneObject& root) {
  using namespace engine::UIFactory;
  engine::Image* highlight = root.AddComponent<engine::Image>();
  auto* selectable = root.AddComponent<engine::Selectable>();
  // The selectable tints the overlay's own image, while the handle gets a separate selectable and
  // so shows its state independently.
  selectable->targetGraphic(highlight);
  engine::Image* handle = CreateImage(root.transform(), OverlayElementView::kScaleRoute);
  Place(handle->transform(), Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(10.0f, 10.0f));
  auto* scaling = handle->sceneObject()->AddComponent<engine::Selectable>();
  scaling->targetGraphic(handle);
}

// The check by path makes repeated calls harmless, which matters because each Instantiate goes
// through here.
void Register(const char* path, void (*build)(engine::SceneObject&)) {
  if (!engine::Resources::HasTemplate(path)) engine::RegisterUITemplate(path, build);
}
}  // namespace

void Register() {
  Register(ImageElementView::kTemplate, &BuildImageElement);
  Register(OverlayElementView::kTemplate, &BuildOverlayElement);
}

engine::SceneObject* Instantiate(const char* path, engine::Transform* parent) {
  Register();
  return engine::Instantiate(engine::Resources::LoadTemplate(path), parent);
}

}  // namespace Quorvanta::UI::ResourceUI::ImageTemplates
