#pragma once

#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::UI {

// The modal dialog shown while a scenario loads: a scenario line, a level-mode line, a
// description, a picture, a progress bar with a caption, and a start button that training
// launches show once loading ends, and a close button that leaves the simulation. It does
// not slide in and fills its parent. The title the dialog shows is made of the scenario and
// level-mode lines (the terminal presenter prints it); caption and progress are read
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
  static constexpr const char* kDefaultDescription =
      "Quorvanta Learning is loading the 3D simulation. This can take up to 2 to 3 minutes";

  // A new loading dialog from the template, under the VR loading area's parent object in
  // VR, else under the dialog manager; initialised with the two lines and shown modally.
  // Null when the template cannot be made.
  static DialogLoading* ShowLoading(const std::string& scenario, const std::string& levelMode);
  // The dialog ShowLoading made last, while it lives.
  static DialogLoading* current();
  // Registers the loading dialog template unless one is registered.
  static void RegisterDefaultTemplate();

  // Binds the parts, sets both lines and the translated default description, empties the
  // caption and the bar, hides the start button and wires the close button to leaving
  // the simulation; the dialog stays hidden.
  void Initialize(const std::string& scenario, const std::string& levelMode);

  // An empty text leaves the line as it is.
  void SetScenario(const std::string& text);
  void SetLevelMode(const std::string& text);
  void SetDescription(const std::string& text);
  // Shows the caption with as many dots as 0.15 s steps of the current 0.6 s cycle have
  // passed when it is set (none from 0.6 s on, which starts a new cycle); the dots move
  // only when the caption is set again.
  void SetLoadingText(const std::string& text);
  // The bar's fill, clamped to 0..1.
  void SetProgress(float value);
  // Shows the texture, fading in over 0.5 s with its aspect ratio; null shows the logo,
  // fully opaque.
  void SetBodyImage(engine::Texture2D* texture);
  // Fills the bar in the theme colour "Highlight 2" and shows the start button.
  void ShowStartSim();
  // Shown at once, without sliding in and without a dimmed background.
  void Show() override;
  // The start button: hides the dialog.
  void StartSimButtonClicked();
  // In VR the first guide card is activated first; then the dialog fades out over 0.5 s
  // and is destroyed, stops blocking input at once, and the authored UI is made
  // interactive with its welcome screen marked completed (also when it was never blocked).
  void Hide() override;
  // Waits 0.5 s, then runs the ordinary dialog hide.
  void HideDelayed();
  // The error shows as the caption, the bar turns "Highlight 3" and the two buttons are
  // set.
  void Error(const std::string& errorText, engine::Delegate<> onAffirmativeButtonClicked,
             const std::string& affirmativeButtonText, engine::Delegate<> onDismissiveButtonClicked,
             const std::string& dismissiveButtonText);
  // The close button: leaves the simulation.
  void CloseButtonClicked();
  // Logs the title, then sets it as any dialog does.
  void SetTitle(const std::string& text) override;
  float buttonsContainerHeight() const override;
  // The dialog fills its parent; "Background" is min(450, h / 2, h - 260) high.
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  const std::string& scenarioText() const { return scenario_; }
  const std::string& levelModeText() const { return levelMode_; }
  const std::string& descriptionText() const { return description_; }
  const std::string& loadingText() const { return loadingText_; }
  // The caption as shown now, dots included.
  std::string caption() const { return caption_; }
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
  void FillParent();

  std::string scenario_ = kDefaultScenario;
  std::string levelMode_;
  std::string description_;
  std::string loadingText_;
  std::string caption_;
  float updateTime_ = 0.0f;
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
