/*
 * Builds the scripts that report an attempt or the end of a simulation to the host page. An empty
 * frame path selects a direct call of the page's own functions; otherwise a message is posted to
 * that frame. EscapeString prepares text for a string literal, JsonAsScript prepares JSON for use
 * as an expression, and the two are not interchangeable.
 */
#include "platform/HostPageScript.h"

#include <fmt/format.h>

namespace Quorvanta::WebPlatform {

namespace {
// U+2028 and U+2029 in UTF-8: E2 80 A8 and E2 80 A9.
bool IsLineSeparatorAt(std::string_view text, std::size_t i) {
  // The bounds test comes first, so a sequence cut off at the end of the text is not read past.
  return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xE2 &&
         static_cast<unsigned char>(text[i + 1]) == 0x80 &&
         (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
          static_cast<unsigned char>(text[i + 2]) == 0xA9);
}
}  // namespace

std::string HostPageScript::EscapeString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        continue;
      case '"':
        out += "\\\"";
        continue;
      case '\'':
        out += "\\'";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      // Keeps "</script>" and "<!--" from being recognised if the script is embedded in HTML; the
      // literal still evaluates to "<".
      case '<':
        out += "\\u003C";
        continue;
      default:
        break;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      out += fmt::format("\\u{:04X}", static_cast<unsigned>(static_cast<unsigned char>(c)));
    } else if (IsLineSeparatorAt(text, i)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      // With the loop's own increment this passes all three bytes of the separator.
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string HostPageScript::JsonAsScript(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '<') {
      out += "\\u003C";
    } else if (IsLineSeparatorAt(json, i)) {
      out += static_cast<unsigned char>(json[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += json[i];
    }
  }
  return out;
}

std::string HostPageScript::UpdateAttempt(std::string_view attemptText, std::string_view scormPath,
                                          std::string_view origin) {
  // The direct call accepts any text, as it is quoted. The frame message needs valid JSON, since
  // it stands unquoted inside JSON.stringify. The message is stringified twice, so the receiver
  // has to parse twice, and "answers" is then still a JSON string.
  if (scormPath.empty()) return "UpdateAttempt(-1,-1,\"" + EscapeString(attemptText) + "\");";
  return std::string(scormPath) +
         ".postMessage(JSON.stringify(JSON.stringify({\"action\":\"UpdateAttempt\","
         "\"answers\":JSON.stringify(" +
         JsonAsScript(attemptText) + ")})), \"" + EscapeString(origin) + "\");";
}

std::string HostPageScript::EndSimulation(std::string_view scormPath, std::string_view origin) {
  if (scormPath.empty())
    return "if(currentAttempt) currentResourceCard.SubmitAttempt(currentAttempt);";
  return std::string(scormPath) +
         ".postMessage(JSON.stringify(JSON.stringify({\"action\":\"EndSim\"})), \"" +
         EscapeString(origin) + "\");";
}

}  // namespace Quorvanta::WebPlatform
