#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/ui/graphics/RawImage.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::UI {

// A dialog that shows a texture fitted into the dialog area, without title, icon or
// buttons.
class DialogImage : public MaterialDialog {
 public:
  QV_CLONEABLE(DialogImage)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* bodyTemplatePath = "Dialogs/DialogAlertImage";
  static constexpr const char* imageRoute = "Image";

  engine::Ref<engine::SceneObject> bodyImageContainer;
  engine::Ref<engine::RawImage> bodyImage;

  using MaterialDialog::Initialize;
  virtual void Initialize(engine::Texture* texture);

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

  // The dialog's preferred size for a texture of `textureSize` within the maximum size:
  // scaled down to fit the width less 20, then the height less 45, and those margins
  // added back.
  static engine::Vector2 FittedSize(engine::Vector2 textureSize, float maxWidthValue,
                                    float maxHeightValue);

 protected:
  // Sets the preferred size from the texture (the maximum size without one).
  virtual void MeasureImage();
};

}  // namespace Quorvanta::UI
