/*
 * Connects the tour controller to the running program. StartTours fills the slide view's
 * callbacks, hangs the highlight and the slide panel on the UI root, and starts the controller
 * with two tables of callbacks: one forwards to the web platform, the other acts on the scene and
 * the interface. The slide view, the fetched sprites and the report lines live in one per-world
 * record. Pictures land there as they arrive and the panel finds them by address; the report
 * functions later read the record together with the controller's own list of tours.
 */
#include "guides/tours/TourStartup.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/serial/Json.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/tours/InteractionHelperController.h"
#include "guides/tours/InteractionHelperSlideDrawing.h"
#include "guides/tours/TourDialogs.h"
#include "guides/tours/TourHighlightView.h"
#include "instruments/ToolManager.h"
#include "platform/ActivityBridge.h"
#include "platform/AdminController.h"
#include "platform/Attempt.h"
#include "platform/PlatformSettings.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/User.h"
#include "platform/UserBridge.h"
#include "platform/assets/AssetBridge.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

namespace {
using Controller = InteractionHelperController;
using WebPlatform::InteractionHelperProgress;
using WebPlatform::ResourceData;

// State of one running world. The panel keeps a plain pointer to `view`, so this record has to
// stay in place for as long as the panel is in use. The two report lists are only appended to: a
// step shown twice gives two lines.
struct TourWorld {
  InteractionHelperSlideView view;
  bool guideBarRequested = false;
  // The panels as shown, for the text report.
  std::vector<std::string> panels;
  // The slide pictures fetched: "<url> <width>x<height>", or "<url> failed: <error>".
  std::vector<std::string> pictures;
  // The slide pictures by address, as they arrived.
  std::map<std::string, engine::Ref<engine::Sprite>> sprites;
};
engine::PerWorld<TourWorld> world;

// Each entry adapts one platform call to the plain callbacks the controller expects. The platform
// reports success as an empty error text after the reply, so an entry that turns an error into an
// answer first checks that the text is not empty.
Controller::Platform BridgePlatform() {
  Controller::Platform p;
  p.getMembership = [](std::function<void(bool)> done) {
    auto user = WebPlatform::UserBridge::user();
    if (!user) return;
    // Only whether a member record comes back counts; its contents are not read.
    user->GetMemberPermissions(
        Controller::kMembershipApp,
        [done](std::shared_ptr<WebPlatform::Member> member) { done(member != nullptr); }, {}, {});
  };
  p.listRecords = [](const std::string& appId,
                     std::function<void(std::vector<Controller::RecordPtr>)> done) {
    WebPlatform::ActivityBridge::ListResourceData<ResourceData>(
        appId, [done](std::shared_ptr<WebPlatform::DatumCollection<ResourceData>> list) {
          // A missing list is answered as an empty one, so the controller needs no separate case
          // for it.
          done(list ? list->Data : std::vector<Controller::RecordPtr>{});
        });
  };
  p.getProgress = [](const std::string& id, std::function<void(std::optional<float>)> done) {
    // The question is a progress record with only the id filled in; the reply comes back in the
    // same type.
    auto asked = std::make_shared<InteractionHelperProgress>();
    asked->resource_data_id = id;
    WebPlatform::UserBridge::GetInteractionHelperComplete<InteractionHelperProgress>(
        asked,
        [done](std::shared_ptr<InteractionHelperProgress> reply) {
          // nullopt says that there is no progress to report, which keeps that case apart from a
          // stored progress of 0.
          done(reply ? std::optional<float>(reply->percent_complete) : std::nullopt);
        },
        {},
        [done](std::string error) {
          // Without this test the empty text after a good reply would call `done` a second time,
          // with nullopt after the real value.
          if (!error.empty()) done(std::nullopt);
        });
  };
  // Nothing is passed back to the controller, so it cannot wait for the write or learn how it
  // ended.
  p.putProgress = [](const std::string& id, float value) {
    auto record = std::make_shared<InteractionHelperProgress>();
    record->resource_data_id = id;
    record->percent_complete = value;
    WebPlatform::UserBridge::UpdateInteractionHelperComplete<InteractionHelperProgress>(record, {});
  };
  p.getText = [](const Controller::RecordPtr& record,
                 std::function<void(std::optional<std::string>)> done) {
    WebPlatform::ResourceDataExtensions::GetJsonData(
        record, [done](std::string text) { done(std::move(text)); }, {},
        [done](std::string error) {
          // As for the progress: an empty text follows a good reply and must not overwrite it with
          // nullopt.
          if (!error.empty()) done(std::nullopt);
        });
  };
  p.updateRecord = [](const Controller::RecordPtr& record,
                      std::function<void(Controller::RecordPtr)> reply,
                      std::function<void(std::string)> error) {
    WebPlatform::ActivityBridge::UpdateResourceData<ResourceData>(
        record, [reply](Controller::RecordPtr r) { reply(std::move(r)); }, {},
        [error](std::string e) { error(std::move(e)); });
  };
  p.createRecord = [](const Controller::RecordPtr& record,
                      std::function<void(Controller::RecordPtr)> reply,
                      std::function<void(std::string)> error) {
    WebPlatform::ActivityBridge::CreateResourceData<ResourceData>(
        record, [reply](Controller::RecordPtr r) { reply(std::move(r)); }, {},
        [error](std::string e) { error(std::move(e)); });
  };
  p.deleteRecord = [](const Controller::RecordPtr& record, std::function<void()> done,
                      std::function<void(std::string)> error) {
    // Success is the empty error text that follows the reply.
    WebPlatform::ActivityBridge::DeleteResourceData<ResourceData>(record, {},
                                                                  [done, error](std::string e) {
                                                                    if (e.empty()) {
                                                                      done();
                                                                    } else {
                                                                      error(std::move(e));
                                                                    }
                                                                  });
  };
  return p;
}

// The size is the rect's own, while the corners are in world space, so code that uses both has to
// convert between the two.
HighlightTarget TargetOf(engine::RectTransform& rect) {
  HighlightTarget t;
  t.width = rect.rect().width;
  t.height = rect.rect().height;
  const auto corners = rect.GetWorldCorners();
  for (size_t i = 0; i < 4; ++i)
    t.corners[i] = corners[i];
  return t;
}

// One report line for the panel as it stands. With progress 0.5 and the next and final buttons on,
// it ends in "bar 50% | Next Step, Final Step". The cast drops the fraction, so 0.999 is reported
// as 99%.
std::string PanelText(const InteractionHelperSlideView& v) {
  std::string buttons;
  for (auto [on, name] :
       {std::pair{v.previousStepButton, "Previous Step"}, std::pair{v.nextStepButton, "Next Step"},
        std::pair{v.finalStepButton, "Final Step"}, std::pair{v.addStepButton, "Add Step"}}) {
    if (on) buttons += std::string(buttons.empty() ? "" : ", ") + name;
  }
  return v.title + " | " + v.text + " | bar " + std::to_string(static_cast<int>(v.progress * 100)) +
         "% | " + buttons;
}

// The canvas the UI root loader lives on: windows, bars and dialogs are below it.
engine::Transform* UIRoot(UIRootLoader& loader) {
  return loader.transform()->root();
}

// The object at a slash path below `root`. A step names the objects as their templates
// call them; a copy made from a template carries the engine's "(Clone)" after its name, so
// a part matches either.
engine::Transform* FindByPath(engine::Transform* root, const std::string& path) {
  engine::Transform* at = root;
  size_t start = 0;
  while (at != nullptr && start <= path.size()) {
    // When no slash is left, find gives npos and the min turns it into the end of the path, so the
    // last part is cut like the others. "Bar/Item" gives the parts 0 to 3 and 4 to 8; `start` then
    // becomes 9, past the size of 8, and the loop ends.
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    // Leading, doubled and trailing slashes give empty parts, which are skipped; an empty path
    // therefore yields `root` itself. `start` has already moved on, so skipping cannot loop
    // forever.
    if (part.empty()) continue;
    engine::Transform* next = nullptr;
    // The first match in child order wins. There is no way back: if that child lacks the next
    // part, a later sibling of the same name is not tried.
    for (int32_t i = 0; i < at->childCount() && next == nullptr; ++i) {
      engine::Transform* child = at->GetChild(i);
      const std::string& name = child->sceneObject()->name();
      if (name == part || name == part + "(Clone)") next = child;
    }
    at = next;
  }
  return at;
}

// The entries capture nothing and look up the loader, the guide card or the world's state each
// time they run, so they also work with objects that appear after the controller has started.
Controller::Scene SceneCalls() {
  Controller::Scene s;
  s.teleport = [](const std::string& location) {
    InspectionTargetPropertyData(location).TeleportTo();
  };
  s.openTool = [](const std::string& tool) { ToolPropertyData(tool).OpenTool(); };
  s.closeActiveTool = [] { ToolManager::CloseActiveTool(); };
  // A step that follows the guide takes the action objects of the guide's current card.
  s.guideActionObject = []() -> std::shared_ptr<ActionObjectPropertyData> {
    const auto card = ProcedureGuideWindowData::currentProcedureGuideCard();
    return card ? card->actionObject() : nullptr;
  };
  s.findUIElement = [](const std::string& path) -> std::optional<HighlightTarget> {
    engine::Transform* found = FindUIElement(path);
    // An object that is switched off, itself or through a parent, counts as missing, so no
    // highlight is placed around something that cannot be seen.
    if (!found || !found->sceneObject()->activeInHierarchy()) return std::nullopt;
    // Only a rect transform can supply the size and corners a highlight needs; another kind of
    // object is treated as not found.
    auto* rect = dynamic_cast<engine::RectTransform*>(found);
    if (!rect) return std::nullopt;
    return TargetOf(*rect);
  };
  s.root = []() -> HighlightRoot {
    HighlightRoot root;
    auto* loader = UIRootLoader::Instance();
    auto* rect = loader ? dynamic_cast<engine::RectTransform*>(UIRoot(*loader)) : nullptr;
    // Without a loader or a rect at the top, the caller gets a default-constructed root.
    if (!rect) return root;
    const auto t = TargetOf(*rect);
    root.width = t.width;
    root.height = t.height;
    root.corners = t.corners;
    return root;
  };
  s.showSlide = [] {
    // The report line is taken last, after the step has been filled in and laid out, so that it
    // shows the panel's new contents.
    world->view.ShowSlideStep();
    world->view.SetLayout();
    world->panels.push_back(PanelText(world->view));
  };
  s.hideSlide = [] { world->view.HideSlideView(); };
  s.toast = [](const std::string& text) { DialogManager::ShowToast(text); };
  s.prompt = [](const std::string& name) { TourDialogs::Prompt(name); };
  s.saveDialog = [](const std::string& state, const std::string& text) {
    TourDialogs::SaveDialog(state, text);
  };
  return s;
}
}  // namespace

