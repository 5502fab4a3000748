#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::UI {

// The modal dialog shown while a scenario loads: a scenario line, a level-mode line, a
// description, a picture, a progress bar with a caption, and a start button that training
// launches show once loading ends. The title the dialog shows is made of the scenario
// and level-mode lines (the terminal presenter prints it); caption and progress are read
// through caption() and progress().
class DialogLoading : public MaterialDialog {
 public:
  using MaterialDialog::Initialize;

  static constexpr const char* kTemplate = "Dialogs/DialogLoading";
  static constexpr const char* kVRParent = "VRLoadingAreaDialogParent";
  static constexpr const char* kLogoResource = "logo_quorvanta";
  static constexpr const char* kDefaultScenario = "Loading Simulation";
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kDotCycleSeconds = 0.6f;

  // A new loading dialog from the template, under the VR loading area's parent object in
  // VR, else under the dialog manager; initialised with the two lines and shown modally.
  // Null when the template cannot be made.
  static DialogLoading* ShowLoading(const std::string& scenario, const std::string& levelMode);
  // The dialog ShowLoading made last, while it lives.
  static DialogLoading* current();
  // Registers the loading dialog template unless one is registered.
  static void RegisterDefaultTemplate();

  // Binds the parts and sets both lines; the dialog stays hidden.
  void Initialize(const std::string& scenario, const std::string& levelMode);

  // An empty text leaves the line as it is.
  void SetScenario(const std::string& text);
  void SetLevelMode(const std::string& text);
  void SetDescription(const std::string& text);
  // The caption, followed by ".", ".." or "..." as 0.15, 0.3 and 0.45 s of each 0.6 s
  // pass.
  void SetLoadingText(const std::string& text);
  // The bar's fill, clamped to 0..1.
  void SetProgress(float value);
  // Shows the texture, fading in over 0.5 s with its aspect ratio; null shows the logo,
  // fully opaque.
  void SetBodyImage(engine::Texture2D* texture);
  // Fills the bar in the theme colour "Highlight 2" and shows the start button.
  void ShowStartSim();
  // The start button: hides the dialog.
  void StartSimButtonClicked();
  // In VR the first guide card is activated first; then the dialog fades out and stops
  // blocking input.
  void Hide() override;

  const std::string& scenarioText() const { return scenario_; }
  const std::string& levelModeText() const { return levelMode_; }
  const std::string& descriptionText() const { return description_; }
  const std::string& loadingText() const { return loadingText_; }
  // The caption as shown now, dots included.
  std::string caption() const;
  float progress() const { return progress_; }
  engine::Texture2D* bodyImage() const { return bodyImage_.get(); }
  bool showingLogo() const { return showingLogo_; }
  // 0..1 while the picture fades in.
  float bodyImageAlpha() const;
  // Width over height of the picture shown (1 for the logo).
  float bodyImageAspect() const { return bodyImageAspect_; }
  const std::string& progressBarColor() const { return progressBarColor_; }
  bool startSimShown() const { return startSimShown_; }
  bool blocksInput() const { return blocksInput_; }

 private:
  void UpdateTitle();

  std::string scenario_ = kDefaultScenario;
  std::string levelMode_;
  std::string description_;
  std::string loadingText_;
  float loadingTextSince_ = 0.0f;
  float progress_ = 0.0f;
  engine::Ref<engine::Texture2D> bodyImage_;
  bool showingLogo_ = true;
  float bodyImageSince_ = 0.0f;
  float bodyImageAspect_ = 1.0f;
  std::string progressBarColor_;
  bool startSimShown_ = false;
  bool blocksInput_ = true;
};

}  // namespace Quorvanta::UI
