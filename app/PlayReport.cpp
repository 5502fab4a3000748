/*
 * Turns the state of the running world into one ordered JSON tree and prints such a tree as text.
 * Gather builds it from singletons, the loaded documents, a recursive walk over the scene objects
 * and the sibling report classes. WriteText works from the JSON it is handed, so the key names are
 * the contract between the two. Keys that Gather does not set, such as stopped_at, attempts and
 * dialogs, are printed when they have been added to the tree. Launcher and WriteLauncherText form
 * a second, separate pair of the same kind.
 */
#include "app/PlayReport.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeindex>

#include "app/ConversationReport.h"
#include "app/DiagramsReport.h"
#include "app/ElementsReport.h"
#include "app/GuideReport.h"
#include "app/InputsReport.h"
#include "app/Learner.h"
#include "app/PlayReportMenus.h"
#include "app/ReportOutcome.h"
#include "app/SimulationMenuReport.h"
#include "core/launcher/TabletMenu.h"
#include "core/launcher/TabletMenuWebView.h"
#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "electrical/ElectricalEnums.h"
#include "electrical/SampleReadings.h"
#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/host/HeadlessWebView.h"
#include "engine/math/NumberFormat.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "house/HouseReport.h"
#include "instruments/InstrumentsReport.h"
#include "instruments/WiresReport.h"
#include "interaction/InteractionReport.h"
#include "platform/LearningResource.h"
#include "platform/Scene.h"
#include "platform/assets/AudioLoader.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/controls/WorldSpaceText.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::App {

namespace {

using Json = PlayReport::Json;

// typeid on a reference to a polymorphic class gives the most derived type, so a component held as
// engine::Component still reports its own class. The registry's full name wins over the demangled
// C++ name.
std::string TypeName(const engine::Component& component) {
  const engine::TypeInfo* type =
      engine::Registry::Instance().Find(std::type_index(typeid(component)));
  if (type != nullptr) return type->fullName();
  // An unregistered type: its C++ name, "::" read as ".".
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the pointer is released with std::free and
  // not delete. On failure the status is non-zero, and the raw typeid name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(component).name();
  // Searching on from at + 1 is enough, as the replacement is one character long: "A::B::C"
  // becomes "A.B::C" with at = 1, and the search from 2 finds the second pair at 3.
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
    name.replace(at, 2, ".");
  }
  return name;
}

// Appends one entry for the object and then recurses into its children, so the list is flat and a
// parent comes before its descendants. The path carries the hierarchy: a root "Room" has "/Room"
// and its child "Lamp" has "/Room/Lamp". Siblings of the same name get equal paths, so a path is
// not a unique key. Optional keys are added only when the object has the matching part.
void AddObject(const engine::SceneObject& object, const std::string& parentPath, Json& list) {
  const std::string path = parentPath + "/" + object.name();
  Json components = Json::array();
  for (const engine::Component* component : object.GetComponents<engine::Component>()) {
    if (dynamic_cast<const engine::Transform*>(component) != nullptr) continue;
    components.push_back(TypeName(*component));
  }
  Json entry = {{"path", path}, {"active", object.activeSelf()}, {"components", components}};
  // What arrived from the content delivery network: materials with their textures, sounds.
  if (const auto* renderer = object.GetComponent<engine::Renderer>()) {
    if (const engine::Material* material = renderer->sharedMaterial()) {
      Json shown = {{"name", material->name()}};
      if (const engine::Texture* texture = material->mainTexture()) {
        shown["texture"] =
            std::to_string(texture->width()) + "x" + std::to_string(texture->height());
      }
      entry["material"] = shown;
    }
  }
  // A label in the scene: the text it draws, translated and with its variants resolved.
  if (const auto* label = object.GetComponent<WorldSpaceText>()) {
    if (const engine::Text* drawn = label->textComp.get()) entry["text"] = drawn->text();
  }
  // A group fader: how much of its UI shows (a level mode can hide it).
  if (const auto* group = object.GetComponent<engine::CanvasGroup>())
    entry["alpha"] = group->alpha();
  if (const auto* audio = object.GetComponent<WebPlatform::AudioLoader>()) {
    Json sounds = Json::array();
    // Counts clip slots and not arrived sounds, because the fallback name is looked up by the same
    // index. With clips {null, unnamed}, the first slot is skipped and the second takes
    // locations[1].
    for (size_t i = 0; i < audio->clips.size(); ++i) {
      const engine::AudioClip* arrived = audio->clips[i].get();
      if (arrived == nullptr) continue;
      std::string name = arrived->name();
      if (name.empty() && i < audio->locations.size()) name = audio->locations[i];
      sounds.push_back(name + " (" + engine::NumberFormat::General(arrived->length()) + " s)");
    }
    if (!sounds.empty()) entry["sounds"] = sounds;
  }
  // The entry is moved into the list before the recursion, which puts a parent ahead of its
  // children. Nothing may use entry after this line.
  list.push_back(std::move(entry));
  const engine::Transform* transform = object.transform();
  for (int32_t i = 0; transform && i < transform->childCount(); ++i) {
    AddObject(*transform->GetChild(i)->sceneObject(), path, list);
  }
}

