#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/text/Text.h"
#include "ui/dialogs/MaterialDialog.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI {

// The thin bar a progress dialog shows in its button row: a moving bar without a value
// (indeterminate) until a value is set, then the value 0..1 in a theme colour.
struct ProgressBarState {
  bool shown = false;
  bool indeterminate = true;
  float value = 0.0f;
  std::string color;
};

// A body text and a progress bar in the button row, for long work such as saving. It is
// completed (bar full in "Highlight 2", hidden half a second later) or turned into an
// error with the caller's buttons. A long text widens the dialog before it grows tall.
class DialogProgress : public MaterialDialog {
 public:
  using MaterialDialog::Initialize;
  using MaterialDialog::SetTitle;

  static constexpr const char* kBodyTemplate = "Dialogs/DialogAlertText";
  static constexpr const char* kBarTemplate = "Progress Indicators/Linear Progress Indicator";
  static constexpr float kHideDelaySeconds = 0.5f;

  engine::Ref<engine::Text> bodyText;
  engine::Ref<engine::SceneObject> progressIndicator;

  // Title, icon, no buttons, the body, the bar (standing at 0 when startStationaryAtZero,
  // else moving), then the base Initialize with the background alpha. Every progress
  // dialog gets the linear bar, whatever isLinear says.
  virtual void Initialize(const std::string& body, const std::string& titleValue,
                          std::shared_ptr<ImageData> iconValue, bool isLinear = true,
                          bool startStationaryAtZero = false, float backgroundAlphaValue = 0.5f);
  void SetTitle(const std::string& text) override;
  // Empty hides the body text.
  void SetBodyText(const std::string& text);
  virtual void InitializeProgressIndicator(bool isLinear, bool startStationaryAtZero);
  virtual void SetProgress(float progress, bool animated = true);
  // Full bar in "Highlight 2", then Hide.
  virtual void Complete();
  // The body becomes the error, the bar turns "Highlight 3" and the two buttons are set;
  // the dialog stays open.
  void Error(const std::string& errorText, engine::Delegate<> onAffirmativeButtonClicked,
             const std::string& affirmativeButtonText, engine::Delegate<> onDismissiveButtonClicked,
             const std::string& dismissiveButtonText);
  // A shown dialog hides after HideDelayed; one never shown hides at once.
  void Hide() override;
  // Waits half a second, then hides as any dialog does.
  virtual void HideDelayed();
  float buttonsContainerHeight() const override;

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;
  // A dialog much wider than tall is narrowed toward the minimum width; one that is too
  // tall takes the full width first.
  void CheckAspectRatio() override;

  const ProgressBarState& bar() const { return bar_; }
  const std::string& body() const { return body_; }
  // Hide has been asked (the delayed hide may still be waiting).
  bool hideRequested() const { return hideRequested_; }

 protected:
  // Runs `then` after `seconds` on the frame clock, unless the dialog is gone by then.
  void After(float seconds, std::function<void()> then);
  void BaseHide() { MaterialDialog::Hide(); }
  ProgressBarState bar_;

 private:
  std::string body_;
  bool hideRequested_ = false;
};

}  // namespace Quorvanta::UI
