#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::App {

// The report's view of the drawn window elements and of the addresses sent to the browser.
class ElementsReport {
 public:
  using Json = nlohmann::ordered_json;

  // Per drawn element, in tree order: id, kind, label, depth below its window, whether
  // it is active, its alpha, lock state and message, least height and shown add-on
  // buttons (in strip order).
  static Json Elements();
  // The addresses opened in the system browser, in order.
  static Json OpenedUrls();
  // The outline of the elements under "Elements:", then the opened addresses.
  static void WriteText(const Json& report, std::ostream& out);
};

}  // namespace Quorvanta::App
