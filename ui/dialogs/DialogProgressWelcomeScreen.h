#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/graphics/RawImage.h"
#include "ui/dialogs/DialogProgress.h"

namespace Quorvanta::UI {

// A progress dialog over an opaque background with a picture above its text. Complete
// fills and hides the bar, lets the scene show through (background 1 to 0.5 over 1 s) and
// then offers the single button "Start Simulation", which completes the authored UI's
// welcome screen and hides the dialog; the dialog waits for it.
class DialogProgressWelcomeScreen : public DialogProgress {
 public:
  using DialogProgress::Initialize;

  static constexpr const char* kImageTemplate = "Dialogs/DialogAlertImage";
  static constexpr const char* kStartText = "Start Simulation";
  static constexpr float kFadeSeconds = 1.0f;

  engine::Ref<engine::SceneObject> bodyImageContainer;
  engine::Ref<engine::RawImage> bodyImage;

  // As for any progress dialog, but the background always starts opaque.
  void Initialize(const std::string& body, const std::string& titleValue,
                  std::shared_ptr<ImageData> iconValue, bool isLinear = true,
                  bool startStationaryAtZero = true, float backgroundAlphaValue = 0.5f) override;
  // Null hides the picture.
  void SetBodyImage(engine::Texture2D* texture);
  void Complete() override;
  float aspectRatioAdjustment() const override { return 0.3f; }
  float iconWidth() const override { return 10.0f; }
  // 250 while the picture shows, else 0.
  float bodyImageHeight() const;

  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

 private:
  void OfferStart();
};

}  // namespace Quorvanta::UI
