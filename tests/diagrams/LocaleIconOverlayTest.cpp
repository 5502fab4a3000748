/*
 * Checks how a locale icon follows the circuit node it is bound to. The tests add icons to a
 * diagram view, change the state of the node and read the icon's glyph, colour, markers and menu.
 * Overrides stored in the icon's properties come before the defaults of the node's type, and
 * entries that are missing or of the wrong kind fall back to them. The menu also depends on the
 * logged-in user, a process-wide value that LogIn replaces and TearDown clears.
 */
#include <gtest/gtest.h>

#include "platform/User.h"
#include "platform/UserBridge.h"
#include "tests/diagrams/DiagramFixture.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

using Electrical::StateName;

class LocaleIconOverlayTest : public DiagramTest {
 protected:
  // The user is shared by the whole process, so it is dropped after each test; a login would
  // otherwise decide the menu rows of the next one.
  void TearDown() override {
    WebPlatform::UserBridge::user().reset();
    DiagramTest::TearDown();
  }
  // A learner still has a member and a role, only without permissions, so the two logins differ in
  // the "SceneCreate" permission alone.
  static void LogIn(bool admin) {
    auto user = std::make_shared<WebPlatform::User>();
    user->member = std::make_shared<WebPlatform::Member>();
    user->member->role = std::make_shared<WebPlatform::Role>();
    if (admin) user->member->role->permissions = {"SceneCreate"};
    WebPlatform::UserBridge::user() = user;
  }
};

// A top node gives its own name. A child is prefixed with its parent's name and two spaces.
TEST_F(LocaleIconOverlayTest, TheIconIsNamedAfterItsNodeAndItsParent) {
  auto& top = Icon(0, {0, 0});
  EXPECT_EQ(top.objectName, "Lamp");
  auto& child = view->AddLocaleIcon(IconRecord({0, 0}), {4, 0}, {1, 1});
  EXPECT_EQ(child.objectName, "Lamp  " + At({0, 0})->name);
}

// No node has path {9}. The icon still gets a default glyph and white colour and keeps the path it
// was given, and the view still reports its locales as drawn, so one bad record does not hold up
// the diagram.
TEST_F(LocaleIconOverlayTest, AnUnresolvedPathLeavesTheIconUnboundAndUnready) {
  auto& icon = Icon(9, {0, 0});
  EXPECT_EQ(icon.loc(), nullptr);
  EXPECT_EQ(icon.icon, WiringDiagramIconEnum::CLOSEDSWITCH);
  EXPECT_EQ(icon.color, engine::Color::white);
  EXPECT_FALSE(icon.terminalsReady);
  EXPECT_EQ(icon.locale(), (std::vector<int32_t>{9}));
  EXPECT_TRUE(view->localesDrawn());
}

// Node 2 shows an open switch when normal and a closed one when active. Overrides are looked up by
// the name of the current state, so the "active" entries have no effect once the node is normal
// again.
TEST_F(LocaleIconOverlayTest, GlyphAndColourFollowTheStateAndTheOverrides) {
  auto& icon = Icon(2, {0, 0});
  EXPECT_EQ(icon.icon, WiringDiagramIconEnum::OPENSWITCH);
  EXPECT_FALSE(icon.glyph.empty());
  // A state without an entry shows the normal glyph.
  At({2})->TransitionToState(StateName::faulted);
  EXPECT_EQ(icon.icon, WiringDiagramIconEnum::OPENSWITCH);
  At({2})->TransitionToState(StateName::active);
  EXPECT_EQ(icon.icon, WiringDiagramIconEnum::CLOSEDSWITCH);

  PropertyDataExtensions::SetPropertyData(
      icon.properties,
      std::make_shared<IntPropertyData>("overrideicon_active",
                                        static_cast<int32_t>(WiringDiagramIconEnum::DIMMER)));
  PropertyDataExtensions::SetPropertyData(
      icon.properties,
      std::make_shared<ColorPropertyData>("overridecolor_active", engine::Color::red));
  // Another kind under the key counts as absent.
  PropertyDataExtensions::SetPropertyData(
      icon.properties, std::make_shared<FloatPropertyData>("overrideicon_normal", 3.0f));
  // The properties were edited behind the icon's back, so the state handler is called by hand to
  // make it read them.
  icon.OnLocaleStateChange();
  EXPECT_EQ(icon.icon, WiringDiagramIconEnum::DIMMER);
  EXPECT_EQ(icon.color, engine::Color::red);
  At({2})->TransitionToState(StateName::normal);
  EXPECT_EQ(icon.icon, WiringDiagramIconEnum::OPENSWITCH);
}

