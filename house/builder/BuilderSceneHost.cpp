/*
 * Runs the house builder on the screen by turning the engine's input and panel presses into calls
 * on the authoring host. A service calls Tick once a frame: it opens the guides, forwards the
 * pointer, recompiles the house if dirty_ is set, closes the guides, aligns the overlay camera and
 * hands the inspector fresh rows. Pointer releases, panel actions and script steps share dirty_,
 * so their mesh work waits for a Tick. Scripted pointer steps write the engine's input state and
 * call the given frame function, which has to run a Tick for the builder to see them.
 */
#include "house/builder/BuilderSceneHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/PictureEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/rect/RectTransform.h"
#include "house/Corner.h"
#include "house/HouseModel.h"
#include "house/Level.h"
#include "house/builder/BuilderHandles.h"
#include "house/builder/BuilderInspector.h"
#include "house/builder/EditRailingState.h"
#include "house/builder/EditRoofState.h"
#include "house/builder/EditStairState.h"
#include "house/builder/EditorHouseView.h"
#include "house/builder/LayFloorsState.h"
#include "house/builder/ModFloorEditState.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/ModMoveWallState.h"
#include "house/builder/ModPlaceCutout.h"
#include "house/builder/ModPlaceWallState.h"
#include "house/builder/PlaceRailingState.h"
#include "house/builder/PlaceRoofState.h"
#include "house/builder/PlaceStairsState.h"
#include "house/builder/SceneGuideDrawer.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;
using Json = BuilderSceneHost::Json;

// One editing state: the name handed to changeState, the caption on its panel button, and a test
// for whether a state is of that type.
struct StateEntry {
  const char* name;
  const char* caption;
  bool (*is)(IModState*);
};

template <class T>
bool Is(IModState* state) {
  // The cast alone would also accept a class derived from T, so typeid asks for the exact type. A
  // null state fails the cast, and typeid is then not reached.
  return dynamic_cast<T*>(state) != nullptr && typeid(*state) == typeid(T);
}

// ShowPanel lays the states out two to a row in this order, so moving an entry moves its button.
// The table is built on the first call.
const std::vector<StateEntry>& States() {
  static const std::vector<StateEntry> kStates = {
      {"ModDefaultState", "Select", Is<ModDefaultState>},
      {"ModPlaceWallState", "Walls", Is<ModPlaceWallState>},
      {"ModMoveWallState", "Move walls", Is<ModMoveWallState>},
      {"ModPlaceCutout", "Wall cut-outs", Is<ModPlaceCutout>},
      {"LayFloorsState", "Floors", Is<LayFloorsState>},
      {"ModFloorEditState", "Edit floors", Is<ModFloorEditState>},
      {"PlaceRoofState", "Roofs", Is<PlaceRoofState>},
      {"EditRoofState", "Edit roofs", Is<EditRoofState>},
      {"PlaceStairsState", "Stairs", Is<PlaceStairsState>},
      {"EditStairState", "Edit stairs", Is<EditStairState>},
      {"PlaceRailingState", "Railings", Is<PlaceRailingState>},
      {"EditRailingState", "Edit railings", Is<EditRailingState>},
  };
  return kStates;
}

const char* CaptionOf(IModState* state) {
  for (const StateEntry& entry : States()) {
    if (state != nullptr && entry.is(state)) return entry.caption;
  }
  // Reached for a null state and for a state that no entry matches.
  return "Select";
}

