/*
 * Builds the object tree of the main UI when its scene loads, and describes the running UI as JSON
 * or as text. Register only hands Build to the scene manager; Build then makes the canvas first
 * and hangs the docking area, dialogs, authored UI root and QA marker below it. Report reads the
 * screen, the style and the manager singletons, with fallbacks where a singleton is absent.
 * WriteText works from the JSON alone, so a key renamed in Report has to be renamed there too, or
 * its default is printed.
 */
#include "ui/shell/MainUIScene.h"

#include <string>
#include <utility>

#include "core/ScenarioStages.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/immediate/ImmediateGui.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/QAIndicator.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/MainUIManager.h"
#include "ui/shell/RectTransformExtension.h"
#include "ui/shell/WindowManager.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::MainUIScene {

namespace {

// Null when the object carries a plain transform. FillParent dereferences what it gets, so pass
// only objects that have a RectTransform.
engine::RectTransform* Rect(engine::SceneObject* object) {
  return dynamic_cast<engine::RectTransform*>(object->transform());
}

// Each region starts out stretched over its whole parent; the returned pointer is what Build
// stores in the window manager.
engine::RectTransform* Region(const char* name, engine::Transform* parent) {
  engine::RectTransform* rect = Rect(engine::UIFactory::CreateUIObject(name, parent));
  RectTransformExtension::FillParent(rect);
  return rect;
}

// Sizes are stored as a two-element array, the shape that the pair helper in WriteText accepts; it
// prints anything else as "?".
nlohmann::ordered_json Pair(float a, float b) {
  return nlohmann::ordered_json::array({a, b});
}

}  // namespace

// The scene argument is ignored because Build creates its objects without naming a scene.
void Register() {
  engine::SceneManager::RegisterScene(ScenarioStages::kMainUIScene, [](engine::Scene) { Build(); });
}

void Build() {
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas(kCanvasName);
  engine::SceneObject* root = canvas->sceneObject();
  // Keeps the canvas from getting a second raycaster if CreateCanvas has already added one.
  if (root->GetComponent<engine::GraphicRaycaster>() == nullptr)
    root->AddComponent<engine::GraphicRaycaster>();
  root->AddComponent<MainUIManager>();

  engine::SceneObject* area = engine::UIFactory::CreateUIObject("Windows", root->transform());
  RectTransformExtension::FillParent(Rect(area));
  // The region references are filled in after AddComponent returns, so nothing that runs inside
  // that call can rely on them.
  auto* windows = area->AddComponent<WindowManager>();
  windows->top = Region("Top", area->transform());
  windows->middle = Region("Middle", area->transform());
  // The three columns are children of Middle, not of the area, so Middle has to be created and
  // stored before them.
  windows->middleLeft = Region("MiddleLeft", windows->middle.get());
  windows->middleCenter = Region("MiddleCenter", windows->middle.get());
  windows->middleRight = Region("MiddleRight", windows->middle.get());
  windows->bottom = Region("Bottom", area->transform());

  engine::SceneObject* dialogs =
      engine::UIFactory::CreateUIObject("DialogManager", root->transform());
  RectTransformExtension::FillParent(Rect(dialogs));
  dialogs->AddComponent<DialogManager>();

  engine::SceneObject* authored =
      engine::UIFactory::CreateUIObject("UIRootLoader", root->transform());
  RectTransformExtension::FillParent(Rect(authored));
  // The authored UI's loader belongs to the resource UI, a floor above: made by its name.
  std::string error;
  // A null result is only logged: the UIRootLoader object then stays without its loader and the
  // rest of the scene is still built.
  if (auto loader = engine::CreateComponent("Quorvanta.UI.ResourceUI.UIRootLoader", &error))
    authored->AttachComponent(std::move(loader));
  else
    engine::Log::Error("no authored UI loader: " + error);

  // The QA marker: its label stays off unless a VR QA launch pins it to the camera.
  engine::SceneObject* qa = engine::UIFactory::CreateUIObject("QAIndicator", root->transform());
  qa->AddComponent<engine::Text>()->enabled(false);
  qa->AddComponent<QAIndicator>();
}