// Also lists a document whose JSON has not been received, so that it stays visible through
// received = false. Null entries are dropped.
Json Documents(const std::vector<std::shared_ptr<WebPlatform::ResourceData>>& documents) {
  Json list = Json::array();
  for (const auto& document : documents) {
    if (!document) continue;
    list.push_back({{"id", document->id},
                    {"type", document->resource_type},
                    {"name", document->name},
                    {"received", document->jsonDataReceived},
                    {"bytes", document->json_text.size()}});
  }
  return list;
}

// Walks the locale tree depth first. Unlike the scene object paths, these have no leading slash:
// an empty parentPath marks a root, so "Panel" with a child "Breaker" gives "Panel" and
// "Panel/Breaker". The recursion ends only at locales without children, so the tree must hold no
// cycle.
void AddLocale(const Electrical::Locale& locale, const std::string& parentPath, Json& list) {
  const std::string path = parentPath.empty() ? locale.name : parentPath + "/" + locale.name;
  Json properties = Json::object();
  // Null properties are left out, so a missing name means that the locale has no such property,
  // not that its value is zero.
  for (const auto& [measurable, property] : locale.properties) {
    if (property) {
      properties[std::string(Electrical::MeasurableName(measurable))] = property->GetValue();
    }
  }
  list.push_back({{"path", path},
                  {"state", std::string(Electrical::StateNameName(locale.currentState))},
                  {"properties", properties}});
  for (const auto& child : locale.children) {
    if (child) AddLocale(*child, path, list);
  }
}

// The authored UI records as shown: id, kind, label (translated and region-resolved) and
// child ids. Those the UI loader read from the received scene documents; without a loader,
// read here from the documents. A document that cannot be read adds none.
Json UIRecords(const std::vector<std::shared_ptr<WebPlatform::ResourceData>>& documents) {
  using UI::ResourceUI::UIRootLoader;
  std::vector<std::shared_ptr<UI::ResourceUI::UIData>> records;
  // A present loader wins even when its sceneData is empty; the documents are then not read.
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    records = loader->sceneData;
  } else {
    for (const auto& document : documents) {
      if (!document || document->resource_type != "UIData" || !document->jsonDataReceived) continue;
      if (auto read = UIRootLoader::LoadUIDataFromJson(document->json_text, document->id)) {
        records.insert(records.end(), read->begin(), read->end());
      }
    }
  }
  Json list = Json::array();
  for (const auto& record : records) {
    list.push_back({{"id", record->id},
                    {"kind", UI::ResourceUI::UIDataFormat::KindName(*record)},
                    {"label", record->label()},
                    {"children", record->childrenIDs}});
  }
  return list;
}

// Floating-point values are narrowed to float and go through NumberFormat::General. The rest are
// printed as JSON, so an integer 3 reads "3", null reads "null" and a string would keep its
// quotation marks.
std::string Number(const Json& value) {
  if (value.is_number_float()) return engine::NumberFormat::General(value.get<float>());
  return value.dump();
}