std::optional<Vector3> Point(const Json& value) {
  // Exactly three numbers are accepted, integers included; the types are checked before get so
  // that a wrong one gives nullopt instead of an exception.
  if (!value.is_array() || value.size() != 3) return std::nullopt;
  for (const auto& v : value) {
    if (!v.is_number()) return std::nullopt;
  }
  return Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

// A field's step for its "-" and "+" buttons: about a fortieth of its range, rounded down
// to 0.01, 0.05, 0.1 or 0.5.
float StepOf(float minimum, float maximum) {
  // Bounds of 0 and 10 want 0.25, so 0.05 and 0.1 fit and 0.5 does not: the step is 0.1. Bounds of
  // 0 and 1 want 0.025, below the first candidate, and keep 0.01. The candidates must stay in
  // rising order, since the last one that fits wins.
  const float wanted = (maximum - minimum) / 40.0f;
  float step = 0.01f;
  for (float s : {0.05f, 0.1f, 0.5f}) {
    if (s <= wanted) step = s;
  }
  return step;
}

std::string Number(float value) {
  char text[32];
  // Two decimals show even the smallest step of 0.01. snprintf cuts a very long number to the
  // buffer and still ends it with a zero.
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

const engine::Color kBackground{0.82f, 0.85f, 0.88f, 1.0f};

}  // namespace

BuilderSceneHost::BuilderSceneHost() {
  guides_ = std::make_unique<SceneGuideDrawer>();
  inspector_ = std::make_unique<BuilderInspector>();
  light_ = engine::SceneObject::Create("Builder Light");
  auto* light = light_->AddComponent<engine::Light>();
  light->type = engine::LightType::Directional;
  light->intensity = 1.1f;
  light_->transform()->rotation(engine::Quaternion::Euler(55.0f, 30.0f, 0.0f));
  // The panel takes the pointer through an event system; a window's own one serves too.
  if (engine::EventSystem::current() == nullptr) {
    // events_ stays null when another event system was found, so the destructor destroys just the
    // one made here.
    events_ = engine::UIFactory::CreateEventSystem()->sceneObject();
  }
  // Connected last, because Tick uses guides_ and inspector_ without checking them.
  tick_ = engine::Player::AddService(engine::PlayerStage::Tweens,
                                     engine::Delegate<>([this] { Tick(); }));
}

BuilderSceneHost::~BuilderSceneHost() {
  // First of all, as the callback holds this and would reach objects destroyed below.
  tick_.Disconnect();
  // The view has a plain pointer to guides_. Members die in reverse order, so guides_ goes before
  // host_ and the view must let go of it here.
  host_.view().setDrawer(nullptr);
  if (light_ != nullptr) engine::Object::DestroyImmediate(light_);
  if (events_ != nullptr) engine::Object::DestroyImmediate(events_);
  if (overlay_ != nullptr) engine::Object::DestroyImmediate(overlay_);
}

bool BuilderSceneHost::Open(std::string_view houseJson, std::string* error) {
  // A house that cannot be opened leaves the drawer, the level and the camera as this method found
  // them.
  if (!host_.Open(houseJson, error)) return false;
  host_.view().setDrawer(guides_.get());
  // Without a script's level the author starts on the lowest one.
  std::string& level = host_.proxy().currentLevel;
  if (level.empty()) {
    // The level is a reference into the proxy, so assigning it below selects the level there. Null
    // records are passed over; with no record at all the name stays empty.
    float lowest = std::numeric_limits<float>::max();
    for (const auto& [name, record] : host_.house().LevelList) {
      if (record && record->heightOffGround < lowest) {
        lowest = record->heightOffGround;
        level = record->name;
      }
    }
  }
  host_.EnterEditMode();
  PlaceCamera();
  FollowCamera();
  return true;
}

void BuilderSceneHost::PlaceCamera() {
  // Straight down over the middle of the house's corners (a new house: of a 4 x 3 m room),
  // high enough to see them all with a margin: a plan, where the perspective shows each
  // wall's inner face.
  Vector3 low(0, 0, 0), high(4, 0, 3);
  bool any = false;
  for (const auto& [id, corner] : host_.house().cornerList) {
    if (!corner) continue;
    const Vector3 p = corner->getWorldPosition();
    // The first corner replaces the default room instead of widening it. A lone corner at x 10, z
    // 6 gives low and high both (10, 0, 6), not a box reaching back to the origin.
    low = any ? Vector3(std::min(low.x, p.x), 0, std::min(low.z, p.z)) : Vector3(p.x, 0, p.z);
    high = any ? Vector3(std::max(high.x, p.x), 0, std::max(high.z, p.z)) : Vector3(p.x, 0, p.z);
    any = true;
  }
  const Vector3 middle = (low + high) * 0.5f;
  // The default room gives max(4, 3, 3) + 3 = 7 and a height of 8.4. Its middle (2, 0, 1.5) moves
  // right by 1.26, so the eye is at (3.26, 8.4, 1.416). The floor of 3 keeps the height above zero
  // for a house whose corners coincide.
  const float extent = std::max({high.x - low.x, high.z - low.z, 3.0f}) + 3.0f;
  const float height = extent * 1.2f;
  // The panel covers the right of the screen: the plan sits left of the middle. The eye
  // stands a little to the front, so that the view's up is +z.
  const Vector3 look = middle + Vector3(extent * 0.18f, 0, 0);
  host_.SetCamera(look + Vector3(0, height, -0.01f * height), look);
  if (engine::Camera* camera = host_.camera()) {
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackground;
  }
}

Vector3 BuilderSceneHost::ScreenPointOf(const Vector3& world) const {
  const engine::Camera* camera = host_.camera();
  if (camera == nullptr) return {};
  Vector3 screen = camera->WorldToScreenPoint(world);
  // WorldToScreenPoint puts the depth in z; a pointer position has none, so it is cleared before
  // scripts use the point as one.
  screen.z = 0.0f;
  return screen;
}

void BuilderSceneHost::Tick() {
  // The states draw some guides while they follow the pointer (the hover's snap, the
  // selection), so the guides of a frame start before the pointer's turn.
  guides_->Begin();
  Forward();
  // The house's mesh follows the model after each edit (a release, Space, a panel button);
  // the records' kept outlines are dropped first, so that a new hole is cut.
  if (dirty_) {
    // Cleared before the recompile, so that a change flagged during it is kept for the next frame.
    dirty_ = false;
    host_.recompile();
  }
  host_.GuideStep();
  guides_->End();
  FollowCamera();
  // Last, so that the rows show the state and the field values this frame's input led to.
  ShowPanel();
}

void BuilderSceneHost::FollowCamera() {
  engine::Camera* camera = host_.camera();
  if (camera == nullptr) return;
  // Takes the guides' layer out of the host camera's picture; the overlay camera draws that layer
  // and nothing else.
  camera->cullingMask = ~(1 << SceneGuideDrawer::kLayer);
  if (overlay_ == nullptr) {
    overlay_ = engine::SceneObject::Create("Builder Guides Camera");
    auto* drawn = overlay_->AddComponent<engine::Camera>();
    // Clearing the depth alone keeps the house's picture and stops its walls from hiding the
    // guides. This needs the overlay to draw after the host camera, which the higher depth below
    // ensures.
    drawn->clearFlags = engine::CameraClearFlags::Depth;
    drawn->cullingMask = 1 << SceneGuideDrawer::kLayer;
  }
  auto* drawn = overlay_->GetComponent<engine::Camera>();
  drawn->depth = camera->depth + 1.0f;
  drawn->fieldOfView = camera->fieldOfView;
  // The overlay follows the place, the rotation and the field of view on each call; if one of them
  // lagged, the guides would slide off the house.
  overlay_->transform()->position(camera->transform()->position());
  overlay_->transform()->rotation(camera->transform()->rotation());
}

void BuilderSceneHost::Forward() {
  const engine::Camera* camera = host_.camera();
  if (camera == nullptr) return;
  const engine::EventSystem* events = engine::EventSystem::current();
  const bool overPanel = events != nullptr && events->IsPointerOverGameObject();
  const Vector3 pointer = engine::Input::mousePosition();
  const engine::Ray ray = camera->ScreenPointToRay(pointer);
  host_.shift(engine::Input::GetKey(engine::KeyCode::LeftShift) ||
              engine::Input::GetKey(engine::KeyCode::RightShift));
  // A press that began off the panel keeps its hover when the pointer crosses the panel, so a drag
  // is not cut short there.
  const bool held = pressed_[0] || pressed_[1];
  // The hover runs every frame, as a scene view's repaint does: its guides are this frame's.
  if (!overPanel || held) {
    host_.HoverMouseOver(ray);
    // The hover runs for a resting pointer too, but the picture is reported as changed just when
    // the pointer moved.
    if (!pointer.Equals(lastPointer_)) engine::detail::PictureChanged();
  }
  lastPointer_ = pointer;
  for (int button = 0; button < 2; ++button) {
    // A press on the panel leaves pressed_ false, so its release is ignored below as well. A
    // release over the panel still counts when the press began outside it.
    if (engine::Input::GetMouseButtonDown(button) && !overPanel) {
      pressed_[button] = true;
      host_.HoverMouseOver(ray);
      host_.buttonDown(button, ray);
      engine::detail::PictureChanged();
    }
    // Not an else branch: a button that goes down and up within one frame gives the builder both
    // calls, in that order.
    if (engine::Input::GetMouseButtonUp(button) && pressed_[button]) {
      pressed_[button] = false;
      host_.buttonUp(button, ray);
      dirty_ = true;
      engine::detail::PictureChanged();
    }
  }
  // Space reaches the builder wherever the pointer is, over the panel too.
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
    host_.space();
    dirty_ = true;
    engine::detail::PictureChanged();
  }
}

