/*
 * Replaces the authoring dialogs in tests by recording each request instead of showing it. Every
 * Show call appends its arguments and callbacks to the vector for that kind of dialog, newest
 * last, and returns without calling back. A test then inspects the record and plays the user by
 * invoking the stored callback itself, or through ChooseRow for lists. Nothing is removed after an
 * answer, so the vectors hold the whole sequence of dialogs.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagrams/editing/AuthoringDialogs.h"

namespace Quorvanta::UI::ResourceUI::testing {

// Keeps every dialog opened so a test can read it and answer it.
class AuthoringDialogsStub : public AuthoringDialogs {
 public:
  struct List {
    std::string title, glyph;
    std::vector<Row> rows;
    // Takes the index of the chosen row, counted from zero in the order of rows.
    std::function<void(int32_t)> onChoose;
  };
  struct Alert {
    std::string text, title, glyph, affirmative, dismissive;
    // Only the affirmative answer has a callback; dismissing an alert means calling nothing.
    std::function<void()> onAffirm;
  };
  struct Prompt {
    std::string title, glyph;
    std::vector<Field> fields;
    std::string affirmative, dismissive, neutral;
    // One handler serves the three buttons, unlike the alert, which has a callback for a single
    // one.
    PromptHandler onButton;
  };
  struct Checkboxes {
    std::vector<Row> rows;
    std::string button;
    std::function<void(const std::vector<bool>&)> onOk;
  };
  struct Picker {
    std::vector<int32_t> initialPath;
    std::function<void(const std::vector<int32_t>&)> onChoose;
    std::function<void()> onCancel;
  };

  void ShowList(const std::string& title, const std::string& glyph, const std::vector<Row>& rows,
                std::function<void(int32_t)> onChoose) override {
    lists.push_back({title, glyph, rows, std::move(onChoose)});
  }
  void ShowAlert(const std::string& text, const std::string& title, const std::string& glyph,
                 const std::string& affirmative, const std::string& dismissive,
                 std::function<void()> onAffirm) override {
    alerts.push_back({text, title, glyph, affirmative, dismissive, std::move(onAffirm)});
  }
  void ShowPrompt(const std::string& title, const std::string& glyph,
                  const std::vector<Field>& fields, const std::string& affirmative,
                  const std::string& dismissive, const std::string& neutral,
                  PromptHandler onButton) override {
    prompts.push_back(
        {title, glyph, fields, affirmative, dismissive, neutral, std::move(onButton)});
  }
  void ShowCheckboxList(const std::vector<Row>& rows, const std::string& button,
                        std::function<void(const std::vector<bool>&)> onOk) override {
    checkboxes.push_back({rows, button, std::move(onOk)});
  }
  void ShowLocalePicker(const std::vector<int32_t>& initialPath,
                        std::function<void(const std::vector<int32_t>&)> onChoose,
                        std::function<void()> onCancel) override {
    pickers.push_back({initialPath, std::move(onChoose), std::move(onCancel)});
  }
  void Toast(const std::string& text) override { toasts.push_back(text); }

  // Chooses the row with the text in the last list opened.
  void ChooseRow(const std::string& text) {
    // An ASSERT returns from this function only, so the calling test goes on after a failure here.
    ASSERT_FALSE(lists.empty());
    // A copy is needed because the callback may open another list. That would append to lists and
    // could move its elements while the callback is still running.
    const List list = lists.back();
    for (size_t i = 0; i < list.rows.size(); ++i)
      if (list.rows[i].text == text) return list.onChoose(static_cast<int32_t>(i));
    FAIL() << "no row " << text;
  }
  std::vector<std::string> RowTexts() const {
    std::vector<std::string> texts;
    // Gives an empty vector when no list was opened, where ChooseRow would fail the test.
    if (!lists.empty())
      for (const auto& row : lists.back().rows)
        texts.push_back(row.text);
    return texts;
  }

  std::vector<List> lists;
  std::vector<Alert> alerts;
  std::vector<Prompt> prompts;
  std::vector<Checkboxes> checkboxes;
  std::vector<Picker> pickers;
  std::vector<std::string> toasts;
};

}  // namespace Quorvanta::UI::ResourceUI::testing