// Which icon part of a bar button shows: "sprite", "glyph" or null.
Json IconShown(const UI::ResourceUI::ResourceBarButtonView& button) {
  // The sprite is tested first and needs both an active object and a sprite set on it. An active
  // image without a sprite therefore falls through to the glyph, for which an active object is
  // enough.
  if (button.spriteIcon && button.spriteIcon->sceneObject()->activeSelf() &&
      button.spriteIcon->sprite() != nullptr)
    return "sprite";
  if (button.fontIcon && button.fontIcon->sceneObject()->activeSelf()) return "glyph";
  return nullptr;
}

// The drawn resource bar: its buttons with their captions, switches and icons, and its rows.
Json UIBar() {
  using namespace UI::ResourceUI;
  Json buttons = Json::array();
  // Without a bar in the scene the result keeps its shape, with no buttons and 0 rows, so
  // WriteText needs no special case.
  int rows = 0;
  // Looked up rather than through the bar singleton, which a lookup would create.
  if (auto* view = engine::FindObjectOfType<ResourceBarView>()) {
    rows = view->rows;
    for (UIView* child : view->children()) {
      auto* button = dynamic_cast<ResourceBarButtonView*>(child);
      if (button == nullptr || !button->data) continue;
      buttons.push_back({{"id", button->data->id},
                         {"caption", button->tooltip ? button->tooltip->text() : ""},
                         {"on", button->toggleControl() && button->toggleControl()->isOn()},
                         {"icon", IconShown(*button)}});
    }
  }
  return {{"buttons", buttons}, {"rows", rows}};
}

const char* RegionName(UI::WindowAlignment alignment) {
  // There is no default case, which lets a compiler warn about an alignment that has none. A value
  // outside the listed ones gives an empty name.
  switch (alignment) {
    case UI::WindowAlignment::Top:
      return "Top";
    case UI::WindowAlignment::MiddleLeft:
      return "MiddleLeft";
    case UI::WindowAlignment::MiddleCenter:
      return "MiddleCenter";
    case UI::WindowAlignment::MiddleRight:
      return "MiddleRight";
    case UI::WindowAlignment::Bottom:
      return "Bottom";
    case UI::WindowAlignment::WorldSpace:
      return "WorldSpace";
  }
  return "";
}

// The drawn resource windows: where they dock, whether they are open and their least size.
Json UIWindows() {
  using namespace UI::ResourceUI;
  Json windows = Json::array();
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return windows;
  for (ResourceWindowView* window : loader->GetResourceElementsOfType<ResourceWindowView>()) {
    if (!window->data) continue;
    // The JSON library reads a brace list as an object when each element is a pair that starts
    // with a string, and as an array otherwise. So this list becomes an object, while min_size,
    // holding two numbers, becomes the array [width, height].
    windows.push_back({{"id", window->data->id},
                       {"label", window->data->label()},
                       {"region", RegionName(window->windowAlignment())},
                       {"open", window->isVisible()},
                       {"min_size", {window->minWidth(), window->minHeight()}}});
  }
  return windows;
}
}  // namespace

// Reads the values that the locales hold at the moment of the call. Each root starts its own walk
// with an empty parent path; without a controller the result is an empty array, not null.
Json PlayReport::Model() {
  Json list = Json::array();
  Electrical::SystemController* controller = Electrical::SystemController::Instance();
  if (controller == nullptr) return list;
  for (const auto& locale : controller->locales) {
    if (locale) AddLocale(*locale, "", list);
  }
  return list;
}

// The scripts are taken from a HeadlessWebView. The pointer cast yields null for another kind of
// web view, so an empty result can mean no menu, a different web view or no scripts.
Json PlayReport::HostPageCalls() {
  Json calls = Json::array();
  auto* home = Navigation::TabletMenuWebView::Instance();
  if (home == nullptr) return calls;
  if (auto* headless = dynamic_cast<engine::HeadlessWebView*>(&home->webView())) {
    for (const std::string& script : headless->scripts())
      calls.push_back(script);
  }
  return calls;
}

