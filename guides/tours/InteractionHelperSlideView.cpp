/*
 * Copies the controller's current tour and step into the panel's state, then works out the layout
 * in a separate pass. ShowSlideStep fills the content, with the step's text passed through
 * EncodeText, and marks the model dirty; SetLayout does its work only on a dirty model and clears
 * the mark. A picture's size arrives later through a callback that marks the model dirty again, so
 * one step may be laid out twice.
 */
#include "guides/tours/InteractionHelperSlideView.h"

#include <cctype>

#include "guides/tours/InteractionHelperController.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

namespace {
// ReadCode yields at most 0xFFFF, so three bytes are the longest form needed: 0xE9 becomes C3 A9
// and 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Four hex digits with blanks around them allowed; false for anything else.
bool ReadCode(const std::string& piece, uint32_t& code) {
  if (piece.size() < 4) return false;
  const std::string head = piece.substr(0, 4);
  // The four characters are taken first and trimmed afterwards, so " 41 " reads as 0x41, while
  // four blanks fail.
  size_t start = 0;
  size_t end = head.size();
  while (start < end && head[start] == ' ')
    ++start;
  while (end > start && head[end - 1] == ' ')
    --end;
  if (start == end) return false;
  code = 0;
  for (size_t i = start; i < end; ++i) {
    // Checking the digit first keeps std::stoi from throwing. The cast is needed because isxdigit
    // is undefined for negative char values.
    if (!std::isxdigit(static_cast<unsigned char>(head[i]))) return false;
    code = code * 16 + static_cast<uint32_t>(std::stoi(std::string(1, head[i]), nullptr, 16));
  }
  // Surrogate halves are refused because one alone has no valid UTF-8 form; EncodeText then leaves
  // it as typed.
  return code < 0xD800 || code > 0xDFFF;
}
}  // namespace

std::string InteractionHelperSlideView::EncodeText(const std::string& text) {
  if (text.find("\\u") == std::string::npos) return text;
  std::string out;
  size_t pos = text.find("\\u");
  out = text.substr(0, pos);
  while (pos != std::string::npos) {
    const size_t next = text.find("\\u", pos + 2);
    // A piece runs to the next marker or the end of the text. In "00E9s" the first four characters
    // become one letter and the "s" follows unchanged; a piece that fails gets its marker back.
    const std::string piece =
        text.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
    uint32_t code = 0;
    if (ReadCode(piece, code)) {
      AppendUtf8(out, code);
      out += piece.substr(4);
    } else {
      out += "\\u" + piece;
    }
    pos = next;
  }
  return out;
}

void InteractionHelperSlideView::ToggleSlideView(bool show) {
  shown = show;
  interactable = show;
  editorMenusShown = InteractionHelperController::adminEditMode();
}

void InteractionHelperSlideView::ShowSlideStep() {
  auto tour = InteractionHelperController::currentProcedure();
  if (!tour || !tour->currentStep()) return;
  ToggleSlideView(true);
  const int index = tour->currentStepIndex();
  const int count = tour->totalSteps();
  // The index counts from zero, so the second of four steps gives 0.5 and the last gives 1.
  progress = static_cast<float>(index + 1) / static_cast<float>(count);
  title = tour->title;
  auto step = tour->currentStep();
  auto* slide = dynamic_cast<InteractionHelperSlideStep*>(step.get());
  // Raised even for a step without a picture, so a late reply to an earlier request no longer
  // matches and cannot change this step.
  const uint64_t request = ++pictureRequest_;
  if (!slide) {
    text.clear();
    stepHasImage = false;
    isDirty = true;
    return;
  }
  text = EncodeText(slide->text);
  errorOverlay = false;
  imageUrl = slide->imageUrl;
  // Cleared before the fetch, so a reply delivered during the call itself is not overwritten.
  stepHasImage = false;
  if (!slide->imageUrl.empty() && fetchSprite) {
    fetchSprite(
        slide->imageUrl,
        [this, request](float w, float h) {
          if (request != pictureRequest_) return;  // the panel shows another step by now
          spriteWidth_ = w;
          spriteHeight_ = h;
          stepHasImage = true;
          isDirty = true;
        },
        [this, request](const std::string& error) {
          if (request != pictureRequest_) return;
          errorOverlay = !error.empty();
        });
  }
  headerMenu.clear();
  stepMenu.clear();
  if (InteractionHelperController::adminEditMode()) {
    for (const auto& o : tour->EditorOptions())
      headerMenu.push_back(o.label);
    for (const auto& o : step->EditorOptions())
      stepMenu.push_back(o.label);
  }
  previousStepButton = index > 0;
  if (InteractionHelperController::adminEditMode()) {
    // In edit mode the last step offers adding a step where the others offer Next, and a step that
    // waits for an action keeps its button.
    nextStepButton = index < count - 1;
    addStepButton = index == count - 1;
    finalStepButton = false;
  } else {
    // A step that waits for an action gets neither button, since its completion hook is what moves
    // the tour on.
    const bool byAction = step->stepCompletionControlledByActionObject();
    nextStepButton = !byAction && index < count - 1;
    finalStepButton = !byAction && index == count - 1;
    addStepButton = false;
  }
  isDirty = true;
}

void InteractionHelperSlideView::SetLayout() {
  // A change of VR or edit mode alone has no effect here until something marks the model dirty.
  if (!isDirty) return;
  isDirty = false;
  if (InteractionHelperController::isVR()) {
    anchor = {1, 0};
    anchoredPosition = {-5, 5};
  } else {
    anchor = {1, 1};
    anchoredPosition = {-5, -5};
  }
  contentLeft = InteractionHelperController::adminEditMode() ? 30.0f : 0.0f;
  float h = 40;
  // Keeps the sprite's proportions: 600 by 400 at width 300 gives a height of 200. The width test
  // avoids a division by zero. With a text height of 60 the panel becomes 200 + 40 + 60 + 10 = 310
  // high.
  imageHeight = stepHasImage && spriteWidth_ > 0 ? spriteHeight_ / spriteWidth_ * imageWidth : 0;
  h = imageHeight + 40;
  h += (preferredTextHeight ? preferredTextHeight(text) : 0.0f) + 10;
  height = h;
}

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