// Gives null while there is no UI root loader. The test for two dots looks at the whole string, so
// it also turns down an object whose name merely contains them.
engine::Transform* FindUIElement(const std::string& path) {
  auto* loader = UIRootLoader::Instance();
  if (!loader) return nullptr;
  // Child lookups only: no step above the root.
  if (path.find("..") != std::string::npos) return nullptr;
  return FindByPath(UIRoot(*loader), path);
}

InteractionHelperSlideView& SlideView() {
  return world->view;
}

namespace {
// The address without its scheme and host, so reports repeat whatever port served it.
std::string ReportedAddress(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  // Searching from three characters on skips the "://", whose own slashes would otherwise be taken
  // for the start of the path. An address with a host but no path is reported as "/", and one
  // without a scheme is returned unchanged above.
  const auto path = url.find('/', scheme + 3);
  return path == std::string::npos ? std::string("/") : url.substr(path);
}

// Slide pictures come from the asset service, cached per address.
void FetchSprite(const std::string& url, std::function<void(float, float)> onSprite,
                 std::function<void(const std::string&)> onError) {
  WebPlatform::AssetBridge::GetSprite(
      url,
      [url, onSprite](engine::Sprite* sprite) {
        if (sprite == nullptr) return;
        const engine::Rect rect = sprite->rect();
        // Stored before `onSprite` runs, so that a redraw set off by that call already finds the
        // picture under its address.
        world->sprites[url] = sprite;
        world->pictures.push_back(ReportedAddress(url) + " " +
                                  std::to_string(static_cast<int>(rect.width)) + "x" +
                                  std::to_string(static_cast<int>(rect.height)));
        if (onSprite) onSprite(rect.width, rect.height);
      },
      {},
      [url, onError](std::string error) {
        // Only a text with content is a failure worth a report line; `onError` receives the text
        // in either case.
        if (!error.empty()) world->pictures.push_back(ReportedAddress(url) + " failed: " + error);
        if (onError) onError(error);
      });
}
}  // namespace

