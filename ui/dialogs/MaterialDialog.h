#pragma once

#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/dialogs/DialogAnimator.h"
#include "ui/style/FontIcon.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI {

// The base of every dialog kind: it binds the parts of the generic dialog template
// ("Title", "Close", "Icon", "ScrollView", "Buttons" with "Affirmative", "Dismissive" and
// "Neutral"), carries the modal flag, shows and hides the dialog with the slide animator
// over a dimmed background, blocks the authored UI while shown, and lays itself out in
// the late step of a frame in which it was marked dirty. A kind adds its body's size to
// contentWidth and contentHeight before the base measures, and places its body after the
// base has placed the frame. A dialog is made hidden, shown once and destroyed when hidden.
class MaterialDialog : public engine::UIBehaviour {
 public:
  // The time the show and hide animations take.
  static constexpr float kAnimationSeconds = DialogAnimator::kDuration;

  bool isModal = false;
  engine::Delegate<> callbackShowAnimationOver;
  engine::Delegate<> callbackHideAnimationOver;
  engine::Delegate<> callbackCancel;

  engine::Ref<engine::SceneObject> icon;
  engine::Ref<engine::SceneObject> title;
  std::string titleText;
  engine::Ref<engine::SceneObject> closeButton;
  engine::Ref<engine::SceneObject> scrollView;
  engine::Ref<engine::SceneObject> buttonsContainer;

  engine::Ref<engine::SceneObject> affirmativeButton;
  std::string affirmativeButtonText;
  engine::Delegate<> onAffirmativeButtonClicked;
  engine::Ref<engine::SceneObject> dismissiveButton;
  std::string dismissiveButtonText;
  engine::Delegate<> onDismissiveButtonClicked;
  engine::Ref<engine::SceneObject> neutralButton;
  std::string neutralButtonText;
  engine::Delegate<> onNeutralButtonClicked;

  float contentWidth = 0.0f;
  float contentHeight = 0.0f;
  float affirmativeButtonWidth = 0.0f;
  float dismissiveButtonWidth = 0.0f;
  float neutralButtonWidth = 0.0f;
  bool isDirty = false;
  engine::Ref<engine::BoxCollider> boxCollider;

  // The icon shown, or none.
  std::shared_ptr<ImageData> iconImage;
  // The background's alpha while the dialog is shown.
  float backgroundAlpha = 0.5f;

  // Binds the child parts and hides the dialog.
  virtual void Initialize(float backgroundAlphaValue = 0.5f);
  virtual void Show();
  // Modal: no close button, background clicks do not close it.
  void ShowModal();
  // Animates the dialog out; it is destroyed at the end of the hide animation. The
  // authored UI becomes interactive again, whatever other dialog still shows.
  virtual void Hide();
  // Runs callbackCancel; a non-modal dialog then hides.
  virtual void OnBackgroundClick();
  // Empty text hides the title part.
  virtual void SetTitle(const std::string& text);
  // Applies the stored title again through the virtual form.
  void SetTitle() { SetTitle(titleText); }
  // An icon-font image shows its glyph; anything else hides the icon part.
  void SetIcon(std::shared_ptr<ImageData> image);
  void SetIcon() { SetIcon(nullptr); }
  // Sets the three buttons, shows the row and marks the dialog dirty.
  void SetButtons(engine::Delegate<> onAffirmative, const std::string& affirmativeText,
                  engine::Delegate<> onDismissive, const std::string& dismissiveText,
                  engine::Delegate<> onNeutral, const std::string& neutralText);
  void SetButtons(engine::Delegate<> onAffirmative, const std::string& affirmativeText);
  void SetButtons(engine::Delegate<> onAffirmative, const std::string& affirmativeText,
                  engine::Delegate<> onDismissive, const std::string& dismissiveText);
  // No buttons: all three emptied and the row hidden.
  void SetButtons();
  // Empty text hides the button; its callback stays stored.
  void SetAffirmativeButton(engine::Delegate<> callback, const std::string& text);
  void SetDismissiveButton(engine::Delegate<> callback, const std::string& text);
  void SetNeutralButton(engine::Delegate<> callback, const std::string& text);
  // The stored callback, then Hide (the neutral button leaves the dialog open).
  virtual void AffirmativeButtonClicked();
  virtual void DismissiveButtonClicked();
  virtual void NeutralButtonClicked();

  // Layout metrics.
  static constexpr float minWidth() { return 450.0f; }
  static constexpr float minHeight() { return 150.0f; }
  static float maxWidth();
  static float maxHeight();
  virtual float titleHeight() const;
  virtual float iconWidth() const;
  virtual float buttonsContainerHeight() const;
  virtual float aspectRatioAdjustment() const { return 1.0f; }

  float preferredWidth() const { return preferredWidth_; }
  void preferredWidth(float value);
  float preferredHeight() const { return preferredHeight_; }
  void preferredHeight(float value);

  // The layout steps, run in this order by the late step of a dirty dialog.
  virtual void CalculateLayoutInputHorizontal();
  virtual void SetLayoutHorizontal();
  virtual void CalculateLayoutInputVertical();
  virtual void SetLayoutVertical();
  virtual void CheckAspectRatio() {}
  // Content size back to 0; the layout runs in the next late step.
  void SetDirty();
  // How many layouts this dialog has run.
  int32_t layoutCount() const { return layoutCount_; }

  // Shown and not yet hidden.
  bool isShown() const { return shown_; }
  // The scroll view's content object, where kinds put their body.
  engine::SceneObject* contentParent() const;
  engine::RectTransform* contentRect() const;
  engine::CanvasGroup* canvasGroup();
  DialogAnimator* dialogAnimator();
  // The group fader of the animator's background; none before the first show.
  engine::CanvasGroup* backgroundCanvasGroup();

  void LateUpdate() override;
  void OnRectTransformDimensionsChange() override;

 protected:
  // The text part of a button (the first text among its children).
  static engine::Text* ButtonLabel(const engine::SceneObject* button);
  static bool IsShownPart(const engine::SceneObject* part);
  bool ButtonRowShown() const { return IsShownPart(buttonsContainer.get()); }
  bool TitleShown() const { return IsShownPart(title.get()); }

 private:
  void SetButton(engine::Ref<engine::SceneObject>& button, const char* childName,
                 std::string& storedText, engine::Delegate<>& storedCallback,
                 engine::Delegate<> callback, const std::string& text,
                 void (MaterialDialog::*click)());
  void RunLayout();

  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::Ref<DialogAnimator> dialogAnimator_;
  float preferredWidth_ = 0.0f;
  float preferredHeight_ = 0.0f;
  int32_t layoutCount_ = 0;
  bool shown_ = false;
  bool hidden_ = false;
};

}  // namespace Quorvanta::UI
