/*
 * Shows one texture in a dialog and sizes the dialog to it. Initialize builds the body from a
 * template and hands the texture to the image part; the layout input passes then read the texture
 * back from that part and turn it into a preferred size, and the layout set passes stretch the
 * body over its parents. If the template or its image part is missing, bodyImage stays null and
 * the dialog measures as the maximum size.
 */
#include "ui/dialogs/DialogImage.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/shell/RectTransformExtension.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogImage) {
  engine::RegisterClass<DialogImage>("Quorvanta.UI.DialogImage", kSystemModule, registry)
      .Base<MaterialDialog>();
}

namespace {
engine::RectTransform* RectOf(const engine::SceneObject* object) {
  return object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
}
}  // namespace

void DialogImage::RemapRefs(const engine::RefRemap& remap) {
  MaterialDialog::RemapRefs(remap);
  remap(bodyImageContainer);
  remap(bodyImage);
}

// Can be called again: the body is made only while bodyImageContainer is null, so a later call
// keeps the body and just swaps its texture.
void DialogImage::Initialize(engine::Texture* texture) {
  MaterialDialog::Initialize(0.5f);
  SetTitle("");
  SetIcon();
  SetButtons();
  if (!bodyImageContainer) {
    bodyImageContainer = DialogTemplates::Make(bodyTemplatePath, contentParent());
    if (bodyImageContainer) {
      const engine::Transform* found = bodyImageContainer->transform()->Find(imageRoute);
      bodyImage = found ? found->sceneObject()->GetComponent<engine::RawImage>() : nullptr;
    }
  }
  if (bodyImage) {
    bodyImage->texture(texture);
    bodyImage->sceneObject()->SetActive(true);
  }
  SetDirty();
}

// Example: a 1000 x 1000 texture with maxima 420 x 345 has 400 x 300 to fill. The width step gives
// 400 x 400, the height step 300 x 300, and the result with margins is 320 x 345.
engine::Vector2 DialogImage::FittedSize(engine::Vector2 textureSize, float maxWidthValue,
                                        float maxHeightValue) {
  float width = textureSize.x;
  float height = textureSize.y;
  const float widest = maxWidthValue - 20.0f;
  const float highest = maxHeightValue - 45.0f;
  if (width > widest) {
    // The height must be scaled before width is overwritten, or the ratio would be 1.
    height = height * widest / width;
    width = widest;
  }
  // This step can only shrink the width, so the width limit met above still holds.
  if (height > highest) {
    width = width * highest / height;
    height = highest;
  }
  return {width + 20.0f, height + 45.0f};
}

void DialogImage::MeasureImage() {
  const engine::Texture* texture = bodyImage ? bodyImage->texture() : nullptr;
  if (texture == nullptr) {
    preferredWidth(maxWidth());
    preferredHeight(maxHeight());
    return;
  }
  const engine::Vector2 size = FittedSize(
      engine::Vector2(static_cast<float>(texture->width()), static_cast<float>(texture->height())),
      maxWidth(), maxHeight());
  preferredWidth(size.x);
  preferredHeight(size.y);
}

void DialogImage::CalculateLayoutInputHorizontal() {
  MeasureImage();
}
void DialogImage::CalculateLayoutInputVertical() {
  MeasureImage();
}

void DialogImage::SetLayoutHorizontal() {
  MaterialDialog::SetLayoutHorizontal();
  RectTransformExtension::FillParent(RectOf(bodyImageContainer.get()));
  if (bodyImage) RectTransformExtension::FillParent(RectOf(bodyImage->sceneObject()));
}

void DialogImage::SetLayoutVertical() {
  MaterialDialog::SetLayoutVertical();
  RectTransformExtension::FillParent(contentRect());
}

}  // namespace Quorvanta::UI
