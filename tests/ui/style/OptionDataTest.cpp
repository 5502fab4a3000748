/*
 * Shows when the text of a menu option is translated: the constructor looks it up once in the
 * shared translation table, and later changes to the table or to the text field pass without
 * another lookup. The same test covers the callback and the values of default-built options.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/EngineTest.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::Tests {
namespace {

using Globalization::GlobalizationController;

class OptionDataTest : public engine::testing::EngineTest {};

TEST_F(OptionDataTest, ConstructorTranslatesOnceAndWritesAreStoredAsGiven) {
  auto* globalization = GlobalizationController::Instance();
  ASSERT_NE(globalization, nullptr);
  // This text has no entry in the table yet, so it comes through unchanged.
  EXPECT_EQ(UI::OptionData("Set Action Object", nullptr, {}).text, "Set Action Object");

  globalization->staticTranslations["Delete"] = "Eliminar";
  int picked = 0;
  UI::OptionData option("Delete", UI::FontAwesomeSolidHelper::GetIcon("trash"),
                        [&picked] { ++picked; });
  EXPECT_EQ(option.text, "Eliminar");
  ASSERT_NE(option.imageData, nullptr);
  option.onOptionSelected();
  EXPECT_EQ(picked, 1);

  globalization->staticTranslations["Delete"] = "Borrar";
  EXPECT_EQ(option.text, "Eliminar") << "a later change of language leaves the entry";
  option.text = "Delete";
  EXPECT_EQ(option.text, "Delete") << "writes are not translated";

  // A default option has neither text, image nor callback, so a caller must test onOptionSelected
  // before calling it.
  const UI::OptionData empty{};
  EXPECT_TRUE(empty.text.empty());
  EXPECT_EQ(empty.imageData, nullptr);
  EXPECT_FALSE(static_cast<bool>(empty.onOptionSelected));
  EXPECT_EQ(UI::OptionDataList().imageType, UI::ImageDataType::VectorImage);
}

}  // namespace
}  // namespace Quorvanta::Tests