// The order matters: the view's callbacks, the VR flag and the edit mode are set first and the
// controller is started last, so its first step finds them in place. Without a UI root the
// controller still starts, but no highlight or panel is created.
void StartTours() {
  world->view.fetchSprite = FetchSprite;
  // A rough estimate that lasts only when there is no UI root; otherwise the panel's own
  // measurement replaces it below. The division drops the remainder: 39 characters give 20, 40
  // give 40 and 100 give 60.
  world->view.preferredTextHeight = [](const std::string& text) {
    // About 40 characters a line, 20 units a line.
    return 20.0f * static_cast<float>(1 + text.size() / 40);
  };
  Controller::isVR() = engine::Application::isVR();
  // The highlight is drawn on the UI root, hidden until a step asks for it.
  if (auto* loader = UIRootLoader::Instance()) {
    engine::Transform* root = UIRoot(*loader);
    auto* drawing = engine::SceneObject::Create("Tour Highlight", root);
    drawing->AddComponent<TourHighlightView>()->Build(root);
    auto* panel = drawing->AddComponent<InteractionHelperSlideDrawing>();
    // The model and the sprite lookup are set before Build, so the panel has both when it creates
    // its objects.
    panel->model = &world->view;
    // Null means that the picture has not arrived, so a later call for the same address can give a
    // different answer.
    panel->sprite = [](const std::string& url) -> engine::Sprite* {
      const auto found = world->sprites.find(url);
      return found != world->sprites.end() ? found->second.get() : nullptr;
    };
    // The panel stands in the centre of the window manager's middle band: clear of the top
    // and bottom bars, and of the windows docked left and right, whose room the centre
    // gives up to them.
    engine::Transform* middle = root;
    // Falls back in steps: the centre of the band, then the whole band, then the UI root when
    // there is no window manager or it has neither.
    if (WindowManager* windows = WindowManager::Instance(); windows != nullptr) {
      if (windows->middleCenter) {
        middle = windows->middleCenter.get();
      } else if (windows->middle) {
        middle = windows->middle.get();
      }
    }
    panel->Build(middle);
    // The tours follow the admin edit mode, which an author switches on after the load: in
    // it every tour shows, progress is neither read nor written, and the panel's editor
    // menus show.
    if (AdminController* admin = AdminController::Instance()) {
      // The current value is copied first because the listener only hears of later switches; an
      // edit mode that is already on would otherwise be missed.
      Controller::adminEditMode() = admin->adminEditMode();
      admin->onAdminEditMode.AddListener(
          panel, engine::Delegate<bool>([](bool on) { Controller::adminEditMode() = on; }));
    }
    // The view holds this callback and can outlive the panel, so the callback keeps a Ref and
    // tests it on each call; with the panel gone the height is 0.
    engine::Ref<InteractionHelperSlideDrawing> measure(panel);
    world->view.preferredTextHeight = [measure](const std::string& text) {
      return measure ? measure->TextHeight(text) : 0.0f;
    };
  }
  Controller::Start(BridgePlatform(), SceneCalls(),
                    WebPlatform::PlatformSettings::current().tour_app_id);
}