// Not a pure query: taking the readings re-traces the sources, so this call can change what Model
// reports afterwards.
Json PlayReport::Readings() {
  Json list = Json::array();
  Electrical::SystemController* controller = Electrical::SystemController::Instance();
  if (controller == nullptr) return list;
  for (const auto& reading : Electrical::TechnicianReadings(*controller)) {
    list.push_back({{"component", reading.component},
                    {"quantity", reading.quantity},
                    {"value", reading.value},
                    {"unit", reading.unit}});
  }
  return list;
}

// finished and frames are recorded as given and steer nothing here. ordered_json keeps keys in
// insertion order, so moving an assignment changes the layout of the JSON output. The keys ui,
// faults and diagrams exist only when a scene was loaded, which is why WriteText checks for ui
// before reading it.
Json PlayReport::Gather(const std::string& learningResourceId, bool finished, int32_t frames) {
  Json report = Json::object();
  report["finished_loading"] = finished;
  report["frames"] = frames;
  auto resource = ActivityController::currentLearningResource();
  Json lr = Json::object();
  lr["id"] = learningResourceId;
  if (resource) {
    lr["name"] = resource->name;
    lr["level_mode"] = resource->level_mode;
    lr["documents"] = Documents(resource->resource_data);
  }
  // This stores a copy, so lr has to be complete by now; a key added to it later would not reach
  // the report. The same holds for scene, which is stored only after its objects are gathered.
  report["learning_resource"] = lr;

  Json scene = Json::object();
  std::shared_ptr<WebPlatform::Scene> loaded;
  if (auto* loaderObject = Quorvanta::Json::JsonLoaderObject::Instance())
    loaded = loaderObject->getScene();
  if (loaded) {
    scene["id"] = loaded->id;
    scene["name"] = loaded->name;
    scene["from"] = loaded->engine_scene_url.empty() ? "json" : "bundle";
    scene["documents"] = Documents(loaded->resource_data);
    report["faults"] = ReportOutcome::Faults(loaded->resource_data);
    // This assignment creates the whole ui object, so the keys added one by one below must come
    // after it; placed earlier, they would be overwritten.
    report["ui"] = {
        {"records", UIRecords(loaded->resource_data)}, {"bar", UIBar()}, {"windows", UIWindows()}};
    report["ui"]["teleport_menu"] = PlayReportMenus::TeleportMenu();
    report["ui"]["toolbox"] = PlayReportMenus::Toolbox();
    report["ui"]["menus"] = PlayReportMenus::Menus();
    report["ui"]["inputs"] = InputsReport::Gather();
    report["ui"]["elements"] = ElementsReport::Elements();
    report["ui"]["simulation_menu"] = SimulationMenuReport::Menu();
    report["diagrams"] = DiagramsReport::Diagrams();
  }
  report["opened_urls"] = ElementsReport::OpenedUrls();
  report["guide"] = GuideReport::Guide();
  report["attempt"] = GuideReport::Attempt();
  report["conversation"] = ConversationReport::Conversation();
  Json objects = Json::array();
  // The objects are gathered whether or not a scene document was loaded. Their paths do not tell
  // which engine scene an object came from.
  for (int32_t i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    const engine::Scene engineScene = engine::SceneManager::GetSceneAt(i);
    for (const engine::SceneObject* root : engineScene.GetRootObjects()) {
      AddObject(*root, "", objects);
    }
  }
  scene["objects"] = objects;
  report["scene"] = scene;
  report["house"] = House::HouseReport::Gather();
  report["interactables"] = InteractionSystem::InteractionReport::Interactables();
  report["links"] = InteractionSystem::InteractionReport::Links();
  report["steps"] = InteractionSystem::InteractionReport::Steps();
  report["assessment"] = InteractionSystem::InteractionReport::Assessment();
  report["instruments"] = Instruments::InstrumentsReport::Gather();
  report["wires"] = Instruments::WiresReport::Gather();
  // The readings re-trace the sources first, so the model below shows their currents too.
  report["readings"] = Readings();
  report["model"] = Model();
  return report;
}