void BuilderSceneHost::ShowPanel() {
  using Row = BuilderInspector::Row;
  std::vector<Row> rows;
  IModState* state = host_.proxy().getCurrentState();
  // The first row has no controls, which makes the inspector draw it as the heading.
  rows.push_back({std::string("House builder: ") + CaptionOf(state), {}});
  const auto& states = States();
  // Twelve states give six rows; the min below keeps an odd count from reading past the end.
  for (size_t i = 0; i < states.size(); i += 2) {
    Row row;
    for (size_t j = i; j < std::min(i + 2, states.size()); ++j) {
      const std::string name = states[j].name;
      // The name is copied into the action, which outlives this call inside the inspector.
      row.controls.push_back({states[j].caption, [this, name] { host_.changeState(name); }});
    }
    rows.push_back(std::move(row));
  }
  BuilderHandles& handles = host_.handles();
  for (const BuilderHandles::Field& field : handles.fields()) {
    const std::string label = field.label;
    const float step = StepOf(field.minimum, field.maximum);
    // Finds the field by its label when the button is pressed, rather than keeping a Field from
    // now, because the handles gather their fields anew. SetValue holds the sum within the bounds:
    // with bounds of 0 and 1, a "+" at 0.995 asks for 1.005 and gets 1. A refusal is dropped, as
    // no error string is passed.
    const auto change = [this, label](float by) {
      for (const BuilderHandles::Field& f : host_.handles().fields()) {
        if (f.label == label) host_.handles().SetValue(label, *f.value + by, nullptr);
      }
    };
    // The value is part of the text, so a changed value makes the inspector build its panel again.
    rows.push_back(
        {label + "  " + Number(*field.value),
         {{"-", [change, step] { change(-step); }}, {"+", [change, step] { change(step); }}}});
  }
  // These rows have no text, so their button takes the full width. A refused press leaves its
  // reason in status_.
  for (const BuilderHandles::Action& action : handles.actions()) {
    const std::string label = action.label;
    rows.push_back({"", {{label, [this, label] {
                            std::string why;
                            if (!host_.handles().Press(label, &why)) status_ = why;
                            host_.house().RedrawMesh();
                          }}}});
  }
  if (auto* floors = dynamic_cast<ModFloorEditState*>(state)) {
    const auto start = [this](bool circle) {
      std::string why;
      // The status row shows the prompt when the hole was started and the reason when it was not.
      status_ = host_.StartHole(circle, &why) ? std::string("Click the hole's points") : why;
    };
    // The row follows cuttingHole: the two start buttons give way to one that finishes the hole
    // through the same call as the Space key.
    if (floors->cuttingHole) {
      rows.push_back({"", {{"Finish hole", [this] {
                              host_.space();
                              status_.clear();
                            }}}});
    } else {
      rows.push_back({"", {{"Polygon hole", [start] { start(false); }}, {"Circle hole", [start] {
                                                                           start(true);
                                                                         }}}});
    }
  }
  rows.push_back({"", {{"Save", [this] {
                          std::string error;
                          // The JSON is made before the callback is looked at, so a house that
                          // cannot be written reports its own reason even when OnSave was not
                          // called.
                          const std::optional<std::string> text = host_.WriteHouseJson(&error);
                          if (!text) {
                            status_ = "Not saved: " + error;
                          } else if (!save_) {
                            status_ = "Not saved: no file to save to";
                          } else if (!save_(*text, &error)) {
                            status_ = "Not saved: " + error;
                          } else {
                            status_ = "Saved";
                          }
                        }}}});
  // Added at the end, so that a message coming or going does not move the rows above it.
  if (!status_.empty()) rows.push_back({status_, {}});
  for (Row& row : rows) {
    for (auto& control : row.controls) {
      // Wraps each action built above so that the next Tick recompiles the house, whatever the
      // action did. The old function is moved into the new one before the assignment replaces it.
      control.run = [this, run = std::move(control.run)] {
        run();
        dirty_ = true;
      };
    }
  }
  inspector_->Show(std::move(rows));
}

