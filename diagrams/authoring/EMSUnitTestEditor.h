#pragma once

#include <memory>
#include <string>

#include "ui/style/OptionData.h"

namespace Quorvanta::UI {
class DialogPrompt;
}

namespace Quorvanta::UI::ResourceUI {

class EMSUnitTestPropertyData;
class UIData;

// The card editor's "Set EMS Unit Test": the card's electrical unit test edited as JSON.
namespace EMSUnitTestEditor {

// The card's entry under "EMSUnitTest" when it is exactly a unit-test entry, else null.
std::shared_ptr<EMSUnitTestPropertyData> CardTest(const UIData& card);
// Stores the entry on the card under "EMSUnitTest", replacing one with that key.
void SetCardTest(UIData& card, const std::shared_ptr<EMSUnitTestPropertyData>& test);
// The entry as the prompt shows it (no type names); "null" without one.
std::string TestJson(const UIData& card);
// The entry a text reads as (type names on objects accepted, a foreign one refused); null
// for a text that is no such entry, "null" included.
std::shared_ptr<EMSUnitTestPropertyData> ReadTestJson(const std::string& text,
                                                      std::string* error = nullptr);
// The prompt "EMS Unit Test Json": "Save" stores what the text reads as, and nothing
// (leaving the entry as it was) when it is no entry.
DialogPrompt* Open(const std::shared_ptr<UIData>& card);
// The menu entry (glyph EYE_DROPPER) that opens the prompt on the card.
std::shared_ptr<OptionData> OptionFor(const std::shared_ptr<UIData>& card);

}  // namespace EMSUnitTestEditor
}  // namespace Quorvanta::UI::ResourceUI
