/*
 * Derives an input's blank attempts from the answer key and looks up single answers in it. Build
 * collects the matching ids first and prunes them afterwards, because whether paging applies
 * depends on the whole collected list. Nothing is stored between calls.
 */
#include "resource_ui/elements/inputs/AnswerAttemptKeying.h"

#include <algorithm>

namespace Quorvanta::UI::ResourceUI::AnswerAttemptKeying {
namespace {

char FoldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(prefix[i])) return false;
  }
  return true;
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
  // The size test must come first: with a shorter text the subtraction would wrap around.
  return text.size() >= suffix.size() &&
         StartsWithIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

std::vector<InteractionSystem::AnswerAttempt> Build(std::string_view elementId,
                                                    const std::vector<AnswerKey>& key,
                                                    bool insideMultiPage) {
  std::vector<InteractionSystem::AnswerAttempt> attempts;
  for (const AnswerKey& entry : key) {
    if (entry.id.empty() || entry.answer.empty()) continue;
    // An empty elementId matches every entry.
    if (!StartsWithIgnoreCase(entry.id, elementId)) continue;
    // Ids are compared exactly here, so "q1_1" and "Q1_1" would both be kept.
    const bool known = std::any_of(attempts.begin(), attempts.end(),
                                   [&](const auto& attempt) { return attempt.id == entry.id; });
    if (!known) attempts.emplace_back(entry.id);
  }
  const bool paged =
      insideMultiPage || std::any_of(attempts.begin(), attempts.end(), [](const auto& attempt) {
        return attempt.id.find("_1") != std::string::npos;
      });
  // With "Q1", "Q1_0" and "Q1_1" collected, "_1" turns paging on and only "Q1_1" survives.
  if (paged) {
    std::erase_if(attempts,
                  [](const auto& attempt) { return EndsWithIgnoreCase(attempt.id, "_0"); });
    std::erase_if(attempts,
                  [](const auto& attempt) { return attempt.id.find('_') == std::string::npos; });
  }
  return attempts;
}

// The first matching entry wins. The result is a view, so the key must outlive it.
std::string_view KeyAnswer(const std::vector<AnswerKey>& key, std::string_view answerId) {
  for (const AnswerKey& entry : key) {
    if (entry.id == answerId) return entry.answer;
  }
  return {};
}

}  // namespace Quorvanta::UI::ResourceUI::AnswerAttemptKeying