// On a const Json, operator[] requires the key to exist and does not insert one. learning_resource
// and scene are therefore mandatory, while optional parts are guarded by contains or read with
// value and a default. That default covers a missing key only: a key that is present as null and
// read as a string throws.
void PlayReport::WriteText(const Json& report, std::ostream& out) {
  ReportOutcome::WriteText(report, out);
  out << "Detail:\n";
  const Json& lr = report["learning_resource"];
  out << "Learning resource: " << lr.value("name", "") << " (" << lr.value("id", "") << ", "
      << lr.value("level_mode", "") << ")\n";
  out << "Loading " << (report.value("finished_loading", false) ? "finished" : "did not finish")
      << " after " << report.value("frames", 0) << " frames\n";
  // before_learner picks the wording: an alert that stopped the play, or one still on screen at
  // the end. Both phrases open the quotation mark that is closed after the title.
  if (report.contains("stopped_at")) {
    const Json& alert = report["stopped_at"];
    out << (alert.value("before_learner", false) ? "Stopped at the alert \""
                                                 : "Alert on screen at the end \"")
        << alert.value("title", "") << "\": " << alert.value("body", "") << "\n";
  }
  const Json& scene = report["scene"];
  out << "Scene: " << scene.value("name", "") << " (" << scene.value("id", "") << ", from "
      << scene.value("from", "") << ")\n";
  // An entry with type UIData, id u1, name Bar and 340 received bytes prints as: UIData u1 "Bar":
  // 340 bytes. When received is false, "not fetched" replaces the byte count.
  const auto writeDocuments = [&out](const Json& documents) {
    for (const Json& document : documents) {
      out << "  " << document.value("type", "") << " " << document.value("id", "") << " \""
          << document.value("name", "") << "\": "
          << (document.value("received", false)
                  ? std::to_string(document.value("bytes", 0)) + " bytes"
                  : std::string("not fetched"))
          << "\n";
    }
  };
  out << "Documents:\n";
  if (lr.contains("documents")) writeDocuments(lr["documents"]);
  if (scene.contains("documents")) writeDocuments(scene["documents"]);
  if (report.contains("ui")) {
    out << "UI records:\n";
    for (const Json& record : report["ui"].value("records", Json::array())) {
      out << "  " << record.value("kind", "") << " " << record.value("id", "") << " \""
          << record.value("label", "") << "\"";
      // Read with operator[], so each record must have a children array; UIRecords writes one even
      // when it is empty. Ids a and b print as " -> a b", and an empty list prints no arrow.
      const Json& children = record["children"];
      if (!children.empty()) {
        out << " ->";
        for (const Json& child : children)
          out << " " << child.get<std::string>();
      }
      out << "\n";
    }
    const Json& bar = report["ui"]["bar"];
    out << "Resource bar (" << bar.value("rows", 0) << " rows):";
    for (const Json& button : bar.value("buttons", Json::array())) {
      std::string caption = button.value("caption", "");
      // Line breaks in a caption become spaces, so that the whole bar stays on one line of text.
      std::replace(caption.begin(), caption.end(), '\n', ' ');
      out << " [" << caption << (button.value("on", false) ? ", on" : "") << "]";
    }
    out << "\n";
    for (const Json& window : report["ui"].value("windows", Json::array())) {
      out << "  window " << window.value("id", "") << " \"" << window.value("label", "") << "\" "
          << window.value("region", "") << (window.value("open", false) ? ", open" : ", closed")
          << "\n";
    }
  }
  if (report.contains("ui") && !report["ui"].value("inputs", Json::array()).empty()) {
    out << "UI inputs:\n";
    for (const Json& input : report["ui"]["inputs"]) {
      const Json& status = input["status"];
      out << "  " << input.value("kind", "") << " " << input.value("answer_id", "") << " \""
          << input.value("answer", "") << "\" "
          << (status.is_string() ? status.get<std::string>() : "no status")
          << (input.value("submitted", false) ? ", submitted" : "") << "\n";
    }
  }
  ElementsReport::WriteText(report, out);
  DiagramsReport::WriteText(report, out);
  GuideReport::WriteText(report, out);
  ConversationReport::WriteText(report, out);
  SimulationMenuReport::WriteText(report, out);
  out << "Objects:\n";
  for (const Json& object : scene.value("objects", Json::array())) {
    out << "  " << object.value("path", "");
    // The walk hands down only the path, not a parent's active flag, so a child is not marked here
    // on account of an inactive parent.
    if (!object.value("active", true)) out << " (inactive)";
    if (object.contains("material")) {
      out << " [material " << object["material"].value("name", "");
      if (object["material"].contains("texture")) {
        out << ", texture " << object["material"].value("texture", "");
      }
      out << "]";
    }
    for (const Json& sound : object.value("sounds", Json::array())) {
      out << " [sound " << sound.get<std::string>() << "]";
    }
    // Presence decides, not content: a label that draws an empty string still prints as [text ""].
    if (object.contains("text")) out << " [text \"" << object.value("text", "") << "\"]";
    if (object.contains("alpha")) out << " [alpha " << Number(object["alpha"]) << "]";
    // The components' type names are in the JSON report only.
    out << "\n";
  }
  if (report.contains("house")) House::HouseReport::WriteText(report["house"], out);
  // The links are printed together with the interactables, so a report without the interactables
  // key shows no links in the text either.
  if (report.contains("interactables")) {
    InteractionSystem::InteractionReport::WriteText(report["interactables"],
                                                    report.value("links", Json::array()), out);
  }
  if (report.contains("learner")) Learner::WriteText(report["learner"], out);
  if (report.contains("instruments"))
    Instruments::InstrumentsReport::WriteText(report["instruments"], out);
  if (report.contains("wires")) Instruments::WiresReport::WriteText(report["wires"], out);
  const Json steps = report.value("steps", Json::array());
  if (!steps.empty()) {
    out << "Steps:\n";
    for (const Json& step : steps) {
      out << "  " << step.value("path", "") << " (" << step.value("id", "") << ", "
          << step.value("kind", "") << ") [" << step.value("state", "") << "]"
          << (step.value("finished", false) ? " finished" : "") << "\n";
    }
  }
  if (report.contains("assessment") && report["assessment"].is_object()) {
    const Json& assessment = report["assessment"];
    // A missing score or percentage falls back to null, which prints as "null" and cannot be
    // mistaken for a result of 0.
    out << "Assessment: score " << Number(assessment.value("score", Json())) << ", "
        << "complete " << Number(assessment.value("percent_complete", Json())) << "\n";
  }
  if (report.contains("attempts")) {
    // The calls themselves (encoded attempts) are in the JSON report only.
    int updates = 0;
    int others = 0;
    bool submitted = false;
    for (const Json& attempt : report["attempts"]) {
      const std::string call = attempt.get<std::string>();
      // rfind with position 0 can match only at the start, so this is a prefix test. It comes
      // before the SubmitAttempt search, which accepts the word anywhere in the call; a call that
      // fits both counts as an update.
      if (call.rfind("UpdateAttempt", 0) == 0) {
        ++updates;
      } else if (call.find("SubmitAttempt") != std::string::npos) {
        submitted = true;
      } else {
        ++others;
      }
    }
    // Two updates, one submit and one other call end the line with: 2 updates, then the end call,
    // 1 other call. submitted is a flag and not a count, so several submits print the same as one.
    out << "Attempts sent to the host page: " << updates << " update" << (updates == 1 ? "" : "s")
        << (submitted ? ", then the end call" : ", no end call");
    if (others > 0) out << ", " << others << " other call" << (others == 1 ? "" : "s");
    out << "\n";
  }
  if (report.contains("dialogs") && !report["dialogs"].empty()) {
    out << "Dialogs:\n";
    for (const Json& dialog : report["dialogs"]) {
      const Json size = dialog.value("size", Json::array());
      out << "  " << dialog.value("kind", "") << " \"" << dialog.value("title", "") << "\""
          << (dialog.value("modal", false) ? " (modal)" : "");
      if (size.size() == 2) out << " " << Number(size[0]) << " x " << Number(size[1]);
      // A progress dialog says what it waited for in its body.
      if (dialog.value("kind", "") == "progress" && !dialog.value("body", "").empty())
        out << ": " << dialog.value("body", "") << " [" << dialog.value("state", "") << "]";
      out << "\n";
    }
  }
  if (report.contains("ui")) PlayReportMenus::WriteText(report["ui"], out);
  if (report.contains("ui") && !report["ui"].value("notifications", Json::array()).empty()) {
    out << "Notifications:\n";
    for (const Json& shown : report["ui"]["notifications"]) {
      out << "  \"" << shown.value("title", "") << "\" (" << shown.value("action_object", "")
          << "):";
      for (const Json& button : shown.value("buttons", Json::array()))
        out << " [" << button.get<std::string>() << "]";
      // Kept as Json because a null answer is a normal state, that of a notification still open,
      // and reading it straight as a string would throw.
      const Json answer = shown.value("answer", Json());
      out << " -> " << (answer.is_string() ? answer.get<std::string>() : std::string("(open)"))
          << "\n";
    }
  }
  out << "Readings:\n";
  for (const Json& reading : report.value("readings", Json::array())) {
    // Electrical values go through ReportOutcome::Number, not the local Number that formats
    // alphas, scores and dialog sizes. The two are separate, so a change to one does not reach the
    // other's lines.
    out << "  " << reading.value("component", "") << " " << reading.value("quantity", "") << ": "
        << ReportOutcome::Number(reading["value"]) << " " << reading.value("unit", "") << "\n";
  }
  out << "Electrical model:\n";
  for (const Json& locale : report.value("model", Json::array())) {
    out << "  " << locale.value("path", "") << " [" << locale.value("state", "") << "]";
    for (const auto& [name, value] : locale["properties"].items()) {
      out << " " << name << "=" << ReportOutcome::Number(value);
    }
    out << "\n";
  }
}

