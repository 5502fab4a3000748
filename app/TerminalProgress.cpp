/*
 * Turns a progress fraction into console output, redrawing one line on a terminal and appending
 * plain lines elsewhere. Update compares each call with what it last printed and drops those that
 * would show nothing new. Finish writes the closing line once, after which Update does nothing.
 */
#include "app/TerminalProgress.h"

#include <algorithm>
#include <cmath>

namespace Quorvanta::App {

std::string TerminalProgress::Bar(float progress, int width) {
  const float clamped = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
  // Rounded down: with width 30, 0.5 gives 15 marks and 0.99 gives 29.
  const int filled = static_cast<int>(std::floor(clamped * static_cast<float>(width)));
  return "[" + std::string(static_cast<size_t>(filled), '#') +
         std::string(static_cast<size_t>(width - filled), '-') + "]";
}

void TerminalProgress::Update(float progress, const std::string& caption) {
  if (finished_) return;
  const float clamped = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
  const int percent = static_cast<int>(std::floor(clamped * 100.0f));
  if (isTerminal_) {
    if (percent == lastPercent_ && caption == lastCaption_) return;
    out_ << "\r\x1b[2K" << Bar(clamped, 30) << " " << percent << "% " << caption << std::flush;
  } else {
    const int tenth = percent / 10;
    if (tenth == lastTenth_ && caption == lastCaption_) return;
    lastTenth_ = tenth;
    out_ << "loading " << percent << "%" << (caption.empty() ? "" : " " + caption) << "\n"
         << std::flush;
  }
  lastPercent_ = percent;
  lastCaption_ = caption;
}

void TerminalProgress::Finish() {
  if (finished_) return;
  finished_ = true;
  // Off a terminal, 100 here means Update already printed that line.
  if (!isTerminal_ && lastPercent_ == 100) return;
  if (isTerminal_) {
    out_ << "\r\x1b[2K" << Bar(1.0f, 30) << " 100%\n" << std::flush;
  } else {
    out_ << "loading 100%\n" << std::flush;
  }
}

}  // namespace Quorvanta::App
