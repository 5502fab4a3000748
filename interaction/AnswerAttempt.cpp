/*
 * Converts answer attempts to and from JSON text. Writing goes through ToObject and ToArray, so
 * single attempts, bare arrays and the wrapper share one form. Reading is all or nothing: absent
 * or null members take defaults, but one known member of the wrong kind makes the whole result
 * nullopt.
 */
#include "interaction/AnswerAttempt.h"

#include <nlohmann/json.hpp>

namespace Quorvanta::InteractionSystem {
namespace {

nlohmann::ordered_json ToObject(const AnswerAttempt& attempt) {
  // The ordered type keeps insertion order; the plain json type would sort the keys and put
  // "answer" before "id".
  nlohmann::ordered_json entry;
  entry["id"] = attempt.id;
  entry["answer"] = attempt.answer;
  entry["answerStatus"] = attempt.answerStatus ? nlohmann::ordered_json(*attempt.answerStatus)
                                               : nlohmann::ordered_json(nullptr);
  return entry;
}

nlohmann::ordered_json ToArray(const std::vector<AnswerAttempt>& attempts) {
  // Created as an array so that an empty list is written as [] and not null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const AnswerAttempt& attempt : attempts)
    list.push_back(ToObject(attempt));
  return list;
}

// A text member: absent or null reads as empty; any other kind fails the read.
bool ReadText(const nlohmann::json& object, const char* name, std::string& out) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::string AnswerAttempt::ToJson() const {
  return ToObject(*this).dump();
}

std::string AnswerAttemptsToJson(const std::vector<AnswerAttempt>& attempts) {
  return ToArray(attempts).dump();
}

std::string AnswerAttemptList::ToJson() const {
  nlohmann::ordered_json object;
  object["answerAttempts"] = ToArray(answerAttempts);
  return object.dump();
}

std::optional<AnswerAttemptList> AnswerAttemptList::FromJson(std::string_view json) {
  // With exceptions off, malformed text comes back as a discarded value instead of throwing.
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  AnswerAttemptList result;
  const auto list = parsed.find("answerAttempts");
  if (list == parsed.end() || list->is_null()) return result;
  if (!list->is_array()) return std::nullopt;
  for (const auto& item : *list) {
    if (!item.is_object()) return std::nullopt;
    AnswerAttempt attempt;
    if (!ReadText(item, "id", attempt.id) || !ReadText(item, "answer", attempt.answer))
      return std::nullopt;
    const auto status = item.find("answerStatus");
    if (status != item.end() && !status->is_null()) {
      if (!status->is_boolean()) return std::nullopt;
      attempt.answerStatus = status->get<bool>();
    }
    result.answerAttempts.push_back(std::move(attempt));
  }
  return result;
}

// The text is joined in unparsed, so "[]" and "null" both give an empty list, while an empty text
// leaves invalid JSON and gives nullopt.
std::optional<AnswerAttemptList> AnswerAttemptList::FromArrayJson(std::string_view arrayJson) {
  std::string wrapped = "{\"answerAttempts\":";
  wrapped += arrayJson;
  wrapped += "}";
  return FromJson(wrapped);
}

}  // namespace Quorvanta::InteractionSystem