// Two sources can supply the launch record. In native mode the tablet menu's last record is taken
// first; a web view with a non-empty record then replaces it, whatever the mode. With neither,
// record stays null.
Json PlayReport::Launcher(const std::string& mode) {
  Json launcher = Json::object();
  launcher["mode"] = mode;
  Json messages = Json::array();
  Json record = nullptr;
  std::string agent;
  const auto withoutPlatform = [](Json value) {
    // The local platform's port changes from play to play; the report repeats.
    if (value.is_object()) value.erase("platform");
    return value;
  };
  // The last argument of parse turns exceptions off: malformed text gives a discarded value. That
  // is not an object, so both the erase above and the record line in WriteLauncherText pass over
  // it.
  if (mode == "native" && !Navigation::TabletMenu::lastLaunchRecord().empty())
    record =
        withoutPlatform(Json::parse(Navigation::TabletMenu::lastLaunchRecord(), nullptr, false));
  if (auto* home = Navigation::TabletMenuWebView::Instance()) {
    for (const auto& entry : home->messages())
      messages.push_back(
          {{"kind", entry.kind}, {"accepted", entry.accepted}, {"note", entry.note}});
    if (!home->launchRecord().empty())
      record = withoutPlatform(Json::parse(home->launchRecord(), nullptr, false));
    agent = home->configuredUserAgent();
  }
  launcher["messages"] = messages;
  launcher["record"] = record;
  launcher["user_agent"] = agent;
  return launcher;
}

void PlayReport::WriteLauncherText(const Json& launcher, std::ostream& out) {
  out << "Launcher: " << launcher.value("mode", "") << "\n";
  if (const std::string agent = launcher.value("user_agent", ""); !agent.empty())
    out << "  user agent: " << agent << "\n";
  for (const Json& message : launcher.value("messages", Json::array())) {
    out << "  message \"" << message.value("kind", "")
        << "\": " << (message.value("accepted", false) ? "taken" : "ignored") << " ("
        << message.value("note", "") << ")\n";
  }
  // Launcher does not set lists, so this block prints only after the caller has added them. A list
  // with an empty or missing back prints without the bracketed part.
  if (launcher.contains("lists")) {
    for (const Json& list : launcher["lists"]) {
      out << "  list " << list.value("level", "") << ":";
      if (const std::string back = list.value("back", ""); !back.empty())
        out << " [" << back << "]";
      out << "\n";
      for (const Json& option : list.value("options", Json::array()))
        out << "    " << option.get<std::string>() << "\n";
    }
  }
  if (launcher.contains("record") && launcher["record"].is_object())
    out << "  record: " << launcher["record"].dump() << "\n";
}

}  // namespace Quorvanta::App
