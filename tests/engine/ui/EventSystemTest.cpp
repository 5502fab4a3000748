/*
 * Drives the UI event system with simulated input and checks which handlers run, in what order,
 * and what a raycast hits. Most pointer tests set the mouse state and play one frame; recorders on
 * the boxes then append lines to a shared journal, which the test takes and compares. Taking the
 * journal empties it, so a test that compares exact lists first drains the hover lines left by
 * moving into place. The raycast tests play no frame and query the event system directly, reading
 * the hits from topmost to lowest.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphics/Mask.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "tests/engine/ui/EventTestSupport.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Parent covers 400 to 600 on both axes, Child 475 to 525, and Zone 800 to 1000 by 400 to 600. The
// coordinates in the tests rely on these edges.
class EventSystemTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    // A 200 x 200 button-like parent at (500, 500) holding a 50 x 50 label at its centre,
    // and a drop zone at (900, 500).
    parent = Box("Parent", nullptr, {500, 500}, {200, 200});
    parent->sceneObject()->AddComponent<PointerRecorder>();
    child = Box("Child", parent->transform(), {500, 500}, {50, 50});
    // Child handles hovering only, so a press, drag or scroll that hits it has to climb to Parent
    // to find a handler.
    child->sceneObject()->AddComponent<HoverRecorder>();
    zone = Box("Zone", nullptr, {900, 500}, {200, 200});
    zone->sceneObject()->AddComponent<PointerRecorder>();
    Pointer({10, 10}, false);  // start over nothing
    TakeJournal();
  }

  // Borrowed pointers to components of the scene objects built in SetUp; destroying such an object
  // leaves its pointer unusable.
  Image* parent = nullptr;
  Image* child = nullptr;
  Image* zone = nullptr;
};

TEST_F(EventSystemTest, AClickGoesToTheNearestHandlerInOrder) {
  Pointer({500, 500}, false);
  // Enter runs from the innermost object outwards, and both objects count as hovered although only
  // Child is on top.
  EXPECT_EQ(TakeJournal(), (Lines{"Child.Enter", "Parent.Enter"}));
  EXPECT_TRUE(events->IsPointerOverGameObject());
  Press({500, 500});
  EXPECT_EQ(TakeJournal(), (Lines{"Parent.Down"}));
  Release({500, 500});
  // Up comes before Click, and both go to the object that took the press.
  EXPECT_EQ(TakeJournal(), (Lines{"Parent.Up", "Parent.Click"}));
  Pointer({10, 10}, false);
  EXPECT_EQ(TakeJournal(), (Lines{"Child.Exit", "Parent.Exit"}));
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, EnterAndExitStopAtTheCommonAncestor) {
  Pointer({500, 500}, false);
  TakeJournal();
  // Parent is the common ancestor of the old and new target, so it gets neither Exit nor Enter.
  Pointer({450, 450}, false);  // off the child, still over the parent
  EXPECT_EQ(TakeJournal(), (Lines{"Child.Exit"}));
  Pointer({500, 500}, false);
  EXPECT_EQ(TakeJournal(), (Lines{"Child.Enter"}));
  // Zone shares no hovered box with Child, so the whole old chain exits, deepest first, before
  // Zone is entered.
  Pointer({900, 500}, false);
  EXPECT_EQ(TakeJournal(), (Lines{"Child.Exit", "Parent.Exit", "Zone.Enter"}));
}

TEST_F(EventSystemTest, AReleaseElsewhereIsNoClick) {
  Press({500, 500});
  Release({450, 450});  // over the parent, not dragged (the pointer jumped): a click
  Lines j = TakeJournal();
  // Counted rather than compared as a list, because the journal also holds hover and press lines
  // here.
  EXPECT_EQ(std::count(j.begin(), j.end(), "Parent.Click"), 1);
  Press({500, 500});
  // Moving with the button held takes the pointer off Parent. The release still sends Up to the
  // pressed object, but no Click.
  Pointer({1500, 900}, true);
  Release({1500, 900});
  j = TakeJournal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "Parent.Click"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "Parent.Up"), 1);
}

TEST_F(EventSystemTest, ADragBeginsAfterTenPixelsAndEndsWithADrop) {
  Press({500, 500});
  Pointer({505, 505}, true);  // 7.07 pixels: no drag yet
  // Lets Up and Click through as well, so the last check can prove where Up falls among the drag
  // events and that no Click follows a drag.
  auto isDrag = [](const std::string& s) {
    return s.find("Drag") != std::string::npos || s.find("Drop") != std::string::npos ||
           s.find("Up") != std::string::npos || s.find("Click") != std::string::npos;
  };
  // Takes the whole journal and drops the hover and Down lines, so what one call filters out is
  // gone for the next.
  auto filtered = [&] {
    Lines out;
    for (const std::string& s : TakeJournal()) {
      if (isDrag(s)) out.push_back(s);
    }
    return out;
  };
  EXPECT_EQ(filtered(), Lines{});
  // The threshold is inclusive: a distance of exactly 10 starts the drag, and the first Drag
  // follows BeginDrag in the same frame.
  Pointer({510, 500}, true);  // 10 pixels from the press
  EXPECT_EQ(filtered(), (Lines{"Parent.BeginDrag", "Parent.Drag"}));
  Pointer({510, 500}, true);  // no movement, no drag event
  EXPECT_EQ(filtered(), Lines{});
  Pointer({900, 500}, true);
  EXPECT_EQ(filtered(), (Lines{"Parent.Drag"}));
  Release({900, 500});
  // The drop target hears of the drop before the source gets EndDrag, so a source can still rely
  // on its drag state during Drop.
  EXPECT_EQ(filtered(), (Lines{"Parent.Up", "Zone.Drop", "Parent.EndDrag"}));
  EXPECT_EQ(zone->sceneObject()->GetComponent<PointerRecorder>()->droppedFrom,
            parent->sceneObject());
}

TEST_F(EventSystemTest, SecondaryButtonEventsCarryTheirButton) {
  Pointer({500, 500}, false);
  TakeJournal();
  // Button index 1 is the right button, which the recorder marks with a suffix.
  Press({500, 500}, 1);
  Release({500, 500}, 1);
  EXPECT_EQ(TakeJournal(),
            (Lines{"Parent.Down(Right)", "Parent.Up(Right)", "Parent.Click(Right)"}));
}

TEST_F(EventSystemTest, ScrollGoesToTheNearestScrollHandler) {
  // Scroll is added before the frame that moves the pointer in, so one frame yields the Enter
  // lines and then Scroll; hence the look at the last line only.
  Input::state().AddScroll({0, 2});
  Pointer({500, 500}, false);
  const Lines j = TakeJournal();
  EXPECT_EQ(j.back(), "Parent.Scroll");
  EXPECT_TRUE(Near(parent->sceneObject()->GetComponent<PointerRecorder>()->scrolled, {0, 2}));
}

TEST_F(EventSystemTest, EventsSentByCodeReachHandlersUpTheHierarchy) {
  PointerEventData data(events);
  data.position = {500, 500};
  // Climbs from Child to the first object with a click handler and returns that object. No frame
  // is played; the handler runs inside the call.
  SceneObject* handler = ExecuteEvents::ExecuteHierarchy(child->sceneObject(), data,
                                                         ExecuteEvents::pointerClickHandler);
  EXPECT_EQ(handler, parent->sceneObject());
  // Execute looks at the given object alone, so it reports false for Child instead of climbing to
  // Parent.
  EXPECT_FALSE(
      ExecuteEvents::Execute(child->sceneObject(), data, ExecuteEvents::pointerClickHandler));
  EXPECT_TRUE(
      ExecuteEvents::Execute(parent->sceneObject(), data, ExecuteEvents::pointerDownHandler));
  EXPECT_EQ(TakeJournal(), (Lines{"Parent.Click", "Parent.Down"}));
  // A disabled handler gets nothing.
  parent->sceneObject()->GetComponent<PointerRecorder>()->enabled(false);
  EXPECT_FALSE(
      ExecuteEvents::Execute(parent->sceneObject(), data, ExecuteEvents::pointerDownHandler));
}

// Destroys its own object when clicked, as a dialog's close button does.
class SelfDestroyer : public UIBehaviour, public IPointerClickHandler, public IPointerUpHandler {
 public:
  // The exception must end up in the log and must not keep later components on the same object
  // from getting the event.
  void OnPointerUp(PointerEventData&) override { throw std::runtime_error("up failed"); }
  // The object is gone before this call returns, while the dispatcher still has the recorder after
  // it to visit.
  void OnPointerClick(PointerEventData&) override { Object::DestroyImmediate(sceneObject()); }
};

TEST_F(EventSystemTest, HandlersThatThrowOrDestroyTheirObjectDoNotStopDispatch) {
  // Close covers 550 to 570, inside Parent but clear of Child, so it is the top hit at (560, 560).
  Image* close = Box("Close", parent->transform(), {560, 560}, {20, 20});
  close->sceneObject()->AddComponent<SelfDestroyer>();
  // Added after the SelfDestroyer on purpose: the checks on Close.Up and Close.Click depend on
  // this recorder coming second.
  close->sceneObject()->AddComponent<PointerRecorder>();
  Press({560, 560});
  Release({560, 560});
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "up failed"));
  const Lines j = TakeJournal();
  // The recorder after the thrower still got the release; nothing ran on the destroyed
  // object after its click.
  EXPECT_NE(std::find(j.begin(), j.end(), "Close.Up"), j.end());
  EXPECT_EQ(std::find(j.begin(), j.end(), "Close.Click"), j.end());
  EXPECT_EQ(parent->transform()->Find("Close"), nullptr);
  // Close was the hovered object when it was destroyed, so this move makes the event system leave
  // an object that no longer exists.
  Pointer({500, 500}, false);  // the event system carries on
  Player::Run(2);
  EXPECT_TRUE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, HitsComeOnTopFirst) {
  EXPECT_EQ(HitsAt({500, 500}),
            (std::vector<SceneObject*>{child->sceneObject(), parent->sceneObject()}));
  Image* cover = Box("Cover", nullptr, {500, 500}, {20, 20});  // a later sibling of Parent
  EXPECT_EQ(HitsAt({500, 500}).front(), cover->sceneObject());
  // An image that is no raycast target drops out of the hits, uncovering what lies below it.
  cover->raycastTarget = false;
  EXPECT_EQ(HitsAt({500, 500}).front(), child->sceneObject());

  // A canvas sorted higher comes first, wherever it sits in the hierarchy.
  Canvas* top = UIFactory::CreateCanvas("Top");
  top->sortingOrder(3);
  Image* popup = Box("Popup", top->transform(), {500, 500}, {10, 10});
  EXPECT_EQ(HitsAt({500, 500}).front(), popup->sceneObject());
  // A nested canvas overriding the sorting, under the lower canvas.
  SceneObject* holderObject = UIFactory::CreateUIObject("Holder", parent->transform());
  auto* holder = static_cast<RectTransform*>(holderObject->transform());
  auto* nested = holder->sceneObject()->AddComponent<Canvas>();
  nested->overrideSorting(true);
  nested->sortingOrder(9);
  // A nested canvas is hit only through a ray caster of its own. With it, order 9 beats the 3 of
  // the Top canvas.
  holder->sceneObject()->AddComponent<GraphicRaycaster>();
  Image* badge = Box("Badge", holder->transform(), {500, 500}, {4, 4});
  EXPECT_EQ(HitsAt({500, 500}).front(), badge->sceneObject());
  // Casts by hand because HitsAt keeps only the objects and loses the distances.
  for (const RaycastResult& r : [&] {
         PointerEventData d(events);
         d.position = {500, 500};
         std::vector<RaycastResult> out;
         events->RaycastAll(d, out);
         return out;
       }()) {
    EXPECT_FLOAT_EQ(r.distance, 0.0f);  // screen-space canvases
  }
}

// Between canvases of one sorting order the later in the hierarchy is on top; the order
// each cast sorts the canvases in lasts that cast only, so a reorder between casts counts.
TEST_F(EventSystemTest, CanvasesOfOneSortingOrderFollowTheHierarchyFromCastToCast) {
  Canvas* first = UIFactory::CreateCanvas("First");
  // Under and Over have the same place and size, so only the order of their canvases decides which
  // comes first.
  Image* under = Box("Under", first->transform(), {500, 500}, {10, 10});
  Canvas* second = UIFactory::CreateCanvas("Second");
  Image* over = Box("Over", second->transform(), {500, 500}, {10, 10});
  EXPECT_EQ(HitsAt({500, 500}).front(), over->sceneObject());
  first->transform()->SetAsLastSibling();
  EXPECT_EQ(HitsAt({500, 500}).front(), under->sceneObject());
  second->transform()->SetAsLastSibling();
  EXPECT_EQ(HitsAt({500, 500}).front(), over->sceneObject());
}

TEST_F(EventSystemTest, NestedCanvasWithoutItsOwnRaycasterIsNotHit) {
  // The nested canvas takes Child's image away from the outer canvas's ray caster, leaving Parent
  // as the only hit.
  auto* nested = child->sceneObject()->AddComponent<Canvas>();
  (void)nested;
  EXPECT_EQ(HitsAt({500, 500}), (std::vector<SceneObject*>{parent->sceneObject()}));
  child->sceneObject()->AddComponent<GraphicRaycaster>();
  EXPECT_EQ(HitsAt({500, 500}).front(), child->sceneObject());
}

// Parent gets a group in every case; Child gets one only with childHasGroup, and
// childIgnoresParents matters only then. The last two fields are the expected hits.
struct GroupBlockCase {
  const char* label;
  bool parentBlocks;
  bool childHasGroup;
  bool childIgnoresParents;
  bool parentHit, childHit;
};

TEST_F(EventSystemTest, CanvasGroupsBlockRaycastsBelowThem) {
  // In the third case Child's group cuts off Parent's setting and blocks by default, so Child is
  // hit alone. In the fourth Parent's false still reaches Child, although Child's own group
  // blocks.
  const std::vector<GroupBlockCase> cases = {
      {"blocking", true, false, false, true, true},
      {"not blocking", false, false, false, false, false},
      {"child ignores the parent's group", false, true, true, false, true},
      {"child group without ignoring", false, true, false, false, false},
  };
  for (const GroupBlockCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto* group = parent->sceneObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts(c.parentBlocks);
    CanvasGroup* childGroup = nullptr;
    if (c.childHasGroup) {
      childGroup = child->sceneObject()->AddComponent<CanvasGroup>();
      childGroup->ignoreParentGroups(c.childIgnoresParents);
    }
    const std::vector<SceneObject*> hits = HitsAt({500, 500});
    auto has = [&](SceneObject* o) { return std::find(hits.begin(), hits.end(), o) != hits.end(); };
    EXPECT_EQ(has(parent->sceneObject()), c.parentHit);
    EXPECT_EQ(has(child->sceneObject()), c.childHit);
    // The cases share the same boxes, so the groups must go at once or they would add up in the
    // next case.
    Object::DestroyImmediate(group);
    if (childGroup) Object::DestroyImmediate(childGroup);
  }
}

TEST_F(EventSystemTest, MasksClipHitsToTheirRectangle) {
  // The child grows past its parent; a mask on the parent clips it.
  child->rectTransform()->sizeDelta({400, 400});
  // Child now covers 300 to 700, so x = 350 lies on Child but left of Parent's edge at 400.
  EXPECT_EQ(HitsAt({350, 500}), (std::vector<SceneObject*>{child->sceneObject()}));
  auto* mask = parent->sceneObject()->AddComponent<Mask>();
  EXPECT_EQ(HitsAt({350, 500}), std::vector<SceneObject*>{});
  EXPECT_EQ(HitsAt({450, 500}).front(), child->sceneObject());  // inside the mask
  mask->showMaskGraphic = false;  // hidden, still clipping and hittable
  EXPECT_EQ(HitsAt({450, 500}).back(), parent->sceneObject());
  mask->enabled(false);
  EXPECT_EQ(HitsAt({350, 500}), (std::vector<SceneObject*>{child->sceneObject()}));

  auto* clip = parent->sceneObject()->AddComponent<RectMask2D>();
  // The third component insets the right edge: 600 - 150 = 450. So 420 is hit and 460 is not, even
  // though 460 is still on Parent, whose own image is clipped too.
  clip->padding = Vector4(0, 0, 150, 0);  // only the left 50 of the parent's 200
  EXPECT_EQ(HitsAt({350, 500}), std::vector<SceneObject*>{});
  EXPECT_FALSE(HitsAt({420, 500}).empty());
  EXPECT_TRUE(HitsAt({460, 500}).empty());
}

TEST_F(EventSystemTest, WorldSpaceHitsCarryTheirDistance) {
  Object::DestroyImmediate(zone->sceneObject());  // it covers the screen's centre
  SceneObject* eye = SceneObject::Create("Eye");
  auto* camera = eye->AddComponent<Camera>();
  eye->transform()->position({0, 0, -10});
  Canvas* world = UIFactory::CreateCanvas("World", RenderMode::WorldSpace);
  world->worldCamera(camera);
  RectTransform* rt = world->rectTransform();
  rt->sizeDelta({4, 4});
  rt->position({0, 0, 0});
  // The image sits on the canvas object itself and fills its 4 x 4 units around the origin,
  // straight ahead of the camera.
  world->sceneObject()->AddComponent<Image>();
  const Vector2 centre(static_cast<float>(Screen::width()) / 2,
                       static_cast<float>(Screen::height()) / 2);
  PointerEventData data(events);
  data.position = centre;
  std::vector<RaycastResult> results;
  events->RaycastAll(data, results);
  // Stops the test on a wrong count, since the next lines read the first result.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].gameObject.get(), world->sceneObject());
  // The camera is 10 units from the canvas plane, and the ray starts at the near plane, so that
  // much is missing from the distance.
  EXPECT_NEAR(results[0].distance, 10.0f - camera->nearClipPlane, 1e-3f);  // from the near plane
  EXPECT_TRUE(Near(results[0].worldPosition, {0, 0, 0}, 1e-3f));
}

}  // namespace
}  // namespace engine::testing
