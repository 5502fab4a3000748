#pragma once

#include <string_view>
#include <vector>

#include "interaction/AnswerAttempt.h"
#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {

// Which attempts an input keeps, decided from the answer key alone.
namespace AnswerAttemptKeying {

// One empty attempt per key entry whose id starts with `elementId` (ASCII case ignored) and
// whose answer is not empty, in key order, each id once. When some id contains "_1" or the
// input lies in a multi-page container, only the page attempts stay: ids ending in "_0" and
// ids without "_" are dropped.
std::vector<InteractionSystem::AnswerAttempt> Build(std::string_view elementId,
                                                    const std::vector<AnswerKey>& key,
                                                    bool insideMultiPage);

// The answer of the entry with exactly this id; empty when there is none.
std::string_view KeyAnswer(const std::vector<AnswerKey>& key, std::string_view answerId);

}  // namespace AnswerAttemptKeying
}  // namespace Quorvanta::UI::ResourceUI