// Can run before the UI is built, since both singletons are tested for null before use. The
// ordered JSON type keeps the keys in the order they are written here.
nlohmann::ordered_json Report() {
  nlohmann::ordered_json screen = nlohmann::ordered_json::object();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  screen["width"] = engine::Screen::width();
  screen["height"] = engine::Screen::height();
  // Computed from the display size as a fallback; the scaler of a live manager replaces it with
  // the value it holds now.
  engine::Vector2 reference = MainUIManager::ReferenceResolution(width, height);
  MainUIManager* main = MainUIManager::Instance();
  if (main != nullptr && main->canvasScaler.get() != nullptr)
    reference = main->canvasScaler->referenceResolution;
  screen["reference_resolution"] = Pair(reference.x, reference.y);
  nlohmann::ordered_json theme = nlohmann::ordered_json::object();
  for (const auto& entry : StyleManager::currentStyle()) {
    // The first entry of an id wins: "text" listed with FFFFFF and later with 000000 is reported
    // as "#FFFFFF".
    if (!theme.contains(entry.id)) theme[entry.id] = "#" + entry.colorHex;
  }
  screen["theme"] = theme;
  // Without a window manager the default-constructed sizes are reported, so the region keys are
  // present either way.
  WindowManager::Sizes sizes;
  if (WindowManager* windows = WindowManager::Instance()) sizes = windows->ComputeSizes();
  // Each inner list is a string followed by a value, which makes nlohmann build an object here and
  // not an array of arrays. Middle itself has no entry, only its three columns.
  screen["regions"] = {{"top", Pair(sizes.top.x, sizes.top.y)},
                       {"middle_left", Pair(sizes.middleLeft.x, sizes.middleLeft.y)},
                       {"middle_center", Pair(sizes.middleCenter.x, sizes.middleCenter.y)},
                       {"middle_right", Pair(sizes.middleRight.x, sizes.middleRight.y)},
                       {"bottom", Pair(sizes.bottom.x, sizes.bottom.y)}};
  nlohmann::ordered_json labels = nlohmann::ordered_json::array();
  for (const engine::ImmediateLabel& label : engine::ImmediateGui::labels()) {
    labels.push_back({{"text", label.text},
                      {"x", label.rect.x},
                      {"y", label.rect.y},
                      {"width", label.rect.width},
                      {"height", label.rect.height}});
  }
  screen["labels"] = labels;
  // The key exists only in VR, and WriteText decides by its presence whether to print the wrist
  // line.
  if (engine::Application::isVR()) {
    nlohmann::ordered_json wrist = nlohmann::ordered_json::object();
    // Parsed as (main && group) ? alpha : 0, so a missing manager or canvas group reports an alpha
    // of 0.
    wrist["alpha"] = main && main->canvasGroup.get() ? main->canvasGroup->alpha() : 0.0f;
    wrist["facing"] = main != nullptr && main->isFacingHeadset();
    wrist["locked"] = main != nullptr && main->isLocked();
    screen["wrist_display"] = wrist;
  }
  return screen;
}

// Missing keys fall back to defaults: an empty object still prints "Screen: 0 x 0, UI reference
// ?", while a value that is not an object prints nothing.
void WriteText(const nlohmann::ordered_json& screen, std::ostream& out) {
  if (!screen.is_object()) return;
  const auto pair = [](const nlohmann::ordered_json& value) {
    // The size test protects the two index reads below. Numbers are printed as JSON writes them,
    // so [1200.0, 675.0] becomes "1200.0 x 675.0".
    if (!value.is_array() || value.size() != 2) return std::string("?");
    return value[0].dump() + " x " + value[1].dump();
  };
  out << "Screen: " << screen.value("width", 0) << " x " << screen.value("height", 0)
      << ", UI reference " << pair(screen.value("reference_resolution", nlohmann::ordered_json()))
      << "\n";
  out << "  Theme:";
  // value() returns a copy: keep it alive over the loop.
  const nlohmann::ordered_json theme = screen.value("theme", nlohmann::ordered_json::object());
  // A string is fetched with get because dump would put quotes around it; dump covers values of
  // other types.
  for (const auto& [id, hex] : theme.items())
    out << " " << id << " " << (hex.is_string() ? hex.get<std::string>() : hex.dump()) << ";";
  out << "\n  Regions:";
  const nlohmann::ordered_json regions = screen.value("regions", nlohmann::ordered_json::object());
  for (const auto& [name, size] : regions.items())
    out << " " << name << " " << pair(size) << ";";
  out << "\n";
  const nlohmann::ordered_json labels = screen.value("labels", nlohmann::ordered_json::array());
  for (const auto& label : labels)
    out << "  Label: " << label.value("text", "") << " at " << label.value("x", 0.0f) << ", "
        << label.value("y", 0.0f) << " (" << label.value("width", 0.0f) << " x "
        << label.value("height", 0.0f) << ")\n";
  if (screen.contains("wrist_display")) {
    // On a const JSON object, operator[] with a missing key is undefined behaviour, so the
    // contains test has to come first.
    const auto& wrist = screen["wrist_display"];
    out << "  Wrist display: alpha " << wrist.value("alpha", 0.0f)
        << (wrist.value("facing", false) ? ", looked at" : ", not looked at")
        << (wrist.value("locked", false) ? ", locked" : "") << "\n";
  }
}

}  // namespace Quorvanta::UI::MainUIScene