// A coordinate or rotation of -1 means "leave as it is", which is why 0 remains usable as a real
// value.
TEST_F(LocaleIconOverlayTest, TerminalOverridesMoveOnlyTheGivenCoordinates) {
  auto& icon = Icon(0, {0, 0});
  ASSERT_EQ(icon.terminals.size(), 2u);
  EXPECT_TRUE(icon.terminalsReady);
  EXPECT_EQ(icon.terminals[0]->anchor.x, 0.1f);
  // One entry for two terminals: the short list is allowed, and its -1 keeps x at 0.1 while y
  // moves to 0.3.
  icon.terminalLocationOverrides({{-1, 0.3f}});
  icon.terminalRotationOverrides({0, -1});
  EXPECT_EQ(icon.terminals[0]->anchor.x, 0.1f);
  EXPECT_EQ(icon.terminals[0]->anchor.y, 0.3f);
  EXPECT_EQ(icon.terminals[1]->anchor.x, 0.9f);  // beyond the list: the type's place
  // Set by hand to something other than the default, so that the -1 below can be seen to keep it.
  icon.terminals[1]->rotation = 45;
  icon.terminalLocationOverrides({{0, -1}, {0.5f, 0.5f}});
  icon.terminalRotationOverrides({0, -1});
  EXPECT_EQ(icon.terminals[0]->anchor.x, 0.0f);  // an x of exactly 0 applies
  EXPECT_EQ(icon.terminals[0]->rotation, 0);
  EXPECT_EQ(icon.terminals[1]->rotation, 45);  // -1 leaves it
  EXPECT_EQ(icon.terminals[1]->index(), 1);
  EXPECT_EQ(view->terminals.size(), 2u);
  EXPECT_FALSE(icon.terminals[0]->visible());
  // Terminal markers show in edit mode, while the icon itself does not react to the pointer there.
  view->SetEditMode(true);
  EXPECT_TRUE(icon.terminals[0]->visible());
  EXPECT_FALSE(icon.interactable);
}

TEST_F(LocaleIconOverlayTest, AGuidBindingRewritesTheStoredPath) {
  // The GUID is given to the node before the icon is added, since the icon is bound at that point.
  // It wins over the path: the record says {0}, the icon binds to node 1 and its stored path
  // becomes {1}.
  At({1})->guid = engine::Guid::Parse("0a0b0c0d-0000-0000-0000-000000000002").value();
  PropertyBag record = IconRecord({0});
  record.push_back(std::make_shared<StringPropertyData>("localeGuid", At({1})->guid.ToString()));
  auto& icon = view->AddLocaleIcon(record, {0, 0}, {2, 2});
  EXPECT_EQ(icon.loc(), At({1}));
  EXPECT_EQ(icon.locale(), (std::vector<int32_t>{1}));
  // Not a GUID: counts as absent.
  PropertyBag bad = IconRecord({0});
  bad.push_back(std::make_shared<StringPropertyData>("localeGuid", "not-a-guid"));
  EXPECT_EQ(view->AddLocaleIcon(bad, {4, 0}, {2, 2}).loc(), At({0}));
}

// A learner can only navigate. An admin also gets the fault row, and the row for switching to
// active appears for the switch but not for the lamp. Admin edit mode or a location of -1 empties
// the menu.
TEST_F(LocaleIconOverlayTest, TheMenuRowsDependOnRoleNodeAndState) {
  struct Case {
    bool admin;
    int32_t top;
    bool adminEditMode;
    int32_t location;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {false, 2, false, 0, {"Go to component"}},
      {true, 2, false, 0, {"Go to component", "Toggle fault on", "Toggle to active"}},
      {true, 0, false, 0, {"Go to component", "Toggle fault on"}},
      {true, 2, true, 0, {}},
      {true, 2, false, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.top) + (c.admin ? " admin" : " learner"));
    LogIn(c.admin);
    auto& icon = Icon(c.top, {0, 0});
    icon.location(c.location);
    std::vector<std::string> got;
    for (const auto& row : icon.UserDropdownOptions(c.adminEditMode))
      got.push_back(row.text);
    EXPECT_EQ(got, c.rows);
  }
  LogIn(true);
  auto& icon = Icon(2, {0, 0});
  icon.location(0);
  // The row texts name the state a click leads to, so they flip once the node is active or
  // faulted.
  ASSERT_TRUE(icon.ToggleState(StateName::active));
  EXPECT_EQ(icon.UserDropdownOptions(false).back().text, "Toggle to normal");
  icon.ToggleState(StateName::faulted);
  EXPECT_EQ(icon.UserDropdownOptions(false)[1].text, "Toggle fault off");
}

// The indicator is switched on by a call but goes off by itself, through the icon's reaction to
// the node's change of state.
TEST_F(LocaleIconOverlayTest, TheFaultIndicatorHidesOnceTheNodeIsNotFaulted) {
  LogIn(true);
  auto& icon = Icon(0, {0, 0});
  At({0})->TransitionToState(StateName::faulted);
  icon.FaultIndicator();
  EXPECT_TRUE(icon.faultIndicatorEnabled);
  At({0})->TransitionToState(StateName::normal);
  EXPECT_FALSE(icon.faultIndicatorEnabled);
}

TEST_F(LocaleIconOverlayTest, DetachedEventsStopFollowingTheNode) {
  auto& icon = Icon(2, {0, 0});
  icon.DetachEvents();
  At({2})->TransitionToState(StateName::active);
  EXPECT_EQ(icon.icon, WiringDiagramIconEnum::OPENSWITCH);
  icon.AttachEvents();
  // The node is already active from the detached phase, so it goes to normal first; the second
  // transition is then a real change that the icon can follow.
  At({2})->TransitionToState(StateName::normal);
  At({2})->TransitionToState(StateName::active);
  EXPECT_EQ(icon.icon, WiringDiagramIconEnum::CLOSEDSWITCH);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