bool BuilderSceneHost::PressPanel(const std::string& caption, const std::string& row,
                                  const std::function<void()>& frame, std::string* error) {
  const auto& rows = inspector_->rows();
  // Counts controls across the rows in the order Build creates their buttons, so it also indexes
  // buttons(). The heading has none, "Select" is 0, "Walls" is 1 and "Move walls" is 2.
  size_t index = 0;
  for (const auto& r : rows) {
    for (const auto& control : r.controls) {
      // rfind from position 0 tests whether the text starts with row. Field rows share the
      // captions "-" and "+", so without a row text the first field's button is taken.
      if (control.caption == caption && (row.empty() || r.text.rfind(row, 0) == 0)) {
        const engine::Button* button = inspector_->buttons()[index].button;
        const auto corners =
            static_cast<const engine::RectTransform*>(button->sceneObject()->transform())
                ->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the button's middle.
        const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        engine::InputState& input = engine::Input::state();
        input.SetMousePosition(Vector3(middle.x, middle.y, 0));
        // The pointer rests on the button for a frame before the press, and press and release get
        // a frame each. A frame may rebuild the panel and destroy this button, so nothing read
        // from it is used after this call.
        frame();
        input.SetMouseButton(0, true);
        frame();
        input.SetMouseButton(0, false);
        frame();
        frame();
        return true;
      }
      ++index;
    }
  }
  std::string shown;
  for (const auto& b : inspector_->buttons())
    shown += (shown.empty() ? "" : ", ") + b.caption;
  if (error) *error = "the panel has no button \"" + caption + "\" (it shows: " + shown + ")";
  return false;
}

