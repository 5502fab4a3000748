/*
 * Checks alerts made through the dialog manager, from the hidden object that CreateAlert returns,
 * through Initialize and Show, to the button or background click that closes it. Closing is seen
 * in two steps: isShown changes at once, while the object is destroyed only after the hide
 * animation has had frames to run. The last test swaps the resource root for a temporary folder to
 * look up icons, then hands one to an alert.
 */
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/scene/Resources.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::Tests {
namespace {

using engine::SceneObject;
using UI::DialogAlert;
using UI::DialogManager;

class DialogTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // CreateAlert is static and is given no manager, so the fixture puts one in the scene for it
    // to find.
    manager = SceneObject::Create("MainUI")->AddComponent<DialogManager>();
  }
  DialogManager* manager = nullptr;
};

TEST_F(DialogTest, CreateAlertPreparesAHiddenAlertUnderTheManager) {
  DialogAlert* alert = DialogManager::CreateAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->sceneObject()->name(), "Dialog");
  EXPECT_EQ(alert->transform()->parent(), manager->transform());
  EXPECT_FALSE(alert->sceneObject()->activeSelf()) << "not yet shown";
  EXPECT_FALSE(alert->isShown());
  EXPECT_FLOAT_EQ(alert->backgroundAlpha, 0.5f);
  EXPECT_TRUE(alert->title && alert->closeButton && alert->scrollView && alert->buttonsContainer);
}

TEST_F(DialogTest, WithoutAManagerTheAlertIsMadeAtTheRoot) {
  // Immediate destruction matters here, since no frame runs before CreateAlert looks for a
  // manager.
  engine::Object::DestroyImmediate(manager->sceneObject());
  DialogAlert* alert = DialogManager::CreateAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->transform()->parent(), nullptr);
  // A missing manager is reported as a warning and does not stop the alert from being made.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No dialog manager"));
}

TEST_F(DialogTest, ButtonsRunTheirCallbacksAndOnlyTheNeutralOneKeepsTheAlertOpen) {
  struct Case {
    const char* button;
    bool staysOpen;
  };
  for (const Case c :
       {Case{"affirmative", false}, Case{"dismissive", false}, Case{"neutral", true}}) {
    SCOPED_TRACE(c.button);
    std::vector<std::string> calls;
    DialogAlert* alert = DialogManager::CreateAlert();
    // The arguments are the body, then the affirmative callback and its label, the title, the
    // icon, the dismissive callback and its label, and the neutral callback and its label.
    alert->Initialize(
        "Body", [&] { calls.push_back("affirmative"); }, "Retry", "Download Error", nullptr,
        [&] { calls.push_back("dismissive"); }, "Return Home", [&] { calls.push_back("neutral"); },
        "Details");
    alert->Show();
    // Held as a Ref so that the check after the animation can tell whether the object was
    // destroyed.
    const engine::Ref<SceneObject> object = alert->sceneObject();
    EXPECT_TRUE(alert->isShown());
    if (std::string(c.button) == "affirmative") alert->AffirmativeButtonClicked();
    if (std::string(c.button) == "dismissive") alert->DismissiveButtonClicked();
    if (std::string(c.button) == "neutral") alert->NeutralButtonClicked();
    // Comparing the whole list also proves that the other two callbacks did not run and that this
    // one ran once.
    EXPECT_EQ(calls, std::vector<std::string>{c.button});
    EXPECT_EQ(alert->isShown(), c.staysOpen);
    engine::Player::Run(60);  // past the hide animation
    EXPECT_EQ(static_cast<bool>(object), c.staysOpen);
  }
}

TEST_F(DialogTest, ModalAlertHasNoCloseButtonAndIgnoresBackgroundClicks) {
  int cancels = 0;
  for (bool modal : {true, false}) {
    DialogAlert* alert = DialogManager::CreateAlert();
    alert->Initialize("", {}, "", "Title", nullptr, {}, "");
    // The cancel callback is set apart from Initialize, which takes no argument for it.
    alert->callbackCancel = [&] { ++cancels; };
    modal ? alert->ShowModal() : alert->Show();
    EXPECT_EQ(alert->closeButton->activeSelf(), !modal);
    alert->OnBackgroundClick();
    EXPECT_EQ(alert->isShown(), modal);
  }
  // The count is the total over both rounds, the modal one included.
  EXPECT_EQ(cancels, 2);
}

TEST_F(DialogTest, EmptyTextsHideTheTitleAndTheButtons) {
  DialogAlert* alert = DialogManager::CreateAlert();
  // Only the dismissive button has a label. It is shown even though its callback is empty, so the
  // label alone decides; the null icon hides the icon object.
  alert->Initialize("", {}, "", "", nullptr, {}, "Cancel");
  EXPECT_FALSE(alert->title->activeSelf());
  EXPECT_FALSE(alert->affirmativeButton->activeSelf());
  EXPECT_TRUE(alert->dismissiveButton->activeSelf());
  EXPECT_FALSE(alert->icon->activeSelf());
}

TEST_F(DialogTest, SolidIconLookupIgnoresCaseAndPrefixesTheCodePointOnce) {
  qv::test::TempDir resources("qv-icons");
  std::filesystem::create_directories(resources / "Fonts & Materials/IconSets");
  // A list of two glyphs is enough: one to be found, and others such as "plus" to be missing.
  std::ofstream(resources / "Fonts & Materials/IconSets/FontAwesomeSolid SDF.json")
      << R"({"m_IconGlyphList":[{"m_Name":"Wrench","m_Unicode":"f0ad"},)"
      << R"({"m_Name":"Exclamation_Triangle","m_Unicode":"f071"}]})";
  const auto previous = engine::Resources::root();
  engine::Resources::root(resources.path());

  const auto icon =
      UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::EXCLAMATION_TRIANGLE);
  // The leading underscore and the different case must still lead to the "Exclamation_Triangle"
  // entry.
  const auto again = UI::FontAwesomeSolidHelper::GetIcon("_exclamation_TRIANGLE");
  const auto missing = UI::FontAwesomeSolidHelper::GetIcon("plus");
  // The root goes back before the first ASSERT, because a failed ASSERT leaves the test at once
  // and would keep the root on a folder about to be removed.
  engine::Resources::root(previous);

  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->imageDataType, UI::ImageDataType::FontIconImageData);
  EXPECT_EQ(icon->fontIconImageData->glyph->m_Unicode, "\\Uf071");
  ASSERT_NE(again, nullptr);
  // Both lookups share one glyph object, so a prefix added on each lookup would pile up as
  // "\\U\\Uf071".
  EXPECT_EQ(again->fontIconImageData->glyph, icon->fontIconImageData->glyph);
  EXPECT_EQ(again->fontIconImageData->glyph->m_Unicode, "\\Uf071") << "prefixed once";
  EXPECT_FALSE(icon->fontIconImageData->ContainsData()) << "no font asset is loaded";
  EXPECT_EQ(missing, nullptr);

  DialogAlert* alert = DialogManager::CreateAlert();
  alert->Initialize("", {}, "", "Title", icon, {}, "");
  EXPECT_EQ(alert->iconImage, icon);
  EXPECT_TRUE(alert->icon->activeSelf());
}

}  // namespace
}  // namespace Quorvanta::Tests
