/*
 * Builds one table of wire colours and answers lookups by wire type and region from it. The table
 * is filled on first use and only read afterwards, so the references handed out stay valid while
 * the program runs. Each row holds a structured profile and a colour text. GetColor cuts its list
 * out of that text, so the format written in Get and the separators used for splitting must change
 * together.
 */
#include "instruments/GlobalWireUtility.h"

#include <map>
#include <stdexcept>

#include "engine/math/ColorUtility.h"

namespace Quorvanta::Instruments {
namespace {

using G = GlobalWireUtility;

struct Tables {
  std::map<WireType, std::map<Globalization::Region, WireProfile>> profiles;
  std::map<WireType, std::string> colors;
};

WireProfile Plain(const std::string& color) {
  return {color, {}, 10.0f};
}

WireProfile Striped(const std::string& color, const std::string& stripe, float thickness,
                    float perUnit) {
  return {color, {WireStripe{thickness, false, stripe}}, perUnit};
}

const Tables& Get() {
  // The initialiser runs once, and concurrent first callers wait for it. It reads the colour
  // constants of G, which must be initialised by then.
  static const Tables tables = [] {
    using enum WireType;
    using R = Globalization::Region;
    Tables t;
    const auto both = [&](WireType type, WireProfile us, WireProfile za, const std::string& usList,
                          const std::string& zaList) {
      t.profiles[type][R::US] = std::move(us);
      t.profiles[type][R::ZA] = std::move(za);
      // Ground_Shield, for example, is stored as ":us:#2FD200  :za:#2FD200/#ebe709".
      t.colors[type] = ":us:" + usList + "  :za:" + zaList;
    };
    both(Hot_Main, Plain(G::Black), Plain(G::Red), G::Black, G::Red);
    both(Hot_Alt, Plain(G::Red), Plain(G::Red), G::Red, G::Red);
    both(Neutral, Plain(G::White), Plain(G::Black), G::White, G::Black);
    both(Ground_Shield, Plain(G::Green), Striped(G::Green, G::Yellow, 100.0f, 0.0f), G::Green,
         G::Green + "/" + G::Yellow);
    both(Ground_Bare, Plain(G::Copper), Plain(G::Copper), G::Copper, G::Copper);
    both(Traveller_Main, Plain(G::Black), Plain(G::Red), G::Black, G::Red);
    both(Traveller_Alt, Plain(G::Red), Plain(G::Red), G::Red, G::Red);
    both(Traveller_Alt_2, Striped(G::Red, G::White, 20.0f, 10.0f),
         Striped(G::Red, G::White, 20.0f, 10.0f), G::Red + "/" + G::White, G::Red + "/" + G::White);
    return t;
  }();
  return tables;
}

// Gives at least one part, even for empty text, so callers may index element 0. The separator must
// not be empty: from would then never advance and the loop would not end.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

}  // namespace

std::string GlobalWireUtility::RegionKey(Globalization::Region region) {
  return region == Globalization::Region::ZA ? "za" : "us";
}

std::string GlobalWireUtility::TypeName(WireType type) {
  switch (type) {
    case WireType::User_Set:
      return "User_Set";
    case WireType::Hot_Main:
      return "Hot_Main";
    case WireType::Hot_Alt:
      return "Hot_Alt";
    case WireType::Neutral:
      return "Neutral";
    case WireType::Ground_Shield:
      return "Ground_Shield";
    case WireType::Ground_Bare:
      return "Ground_Bare";
    case WireType::Traveller_Main:
      return "Traveller_Main";
    case WireType::Traveller_Alt:
      return "Traveller_Alt";
    case WireType::Traveller_Alt_2:
      return "Traveller_Alt_2";
  }
  // Reached only by a value outside the enumerators, which is given as its number.
  return std::to_string(static_cast<int32_t>(type));
}

const WireProfile& GlobalWireUtility::GetWireProfile(WireType type, Globalization::Region region) {
  return Get().profiles.at(type).at(region);
}

const std::string& GlobalWireUtility::ColorText(WireType type) {
  return Get().colors.at(type);
}

std::vector<engine::Color> GlobalWireUtility::GetColor(WireType type,
                                                       Globalization::Region region) {
  // After the region's own key, up to the next key (two blanks and a colon).
  const std::vector<std::string> afterKey = Split(ColorText(type), ":" + RegionKey(region) + ":");
  // For Ground_Shield, ":za:" leaves "#2FD200/#ebe709", while ":us:" leaves "#2FD200
  // :za:#2FD200/#ebe709", whose tail the next split removes at "  :". If the key is absent, the
  // whole text is used.
  const std::string list = afterKey.size() > 1 ? afterKey[1] : afterKey[0];
  std::vector<engine::Color> colours;
  for (const std::string& piece : Split(Split(list, "  :")[0], "/"))
    colours.push_back(
        engine::ColorUtility::TryParseHtmlString(piece).value_or(engine::Color(0, 0, 0, 0)));
  return colours;
}

}  // namespace Quorvanta::Instruments