// Plays one step as input and runs frames so that it takes effect. The first key found in the
// order below decides the kind of step; a step with none of them goes to the authoring host.
bool BuilderSceneHost::RunPointerStep(const Json& step, const std::function<void()>& frame,
                                      std::string* error) {
  const auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  engine::InputState& input = engine::Input::state();
  if (step.contains("mouse_move")) {
    const auto p = Point(step["mouse_move"]);
    if (!p) return fail("\"mouse_move\" is not [x, y, z]");
    input.SetMousePosition(ScreenPointOf(*p));
    frame();
  } else if (step.contains("mouse_click")) {
    const auto p = Point(step["mouse_click"]);
    const Json button = step.value("button", Json(0));
    const Json shift = step.value("shift", Json(false));
    if (!p) return fail("\"mouse_click\" is not [x, y, z]");
    // The type is checked before get converts the value. Buttons 0 and 1 are the ones Forward
    // passes on.
    if (!button.is_number_integer() || button.get<int>() < 0 || button.get<int>() > 1 ||
        !shift.is_boolean())
      return fail("\"button\" is not 0 or 1, or \"shift\" is not true or false");
    // Shift stays down from before the first frame until after the release, so the builder sees it
    // at both the press and the release.
    if (shift.get<bool>()) input.SetKey(engine::KeyCode::LeftShift, true);
    input.SetMousePosition(ScreenPointOf(*p));
    frame();
    input.SetMouseButton(button.get<int>(), true);
    frame();
    input.SetMouseButton(button.get<int>(), false);
    frame();
    if (shift.get<bool>()) input.SetKey(engine::KeyCode::LeftShift, false);
  } else if (step.contains("mouse_drag")) {
    const auto from = Point(step["mouse_drag"]);
    // A missing "to" becomes a null value, which Point refuses, so it ends in the same message as
    // a malformed one.
    const auto to = Point(step.value("to", Json()));
    if (!from || !to) return fail("\"mouse_drag\" and \"to\" are not [x, y, z]");
    // Both ends are projected before the press, so the path on the screen is fixed whatever the
    // drag does.
    const Vector3 a = ScreenPointOf(*from), b = ScreenPointOf(*to);
    input.SetMousePosition(a);
    frame();
    input.SetMouseButton(0, true);
    frame();
    // The frame above delivered the press, so a caught handle shows by now. Otherwise the button
    // is let go before failing, or it would still be down for later input.
    if (!host_.handles().dragging()) {
      input.SetMouseButton(0, false);
      frame();
      return fail("no handle under the pointer at the drag's start");
    }
    constexpr int kMoves = 6;
    for (int i = 1; i <= kMoves; ++i) {
      // The pointer moves by sixths: i = 3 is halfway and i = 6 lands on the end point.
      input.SetMousePosition(a + (b - a) * (static_cast<float>(i) / kMoves));
      frame();
    }
    input.SetMouseButton(0, false);
    frame();
  } else if (step.contains("panel")) {
    const Json row = step.value("row", Json(""));
    if (!step["panel"].is_string() || !row.is_string())
      return fail("\"panel\" and \"row\" are not texts");
    return PressPanel(step["panel"].get<std::string>(), row.get<std::string>(), frame, error);
  } else if (step.contains("key")) {
    if (step["key"] != "space") return fail("\"key\" is not \"space\"");
    input.SetKey(engine::KeyCode::Space, true);
    frame();
    input.SetKey(engine::KeyCode::Space, false);
    frame();
  } else {
    // Host steps bypass Forward, which would otherwise note the edit. Set before the step runs, so
    // a step that fails halfway is recompiled too.
    dirty_ = true;
    return host_.RunStep(step, error);
  }
  return true;
}

