/*
 * Tests a text progress display at two levels: the bar as a pure function of a fraction and a
 * width, and the stream text built up by Update calls and closed by Finish, in plain and terminal
 * mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/TerminalProgress.h"

namespace Quorvanta::Tests {
namespace {

using App::TerminalProgress;

TEST(TerminalProgressTest, BarFillsByWholeCellsAndClamps) {
  struct Case {
    float progress;
    std::string bar;
  };
  // 0.49 of 4 cells is 1.96, which shows as 1; values past either end stop there, and NaN counts
  // as empty.
  for (const Case& c :
       {Case{0.0f, "[----]"}, Case{0.49f, "[#---]"}, Case{0.5f, "[##--]"}, Case{1.0f, "[####]"},
        Case{2.0f, "[####]"}, Case{-1.0f, "[----]"}, Case{NAN, "[----]"}}) {
    EXPECT_EQ(TerminalProgress::Bar(c.progress, 4), c.bar) << c.progress;
  }
}

TEST(TerminalProgressTest, PlainOutputWritesALineForEachTenthOrCaption) {
  std::ostringstream out;
  TerminalProgress progress(out, false);
  progress.Update(0.01f, "Creating sim blueprints");
  progress.Update(0.05f, "Creating sim blueprints");  // same tenth, same caption
  // 0.12 enters a new tenth; 0.13 below stays in it and earns its line by the new caption.
  progress.Update(0.12f, "Creating sim blueprints");
  progress.Update(0.13f, "Preparing materials");
  progress.Finish();
  progress.Update(0.5f, "late");  // nothing after the end
  EXPECT_EQ(out.str(),
            "loading 1% Creating sim blueprints\n"
            "loading 12% Creating sim blueprints\n"
            "loading 13% Preparing materials\n"
            "loading 100%\n");
}

TEST(TerminalProgressTest, TerminalOutputRedrawsOneLine) {
  std::ostringstream out;
  TerminalProgress progress(out, true);
  progress.Update(0.5f, "Preparing systems");
  progress.Update(0.5f, "Preparing systems");
  progress.Finish();
  const std::string text = out.str();
  // The first newline being the last character proves there is exactly one.
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line, ended once";
  EXPECT_NE(text.find("50% Preparing systems"), std::string::npos);
  EXPECT_NE(text.find("100%"), std::string::npos);
}

}  // namespace
}  // namespace Quorvanta::Tests
