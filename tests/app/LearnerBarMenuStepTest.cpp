// An author works the sample's "Actions" menu through its edit handle, its "Add Menu
// Option" button and its entries, and gives an action-object button an icon URL: the
// stored URLs are drawn as the buttons' pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class LearnerBarMenuStepTest : public engine::testing::EngineTest {};

TEST_F(LearnerBarMenuStepTest, AnEditedIconUrlIsDrawnAndAddedOptionsWork) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const qv::test::PlayOutcome outcome = qv::test::PlaySampleAuthor("bar-menu-learner.json");
  const Json report = Json::parse(outcome.output);
  ASSERT_EQ(outcome.exitCode, 0) << report["learner"].dump(1);

  // Before the edits the menu showed its kind's glyph and the new button its own; the
  // saved URLs replace both with the store's pictures.
  const Json& buttons = report["ui"]["bar"]["buttons"];
  const Json* menu = nullptr;
  for (const Json& button : buttons) {
    if (button["id"] == "ui-menu-actions") menu = &button;
  }
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ((*menu)["icon"], "sprite");
  EXPECT_EQ(buttons.back()["caption"], "Label");
  EXPECT_EQ(buttons.back()["icon"], "sprite");

  // The tool option added through "Add Menu Option" took its tool up; the section is
  // unfolded again; the menu closed when the tool was chosen.
  const Json& actions = report["ui"]["menus"][0];
  EXPECT_FALSE(actions["open"].get<bool>());
  ASSERT_EQ(actions["options"].size(), 5u) << actions.dump(1);
  EXPECT_EQ(actions["options"][2]["text"], "Manometer");
  EXPECT_TRUE(actions["options"][2]["current"].get<bool>());
  EXPECT_EQ(actions["options"][4]["kind"], "ResourceBarMenuSectionData");
  EXPECT_TRUE(actions["options"][4]["current"].get<bool>());
}

}  // namespace
}  // namespace Quorvanta::Tests
