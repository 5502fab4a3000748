#pragma once

#include <ostream>
#include <string>

namespace Quorvanta::App {

// Shows a load's progress on a terminal: one redrawn bar line with the caption when the
// stream is a terminal, otherwise plain lines, one whenever the caption changes or the
// progress has moved by a tenth.
class TerminalProgress {
 public:
  TerminalProgress(std::ostream& out, bool isTerminal) : out_(out), isTerminal_(isTerminal) {}

  void Update(float progress, const std::string& caption);
  // Ends the bar (a last line at 100 %).
  void Finish();

  static std::string Bar(float progress, int width);

 private:
  std::ostream& out_;
  bool isTerminal_;
  bool finished_ = false;
  int lastTenth_ = -1;
  int lastPercent_ = -1;
  std::string lastCaption_;
};

}  // namespace Quorvanta::App
