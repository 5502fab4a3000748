/*
 * Gives UI event tests a canvas, an event system and recorder components, and turns pointer,
 * button and key actions into played frames. A test places boxes in screen pixels, adds recorders
 * to them and moves the pointer; the frame dispatches the events, and the recorders write them to
 * the journal, which the test takes and compares. Input state is global, so the fixture resets it
 * both before and after each test.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/graphics/Image.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {

// Writes every pointer event it receives into the journal as "<object>.<Event>", with
// "(Right)" or "(Middle)" for the other buttons.
class PointerRecorder : public UIBehaviour,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IDropHandler,
                        public IScrollHandler {
 public:
  void OnPointerEnter(PointerEventData& e) override { Note("Enter", e); }
  void OnPointerExit(PointerEventData& e) override { Note("Exit", e); }
  void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(PointerEventData& e) override { Note("Drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }
  void OnDrop(PointerEventData& e) override {
    Note("Drop", e);
    // Kept so that a test can compare the dragged object with the one it expects.
    droppedFrom = e.pointerDrag.get();
  }
  void OnScroll(PointerEventData& e) override {
    Note("Scroll", e);
    scrolled = e.scrollDelta;
  }
  // Null until the first drop arrives.
  SceneObject* droppedFrom = nullptr;
  Vector2 scrolled;

 private:
  // The left button adds no suffix, so plain lines such as "Parent.Down" mean the primary button.
  void Note(const char* what, const PointerEventData& e) {
    std::string line = name() + "." + what;
    if (e.button == PointerEventData::InputButton::Right) line += "(Right)";
    if (e.button == PointerEventData::InputButton::Middle) line += "(Middle)";
    Journal().push_back(line);
  }
};

// Only hover events.
class HoverRecorder : public UIBehaviour, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  // Having no press, drag or scroll interface, this component lets such events pass to a handler
  // further up.
  void OnPointerEnter(PointerEventData&) override { Journal().push_back(name() + ".Enter"); }
  void OnPointerExit(PointerEventData&) override { Journal().push_back(name() + ".Exit"); }
};

// A screen-overlay canvas with a ray caster and an event system; elements are images
// placed by their centre in screen pixels.
class EventTest : public UITest {
 protected:
  // Must run before a derived fixture makes boxes, because Box falls back on the canvas created
  // here.
  void SetUp() override {
    UITest::SetUp();
    Input::Reset();
    canvas = UIFactory::CreateCanvas();
    events = UIFactory::CreateEventSystem();
  }
  void TearDown() override {
    UITest::TearDown();
    // Keeps a button still held at the end of one test from reaching the next.
    Input::Reset();
  }

  // Without a parent the box goes directly on the canvas. The parent must already be in its final
  // place, since its position is read here.
  Image* Box(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    Image* image = UIFactory::CreateImage(parent ? parent : canvas->transform(), name);
    RectTransform* rt = image->rectTransform();
    // Parent-relative placement from screen coordinates (parents sit at their own centre).
    const Vector3 parentCentre = rt->parent()->position();
    // Anchored at the parent's middle, so the offset is the difference of the centres: a box at
    // (560, 560) in a parent at (500, 500) gets (60, 60).
    rt->placement({{.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {centre.x - parentCentre.x, centre.y - parentCentre.y},
                   size});
    return image;
  }

  // One frame with the pointer at `p` and the primary button as given.
  void Pointer(Vector2 p, bool down, int button = 0) {
    // The input has to be set before the frame that reads it. Only the given button changes;
    // another one pressed earlier stays down.
    Input::state().SetMousePosition({p.x, p.y, 0});
    Input::state().SetMouseButton(button, down);
    Player::Frame();
  }
  void Press(Vector2 p, int button = 0) { Pointer(p, true, button); }
  void Release(Vector2 p, int button = 0) { Pointer(p, false, button); }
  // Press and release get a frame each, so the key is seen going down before it goes up.
  void Key(KeyCode key) {
    Input::state().PressKey(key);
    Player::Frame();
    Input::state().ReleaseKey(key);
    Player::Frame();
  }

  // Copies the shared journal and then clears it, so the next call returns only later events.
  std::vector<std::string> TakeJournal() {
    std::vector<std::string> j = Journal();
    Journal().clear();
    return j;
  }
  // Asks the event system directly, topmost hit first, without playing a frame or sending any
  // event.
  std::vector<SceneObject*> HitsAt(Vector2 p) {
    PointerEventData data(events);
    data.position = p;
    std::vector<RaycastResult> results;
    events->RaycastAll(data, results);
    std::vector<SceneObject*> objects;
    for (const RaycastResult& r : results)
      objects.push_back(r.gameObject.get());
    return objects;
  }

  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace engine::testing
