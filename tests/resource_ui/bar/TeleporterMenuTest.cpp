// The teleport menu: its options (order, children under their topmost parent, pictures),
// which are shown where, what a choice does to the window and the camera, and its caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "navigation/inspection/InspectorController.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "tests/navigation/inspection/InspectionTestSupport.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::ViewHandling::testing {
namespace {

using UI::ResourceUI::TeleporterMenu;
using UI::ResourceUI::TeleporterMenuOption;

// Fills an inspector list with targets, builds the teleport menu from it and checks the options,
// their pictures and the caption as the camera moves. The inherited target, "Furnace", is in the
// list from the start, and a test adds others with Listed before it calls Menu. Choices go through
// an option's button or through TeleportTo, and their effect is read from the menu and from the
// fixture's camera.
class TeleporterMenuTest : public InspectionFixture {
 protected:
  void SetUp() override {
    InspectionFixture::SetUp();
    // With a fixed step of 1/60 second, a number of frames stands for the same time on every
    // machine: Run(30) covers half a second.
    engine::Time::UseVirtualClock(1.0 / 60.0);
    canvas = engine::UIFactory::CreateCanvas();
    inspector = engine::SceneObject::Create("Inspector list")->AddComponent<InspectorController>();
    // The list is filled by hand, so the expected option names can be written out in full.
    inspector->AutomaticallyGrabInspectorLocations = false;
    inspector->InspectorObjectList.emplace_back(target);  // "Furnace"
  }
  void TearDown() override {
    engine::Application::isVR(false);
    InspectionFixture::TearDown();
  }
  // Every target made here stands at the same point, so tests tell them apart by name alone. The
  // parent link is stored as given; bringing a deeper child up to its topmost parent is left to
  // the menu.
  InspectionTarget* Listed(const std::string& name, InspectionTarget* parent = nullptr) {
    InspectionTarget* made = Target(name, engine::Vector3(3.0f, 0.0f, 0.0f));
    made->targetParent = parent;
    inspector->InspectorObjectList.emplace_back(made);
    return made;
  }
  // The instance is asked for after a frame has run, not taken from Build, so a menu that
  // withdraws during start-up comes back as null. Callers check for that before using it.
  TeleporterMenu* Menu() {
    TeleporterMenu::Build(canvas->transform());
    engine::Player::Run(1);
    return TeleporterMenu::Instance();
  }
  // Keeps the menu's own order. With shownOnly, an option counts by its own active flag, so the
  // result tells which options were chosen for showing.
  static std::vector<std::string> Names(const TeleporterMenu& menu, bool shownOnly) {
    std::vector<std::string> names;
    for (const auto& option : menu.teleporterMenuOptions) {
      if (!shownOnly || option->sceneObject()->activeSelf())
        names.push_back(option->inspectionTarget->LocationName);
    }
    return names;
  }
  // Returns the first option whose target has this location name, or null. The menu keeps
  // ownership, so the pointer must not outlive it.
  TeleporterMenuOption* Option(const TeleporterMenu& menu, const std::string& name) {
    for (const auto& option : menu.teleporterMenuOptions) {
      if (option->inspectionTarget->LocationName == name) return option.get();
    }
    return nullptr;
  }
  engine::Canvas* canvas = nullptr;
  InspectorController* inspector = nullptr;
};

TEST_F(TeleporterMenuTest, OptionsAreInNameOrderWithChildrenUnderTheirTopmostParent) {
  Listed("boiler");
  InspectionTarget* burner = Listed("Burner", target);
  InspectionTarget* igniter = Listed("Igniter", burner);
  Listed("Évent room");
  Listed("Attic");
  TeleporterMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  // Plain byte order would put the top level as Attic, Furnace, boiler, Évent room, since capitals
  // come before small letters and the accented É after both. Burner and Igniter follow Furnace
  // instead of taking their own places in the alphabet.
  EXPECT_EQ(Names(*menu, false), (std::vector<std::string>{"Attic", "boiler", "Évent room",
                                                           "Furnace", "Burner", "Igniter"}))
      << "the root collation: case and accents do not split the alphabet";
  // Igniter was listed under Burner, which is under Furnace. The menu rewrites the link on the
  // target itself, so the grouping is one level deep.
  EXPECT_EQ(igniter->targetParent.get(), target) << "a child of a child hangs under the topmost";
  EXPECT_TRUE(Option(*menu, "Furnace")->hasChildren);
  EXPECT_FALSE(Option(*menu, "Attic")->hasChildren);
  EXPECT_FLOAT_EQ(Option(*menu, "Burner")->minHeight(), 35.0f);
  EXPECT_FLOAT_EQ(Option(*menu, "Attic")->minHeight(), 60.0f);
  EXPECT_EQ(Names(*menu, true),
            (std::vector<std::string>{"Attic", "boiler", "Évent room", "Furnace"}))
      << "no target: only the top-level options";
}

TEST_F(TeleporterMenuTest, OnlyTopLevelOptionsGetAPictureOfTheirStartView) {
  InspectionTarget* burner = Listed("Burner", target);
  InspectionTarget* flat = Listed("Panel");
  // With both distances at zero the start view lies no way off from the target; such a target must
  // still get its picture.
  flat->StartDistance = 0.0f;
  flat->MinDistance = 0.0f;
  (void)burner;
  TeleporterMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  // Every option is asked, the child too, so the missing picture of Burner below comes from the
  // option's own rule and not from a skipped call.
  for (const auto& option : menu->teleporterMenuOptions)
    option->RenderPicture();
  for (const char* name : {"Furnace", "Panel"}) {
    SCOPED_TRACE(name);
    TeleporterMenuOption* option = Option(*menu, name);
    ASSERT_TRUE(option->hasPicture());
    EXPECT_EQ(option->image->sprite()->texture()->width(), 64);
    EXPECT_EQ(option->image->sprite()->texture()->height(), 64);
    EXPECT_FALSE(option->placeholder->sceneObject()->activeSelf());
  }
  TeleporterMenuOption* child = Option(*menu, "Burner");
  EXPECT_FALSE(child->hasPicture());
  EXPECT_FALSE(child->image->sceneObject()->activeSelf());
  // Rendering must leave no helper camera behind in the scene, where a search by name would still
  // find it.
  EXPECT_EQ(engine::SceneObject::Find("Camera Furnace"), nullptr) << "the picture camera is gone";
}

TEST_F(TeleporterMenuTest, AskedForPicturesAreRenderedWhenTheMenuIsFirstShown) {
  Listed("Burner", target);
  TeleporterMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  // What the loading stage does for each option.
  for (const auto& option : menu->teleporterMenuOptions)
    option->RequestPicture();
  // A request is only remembered. Drawing waits until Toggle opens the menu, which the next two
  // lines show.
  EXPECT_FALSE(Option(*menu, "Furnace")->hasPicture()) << "nothing is drawn before it shows";
  menu->Toggle(true);
  EXPECT_TRUE(Option(*menu, "Furnace")->hasPicture());
  EXPECT_FALSE(Option(*menu, "Burner")->hasPicture()) << "a child gets none";
  // Once drawn, showing the menu again draws nothing more.
  EXPECT_FALSE(Option(*menu, "Furnace")->RenderRequestedPicture());
}

TEST_F(TeleporterMenuTest, ChildrenShowOnlyAtTheirParentAndOnlyWhenItIsListed) {
  Listed("Burner", target);
  InspectionTarget* basement = Listed("Basement");
  Listed("Sump", basement);
  // Leaving the parent out must take its child along: Sump has no listed option to stand under, so
  // it stays hidden even while the camera is at Basement.
  basement->includeInTeleporter = false;
  TeleporterMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  struct Case {
    InspectionTarget* at;
    std::vector<std::string> shown;
  };
  // The null case runs first, before Inspect has sent the camera to any target. At Furnace its
  // child Burner joins the list; at Basement neither Basement nor Sump appears.
  const std::vector<Case> cases = {
      {nullptr, {"Furnace"}},
      {target, {"Furnace", "Burner"}},
      {basement, {"Furnace"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at ? c.at->LocationName : "nowhere");
    if (c.at != nullptr) {
      Inspect(c.at);
    } else {
      menu->Reset();
    }
    menu->Toggle(true);
    EXPECT_EQ(Names(*menu, true), c.shown);
    // Closing the menu makes the next case open it afresh, so each case is judged by what opening
    // shows.
    menu->Toggle(false);
  }
}

TEST_F(TeleporterMenuTest, AParentKeepsTheWindowOpenAndAnyOtherChoiceClosesIt) {
  Listed("Burner", target);
  TeleporterMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  menu->toggle->isOn(true);
  Option(*menu, "Furnace")->button->onClick.Invoke();
  EXPECT_TRUE(menu->isOpen());
  // The target is set as soon as the button is pressed, while the flight is still ahead.
  EXPECT_EQ(camera->InspectorObject(), target);
  // Burner is checked only once the camera has arrived and orbits; its option is then shown, and
  // choosing it closes the window because it has no children.
  engine::Player::RunUntil([this] { return camera->_orbitActive; }, 120);
  EXPECT_TRUE(Option(*menu, "Burner")->sceneObject()->activeSelf());
  Option(*menu, "Burner")->button->onClick.Invoke();
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(camera->InspectorObject()->LocationName, "Burner");
}

TEST_F(TeleporterMenuTest, TheCurrentTargetAgainIsNotReframed) {
  TeleporterMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  Inspect(target);
  // Counted after Inspect has finished, so only events caused by the repeated teleport could raise
  // the number.
  const size_t before = events.size();
  // Asking for the current target still returns true, because the name was found, though nothing
  // moves. An unknown name returns false and leaves the target alone.
  EXPECT_TRUE(TeleporterMenu::TeleportTo("Furnace"));
  EXPECT_FALSE(engine::TweenManager::Instance().HasTweens(camera)) << "no new flight";
  // The tween check above sees only a flight begun at once; these frames would bring out a late
  // one.
  engine::Player::Run(30);
  EXPECT_EQ(events.size(), before);
  EXPECT_FALSE(TeleporterMenu::TeleportTo("Nowhere"));
  EXPECT_EQ(camera->InspectorObject(), target);
}

TEST_F(TeleporterMenuTest, TheCaptionFollowsTheCameraInTheLocationNamesTranslation) {
  auto* words = Globalization::GlobalizationController::Instance();
  // The words are set before the menu is built. The key is in small letters while the location is
  // called "Furnace", so the lookup must not depend on the capital.
  words->languageDatas["location_names"] = {"location_names", {{"furnace", "Horno"}}};
  InspectionTarget* walk = Listed("Back Door");
  walk->newWalkLocation = true;
  TeleporterMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Option(*menu, "Furnace")->text->text(), "Horno");

  TeleporterMenu::TeleportTo("Furnace");
  engine::Player::RunUntil([this] { return camera->_orbitActive; }, 120);
  engine::Player::Run(1);
  EXPECT_EQ(menu->caption->text(), "Horno");
  EXPECT_TRUE(menu->walkButton->sceneObject()->activeSelf());

  menu->Walk();
  // Walking lets go of the target within the call, and the caption and the button follow without
  // another frame.
  EXPECT_EQ(camera->InspectorObject(), nullptr);
  EXPECT_EQ(menu->caption->text(), "Go To") << "leaving the target resets the caption";
  EXPECT_FALSE(menu->walkButton->sceneObject()->activeSelf());
  TeleporterMenu::TeleportTo("Back Door");
  EXPECT_EQ(camera->InspectorObject(), nullptr) << "a walk location leaves no target";
  EXPECT_EQ(menu->caption->text(), "Go To");
}

TEST_F(TeleporterMenuTest, WithoutTheInspectorListTheMenuHidesItself) {
  // The inspector must be gone before Menu runs, because the menu looks for it while starting.
  engine::Object::DestroyImmediate(inspector->sceneObject());
  EXPECT_EQ(Menu(), nullptr);
}

TEST_F(TeleporterMenuTest, OptionsStandTwoToALineInVR) {
  Listed("Attic");
  Listed("Cellar");
  TeleporterMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  struct Case {
    bool vr;
    int rowMax;
    float height;
  };
  // Three options are listed. One to a line gives three lines, 5 + 3 * 65 + 35 = 235; two to a
  // line gives two, 5 + 2 * 65 + 35 = 170.
  for (const Case& c : std::vector<Case>{{false, 1, 5 + 3 * 65 + 35}, {true, 2, 5 + 2 * 65 + 35}}) {
    SCOPED_TRACE(c.vr);
    // The mode changes on a menu that is already built, so the line length has to be worked out
    // anew at each layout and not kept from start-up.
    engine::Application::isVR(c.vr);
    EXPECT_EQ(menu->rowMax(), c.rowMax);
    menu->SetLayoutHorizontal();
    menu->SetLayoutVertical();
    EXPECT_FLOAT_EQ(menu->popupContentSize.y, c.height);
  }
}

}  // namespace
}  // namespace Quorvanta::ViewHandling::testing
