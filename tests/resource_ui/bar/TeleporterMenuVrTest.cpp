// The teleport menu in VR: one option per standing place, named after the place, grouped by
// the places' parents; a choice teleports the rig and the caption names the place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "navigation/inspection/InspectorController.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "tests/navigation/vr/VrTestSupport.h"

namespace Quorvanta::VR::testing {
namespace {

using engine::Player;
using engine::Vector3;
using UI::ResourceUI::TeleporterMenu;
using ViewHandling::InspectionTarget;

// Sets up targets and the standing places that serve them, then checks the menu's options, the
// rig's position and the caption after each choice. Targets and places must be made, and List
// called, before the menu is built. A teleport is complete only after RunFade, so the position is
// read after that. ExpectNear compares each axis to within 0.0001, which leaves room for rounding.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TeleporterMenuVrTest : public VrFixture {
 protected:
  // The location name is set here because TeleportTo finds a target by it.
  InspectionTarget* Named(const std::string& name) {
    InspectionTarget* target = Target(name);
    target->LocationName = name;
    return target;
  }
  // Reads the text on the option and not a target's name, since an option here stands for a place
  // that may serve several targets.
  static std::vector<std::string> Texts(const TeleporterMenu& menu, bool shownOnly) {
    std::vector<std::string> texts;
    for (const auto& option : menu.teleporterMenuOptions) {
      if (!shownOnly || option->sceneObject()->activeSelf()) texts.push_back(option->text->text());
    }
    return texts;
  }
};

TEST_F(TeleporterMenuVrTest, OptionsAreTheStandingPlacesAndAChoiceTeleportsTheRig) {
  InspectionTarget* board = Named("Control board");
  InspectionTarget* valve = Named("Gas valve");
  InspectionTarget* attic = Named("Attic");
  InspectionTarget* burner = Named("Burner");
  Named("Loose end");            // no standing place: no option
  burner->targetParent = board;  // flat grouping; VR groups by the places instead
  // Two targets share this place, yet it gives one option.
  VrInspectorLocation* front = Place("Front", Vector3(1.0f, 0.0f, 1.0f), {board, valve});
  Place("Up the ladder", Vector3(0.0f, 3.0f, 0.0f), {attic});
  VrInspectorLocation* inside = Place("Inside", Vector3(4.0f, 0.0f, 2.0f), {burner});
  inside->targetParent = front;
  List();
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas();
  TeleporterMenu::Build(canvas->transform());
  Player::Run(1);
  TeleporterMenu* menu = TeleporterMenu::Instance();
  ASSERT_NE(menu, nullptr);

  EXPECT_EQ(burner->targetParent.get(), nullptr) << "VR clears the targets' parents";
  // The order is not that of the shown names, or Front would come first. The tests below rely on
  // it by index: 0 is Up the ladder, 1 is Front, 2 is Inside.
  EXPECT_EQ(Texts(*menu, false), (std::vector<std::string>{"Up the ladder", "Front", "Inside"}));
  EXPECT_EQ(Texts(*menu, true), (std::vector<std::string>{"Up the ladder", "Front"}))
      << "no current place: only places without a parent place";
  EXPECT_TRUE(menu->teleporterMenuOptions.at(1)->hasChildren);
  EXPECT_TRUE(menu->teleporterMenuOptions.at(2)->isChild());
  // All options are asked for a picture, so it is the option for the child place that declines.
  for (const auto& option : menu->teleporterMenuOptions)
    option->RenderPicture();
  EXPECT_TRUE(menu->teleporterMenuOptions.at(1)->hasPicture());
  EXPECT_FALSE(menu->teleporterMenuOptions.at(2)->hasPicture()) << "a child place gets none";
  EXPECT_FLOAT_EQ(menu->teleporterMenuOptions.at(0)->text->fontSize(), 14.0f);
  EXPECT_EQ(menu->rowMax(), 2);

  menu->Toggle(true);
  // Inside is still hidden at this point, as there is no current place; the click is raised on its
  // button directly.
  menu->teleporterMenuOptions.at(2)->button->onClick.Invoke();
  RunFade();
  ExpectNear(rigObject->transform()->position(), Vector3(4.0f, 0.0f, 2.0f));
  EXPECT_EQ(menu->locationText, "Inside");
  // Being at a child place shows that child next to the top-level places.
  EXPECT_EQ(Texts(*menu, true), (std::vector<std::string>{"Up the ladder", "Front", "Inside"}));
  EXPECT_FALSE(menu->isOpen());

  // The automated player's way in: by a target's location name.
  EXPECT_TRUE(TeleporterMenu::TeleportTo("Gas valve"));
  RunFade();
  // Gas valve is the second target of Front, so the rig lands on Front's position and the caption
  // names the place, not the valve.
  ExpectNear(rigObject->transform()->position(), Vector3(1.0f, 0.0f, 1.0f));
  EXPECT_EQ(menu->locationText, "Front");
  EXPECT_FALSE(TeleporterMenu::TeleportTo("Nowhere"));
  // A failed lookup leaves the caption on the last place reached.
  EXPECT_EQ(menu->locationText, "Front");
}

}  // namespace
}  // namespace Quorvanta::VR::testing
