/*
 * Lets an author edit a guide card's electrical unit test as JSON text in a prompt. A static
 * initializer gives the guide card menu an option that opens the prompt on a card. The prompt is
 * filled from the card's current entry, and saving reads the text into a new entry that replaces
 * the old one. Both directions go through the record format: the type name is stripped on the way
 * out and put back on the way in. The option and the save callback hold the card weakly, so
 * neither keeps it alive.
 */
#include "diagrams/authoring/EMSUnitTestEditor.h"

#include <typeinfo>
#include <utility>

#include "diagrams/authoring/EMSUnitTestPropertyData.h"
#include "engine/core/Log.h"
#include "engine/serial/Json.h"
#include "guides/GuideCardCommands.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI::EMSUnitTestEditor {

namespace {

constexpr const char* kField = "EMS Unit Test Json";
constexpr const char* kTitle = "EMS Unit Test";
constexpr const char* kEntry = "Set EMS Unit Test";

// The type name the record format gives a unit-test entry.
std::string TypeTag() {
  return UIDataFormat::Tag("EMSUnitTestPropertyData");
}

// The guide card menu offers the unit-test entry through this hook.
const bool registered = [] {
  // Runs during static initialization; the bool exists only to give the lambda something to
  // initialize.
  GuideCardCommands::CardTestOption() = &OptionFor;
  return true;
}();

std::shared_ptr<ImageData> Icon() {
  return FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::EYE_DROPPER);
}

}  // namespace

std::shared_ptr<EMSUnitTestPropertyData> CardTest(const UIData& card) {
  const PropertyDataPtr entry = card.GetPropertyData(EMSUnitTestPropertyData::kKey);
  // The type must match exactly, so an entry of a derived class is refused too, and the static
  // cast below is sound.
  if (!entry || typeid(*entry) != typeid(EMSUnitTestPropertyData)) return nullptr;
  return std::static_pointer_cast<EMSUnitTestPropertyData>(entry);
}

void SetCardTest(UIData& card, const std::shared_ptr<EMSUnitTestPropertyData>& test) {
  if (!test) return;
  // CardTest looks the entry up by this key, so it is set here whatever key the entry arrived
  // with.
  test->key = EMSUnitTestPropertyData::kKey;
  card.SetPropertyData(test);
}

std::string TestJson(const UIData& card) {
  const auto test = CardTest(card);
  if (!test) return "null";
  engine::Json object = UIDataFormat::WriteProperty(*test);
  if (object.is_object()) object.erase("$type");
  return engine::DumpJson(object);
}

std::shared_ptr<EMSUnitTestPropertyData> ReadTestJson(const std::string& text, std::string* error) {
  engine::Json object;
  std::string reason;
  if (!engine::ParseJson(text, UIDataFormat::kMaxDepth, object, &reason) || !object.is_object()) {
    // Valid JSON that is not an object, such as the "null" TestJson gives for a card without a
    // test, leaves no parse reason and gets the fixed wording.
    if (error) *error = reason.empty() ? "not a unit-test object" : reason;
    return nullptr;
  }
  const std::string tag = TypeTag();
  const auto type = object.find("$type");
  if (type != object.end() && (!type->is_string() || type->get<std::string>() != tag)) {
    if (error) *error = "the object is of another type";
    return nullptr;
  }
  // The record format reads the type name only as the first member.
  engine::Json typed = engine::Json::object();
  typed["$type"] = tag;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (it.key() != "$type") typed[it.key()] = it.value();
  object = std::move(typed);
  const PropertyDataPtr entry = UIDataFormat::ReadProperty(object, error);
  if (!entry || typeid(*entry) != typeid(EMSUnitTestPropertyData)) return nullptr;
  return std::static_pointer_cast<EMSUnitTestPropertyData>(entry);
}

DialogPrompt* Open(const std::shared_ptr<UIData>& card) {
  if (!card) return nullptr;
  const std::weak_ptr<UIData> target = card;
  return DialogManager::ShowPrompt(
      kField,
      [target](std::string text) {
        const std::shared_ptr<UIData> record = target.lock();
        if (!record) return;
        std::string error;
        const auto test = ReadTestJson(text, &error);
        if (!test) {
          engine::Log::Warning("The unit test was not stored: " + error);
          return;
        }
        SetCardTest(*record, test);
      },
      TestJson(*card), "Save", kTitle, Icon(), {}, "Cancel");
}

std::shared_ptr<OptionData> OptionFor(const std::shared_ptr<UIData>& card) {
  const std::weak_ptr<UIData> target = card;
  return std::make_shared<OptionData>(kEntry, Icon(), engine::Delegate<>([target] {
                                        if (const auto record = target.lock()) Open(record);
                                      }));
}

}  // namespace Quorvanta::UI::ResourceUI::EMSUnitTestEditor
