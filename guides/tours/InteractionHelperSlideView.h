#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

// The tour panel's content and layout: title, step text and picture, the step buttons,
// the progress bar, and where the panel sits. Every button acts through the controller.
class InteractionHelperSlideView {
 public:
  // Fetches a picture: the callback gets the sprite's width and height, or the error.
  using SpriteFetch = std::function<void(const std::string& url,
                                         std::function<void(float width, float height)> onSprite,
                                         std::function<void(const std::string& error)> onError)>;

  // Fills the panel from the controller's current tour and step.
  void ShowSlideStep();
  void ToggleSlideView(bool show);
  void ShowSlideView() { ToggleSlideView(true); }
  void HideSlideView() { ToggleSlideView(false); }
  // Decodes "\u" followed by four hex digits; anything else stays as typed.
  static std::string EncodeText(const std::string& text);
  // Runs the horizontal and vertical layout when the content changed.
  void SetLayout();

  SpriteFetch fetchSprite;
  // Measures the text's preferred height at the text area's width.
  std::function<float(const std::string&)> preferredTextHeight;
  float imageWidth = 300;

  bool shown = false;
  bool interactable = false;
  bool editorMenusShown = false;
  float progress = 0;
  std::string title;
  std::string text;
  std::string imageUrl;
  bool stepHasImage = false;
  bool errorOverlay = false;
  bool previousStepButton = false;
  bool nextStepButton = false;
  bool finalStepButton = false;
  bool addStepButton = false;
  bool isDirty = false;
  // The editor menus' labels (header: the tour's, step: the step's), in edit mode only.
  std::vector<std::string> headerMenu;
  std::vector<std::string> stepMenu;
  // Layout results.
  engine::Vector2 anchor;
  engine::Vector2 anchoredPosition;
  float contentLeft = 0;
  float imageHeight = 0;
  float height = 0;

 private:
  float spriteWidth_ = 0;
  float spriteHeight_ = 0;
  // The step a picture request was made for; a later reply for another is dropped.
  uint64_t pictureRequest_ = 0;
};

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