bool BuilderSceneHost::RunScript(const Json& script, const std::function<void()>& frame,
                                 std::string* error) {
  if (!host_.BeginScript(script, error)) return false;
  // A frame before the first step lets the panel and the handles reflect the started script.
  frame();
  const Json& steps = script["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    std::string why;
    // The comma expression stores the reason and then yields false.
    const bool ok = steps[i].is_object() ? RunPointerStep(steps[i], frame, &why)
                                         : (why = "not a JSON object", false);
    if (!ok) {
      // Steps are counted from 0 in the message.
      if (error) *error = "step " + std::to_string(i) + ": " + why;
      return false;
    }
    frame();
  }
  return true;
}

Json BuilderSceneHost::Map() {
  const float height = static_cast<float>(engine::Screen::height());
  const auto at = [height](const Vector3& screen) {
    // Flips the y axis, as screen points count from the bottom. With a height of 1080, y 0 becomes
    // 1079 and y 1079 becomes 0.
    return Json{{"x", std::lround(screen.x)}, {"y", std::lround(height - 1.0f - screen.y)}};
  };
  Json map;
  map["state"] = CaptionOf(host_.proxy().getCurrentState());
  HouseModel& house = host_.house();
  // The counts cover the whole house, whereas the corners listed below are those of the current
  // level.
  map["counts"] = {{"corners", house.cornerList.Count()},
                   {"surfaces", house.surfaceList.Count()},
                   {"floors", house.floorList.Count()},
                   {"cutouts", house.CustomCutouts.size()}};
  Json buttons = Json::array();
  // Positions come from the buttons as last built, so a change since the last Tick does not show
  // here yet.
  for (const auto& shown : inspector_->buttons()) {
    const auto corners =
        static_cast<const engine::RectTransform*>(shown.button->sceneObject()->transform())
            ->GetWorldCorners();
    buttons.push_back({{"caption", shown.caption}, {"at", at((corners[0] + corners[2]) * 0.5f)}});
  }
  map["buttons"] = buttons;
  Json corners = Json::array();
  for (const auto& [id, corner] : house.cornerList) {
    if (!corner || corner->LevelName != host_.proxy().currentLevel) continue;
    const Vector3 p = corner->getWorldPosition();
    corners.push_back({{"id", id}, {"position", {p.x, p.y, p.z}}, {"at", at(ScreenPointOf(p))}});
  }
  map["corners"] = corners;
  Json handles = Json::array();
  for (const auto& handle : host_.handles().handles())
    handles.push_back(at(ScreenPointOf(handle.position)));
  map["handles"] = handles;
  map["status"] = status_;
  return map;
}

}  // namespace Quorvanta::House