// The flag records that the guide bar asked, not that either tour was shown; what became of them
// is in the controller's records.
void RequestGuideBarTours() {
  world->guideBarRequested = true;
  const auto& settings = WebPlatform::PlatformSettings::current();
  Controller::StartInteractionHelperProcedure(settings.guide_bar_tour_id);
  Controller::StartInteractionHelperProcedure(settings.guide_bar_answers_tour_id);
}

bool GuideBarToursRequested() {
  return world->guideBarRequested;
}

// The ordered JSON type keeps keys in the order they are assigned, so moving an assignment changes
// the layout of the report.
nlohmann::ordered_json TourReport() {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& t : Controller::records()) {
    nlohmann::ordered_json tour;
    tour["id"] = t.id;
    tour["name"] = t.name;
    tour["shown"] = t.shown;
    tour["steps_seen"] = t.stepsSeen;
    nlohmann::ordered_json written = nlohmann::ordered_json::array();
    for (float v : t.progressWritten)
      written.push_back(engine::FloatToJson(v));
    tour["progress_written"] = written;
    tour["skipped"] = t.skipped;
    // The key exists only for skipped tours, and WriteTourText decides by its presence whether to
    // print a reason.
    if (t.skipped) tour["skip_reason"] = t.skipReason;
    nlohmann::ordered_json highlights = nlohmann::ordered_json::array();
    for (const auto& shown : t.highlights) {
      // A step without a highlight still gets an entry, so the later entries keep their positions
      // in the list.
      if (!shown) {
        highlights.push_back(nullptr);  // the step's object was not there: no highlight
        continue;
      }
      const auto& h = *shown;
      const bool circle = h.shape == HighlightShape::Circle;
      const auto& size = circle ? h.circleSize : h.innerSize;
      // The JSON library reads the outer braces as an object because each entry is a pair that
      // starts with a string; the number pairs for size and position become two-element arrays.
      highlights.push_back(
          {{"shape", circle ? "circle" : "rectangle"},
           {"size", {engine::FloatToJson(size.x), engine::FloatToJson(size.y)}},
           {"position", {engine::FloatToJson(h.position.x), engine::FloatToJson(h.position.y)}}});
    }
    tour["highlight"] = highlights;
    list.push_back(tour);
  }
  nlohmann::ordered_json out;
  out["requests"] = list;
  out["panels"] = world->panels;
  out["pictures"] = world->pictures;
  return out;
}

void WriteTourText(const nlohmann::ordered_json& tours, std::ostream& out) {
  // The type is tested first because value() throws on anything but an object. With no requests
  // nothing is written, not even panels or pictures. Past this point "requests" is known to exist,
  // which indexing a const object requires.
  if (!tours.is_object() || tours.value("requests", nlohmann::ordered_json::array()).empty())
    return;
  out << "Tours:\n";
  for (const auto& t : tours["requests"]) {
    // Absent fields fall back to empty text and to "skipped", so an incomplete entry still prints
    // a line.
    out << "  " << t.value("id", "") << " \"" << t.value("name", "")
        << "\": " << (t.value("shown", false) ? "shown" : "skipped");
    if (t.contains("skip_reason")) out << " (" << t["skip_reason"].get<std::string>() << ")";
    out << "\n";
  }
  for (const auto& p : tours.value("panels", nlohmann::ordered_json::array())) {
    out << "  panel: " << p.get<std::string>() << "\n";
  }
  for (const auto& p : tours.value("pictures", nlohmann::ordered_json::array())) {
    out << "  picture: " << p.get<std::string>() << "\n";
  }
}

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
