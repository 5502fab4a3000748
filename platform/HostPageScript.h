#pragma once

#include <string>
#include <string_view>

namespace Quorvanta::WebPlatform {

// The JavaScript texts run in the host page: attempt updates and the end of a
// simulation. Outside text only ever enters a script as the body of a string literal
// (fully escaped) or as a JSON text made safe to stand as an expression.
class HostPageScript {
 public:
  HostPageScript() = delete;

  // The body of a double-quoted JavaScript string literal: backslash, both quotes, line
  // breaks and every other control character, U+2028, U+2029 and "<" are escaped, so the
  // literal neither ends early nor breaks the script.
  static std::string EscapeString(std::string_view text);
  // A JSON text as a JavaScript expression: U+2028, U+2029 and "<" (which JSON can carry
  // only inside strings) become \u escapes; nothing else changes.
  static std::string JsonAsScript(std::string_view json);

  // The attempt update: "UpdateAttempt(-1,-1,\"<text>\");" without a frame path; with one,
  // the JSON of the attempt posted to that frame for `origin`.
  static std::string UpdateAttempt(std::string_view attemptText, std::string_view scormPath,
                                   std::string_view origin);
  // The end of a simulation, for the page's own functions or posted to the frame.
  static std::string EndSimulation(std::string_view scormPath, std::string_view origin);
};

}  // namespace Quorvanta::WebPlatform
