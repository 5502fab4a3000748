// The loader's authoring operations and Save against a scripted platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/ActivityBridge.h"
#include "platform/AdminController.h"
#include "platform/LearningResource.h"
#include "platform/ResourceData.h"
#include "platform/Scene.h"
#include "platform/User.h"
#include "platform/UserBridge.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/core/PlatformFixture.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogProgress.h"
#include "ui/dialogs/DialogSimpleList.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using UI::ResourceUI::AnswerKey;
using UI::ResourceUI::UIData;
using UI::ResourceUI::UIDataFormat;
using UI::ResourceUI::UIRootLoader;
using WebPlatform::ResourceData;

// Makes a record whose id is set to a fixed one, so that tests can compare ids in saved texts.
// Without an owner the record belongs to no document: a first save gives it to the scene document
// it creates, but where scene documents exist already it goes into none of them.
std::shared_ptr<UIData> Record(const std::string& id, const std::string& label,
                               std::shared_ptr<ResourceData> owner = nullptr) {
  auto record = std::make_shared<UIData>(label);
  record->id = id;
  record->parentResourceData = std::move(owner);
  return record;
}

// Makes a document that counts as already stored. Its id makes a save update it with a PUT instead
// of creating it with a POST, and its app_id has to match the /app/A/ addresses the tests script.
// Its text starts empty, so what a test reads from json_text later was written by the save.
std::shared_ptr<ResourceData> Document(const std::string& id, const std::string& type,
                                       const std::string& name = {}) {
  auto document = std::make_shared<ResourceData>(type, "");
  document->id = id;
  document->app_id = "A";
  document->name = name;
  // Marks the text as received, so the empty text stands for an empty document and not for one
  // still to be fetched.
  document->jsonDataReceived = true;
  return document;
}

// Ids of the records of a record-list text.
std::vector<std::string> IdsOf(const std::string& text) {
  // A text that ReadList can't read gives an empty list, so a comparison with expected ids fails
  // as a normal mismatch instead of dereferencing an empty result.
  std::vector<std::string> ids;
  if (auto records = UIDataFormat::ReadList(text)) {
    for (const auto& record : *records)
      ids.push_back(record->id);
  }
  return ids;
}

// Sets up what a save touches around the loader: a dialog manager, a scene S with version SV, a
// learning resource L, the app A and a logged-in admin. The tests fill the loader's lists, script
// the answers, call Save and then step frames, since the answers arrive over later frames.
class UIRootLoaderSaveTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    // The dialog manager needs a parent with a real size, because its dialogs are laid out inside
    // it.
    auto* area = engine::UIFactory::CreateUIObject("MainUI");
    static_cast<engine::RectTransform*>(area->transform())->sizeDelta({1000, 700});
    engine::SceneObject* object =
        engine::UIFactory::CreateUIObject("DialogManager", area->transform());
    manager = object->AddComponent<UI::DialogManager>();
    scene = std::make_shared<WebPlatform::Scene>();
    scene->id = "S";
    scene->app_id = "A";
    scene->scene_version_id = "SV";
    // The loader is handed no scene directly; the tests rely on it being reached through this
    // component. The same scene object is kept in the fixture, so changes made by a save can be
    // read back from it.
    engine::SceneObject::Create("SceneLoader")->AddComponent<Json::JsonLoaderObject>()->scene =
        scene;
    resource = std::make_shared<WebPlatform::LearningResource>();
    resource->id = "L";
    ActivityController::currentLearningResource() = resource;
    ActivityController::currentAppId("A");
    loader = engine::SceneObject::Create("Canvas")->AddComponent<UIRootLoader>();
    // Saving needs an admin with a token, so this is the default and only the permission test
    // changes it.
    LogInAdmin(true);
    // Under this value saves go through without the overwrite alert; the first test sets 3 to
    // bring the alert up.
    WebPlatform::ActivityBridge::productAppVersion() = -1;
  }
  void TearDown() override {
    // The learning resource, the user and the app version are static state that outlives the
    // fixture, so they are put back here. Otherwise a later test would start with this test's
    // admin and version.
    ActivityController::currentLearningResource() = nullptr;
    WebPlatform::UserBridge::user() = std::make_shared<WebPlatform::User>();
    WebPlatform::ActivityBridge::productAppVersion() =
        WebPlatform::ActivityBridge::kDefaultAppVersion;
    PlatformFixture::TearDown();
  }
  // Replaces the whole user, so a token changed by an earlier case does not carry over. Both kinds
  // of user get a role and a token; the SceneCreate permission is the only difference between
  // them.
  static void LogInAdmin(bool admin) {
    auto user = std::make_shared<WebPlatform::User>("Author", "token");
    user->member = std::make_shared<WebPlatform::Member>();
    user->member->role = std::make_shared<WebPlatform::Role>();
    if (admin) user->member->role->permissions = {"SceneCreate"};
    WebPlatform::UserBridge::user() = user;
  }
  static std::string Url(const std::string& path) { return std::string(kRoot) + path; }
  // Ten frames leave room for a chain of requests in which one is sent only after the answer to
  // the one before, such as create and then link.
  static void Run() { engine::Player::Run(10); }
  // The shown dialogs of the manager.
  template <class T>
  std::vector<T*> Shown() const {
    // Looks only at direct children of the manager and skips dialogs that are not shown, so a
    // dialog left over in the hierarchy after closing does not count.
    std::vector<T*> found;
    for (int32_t i = 0; i < manager->transform()->childCount(); ++i) {
      auto* dialog = manager->transform()->GetChild(i)->GetComponent<T>();
      if (dialog != nullptr && dialog->isShown()) found.push_back(dialog);
    }
    return found;
  }
  std::vector<std::string> Results() const {
    // One text for each finished save in the order of completion, for example "UIData D1 created",
    // so a single comparison checks kind, document, outcome and order.
    std::vector<std::string> out;
    for (const auto& save : loader->saves)
      out.push_back(save.type + " " + save.document + " " + save.result);
    return out;
  }
  // Scripts success for the three records a new document can be linked to: the scene version, the
  // scene and the learning resource. Always keeps answering, while an answer given with Queue is
  // used up by one request.
  void ScriptLinks() {
    script->Always(HttpMethod::Put, Url("/scene_version/SV"), ScriptedResponse::Text(200, "{}"));
    script->Always(HttpMethod::Put, Url("/app/A/scene/S"), ScriptedResponse::Text(200, "{}"));
    script->Always(HttpMethod::Put, Url("/learning_resource/L"), ScriptedResponse::Text(200, "{}"));
  }

  UI::DialogManager* manager = nullptr;
  std::shared_ptr<WebPlatform::Scene> scene;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  UIRootLoader* loader = nullptr;
};

// The version 3 makes Save stop at the alert. Both the empty request list and the missing progress
// dialog matter: the save must not have begun in the background while the question is open.
TEST_F(UIRootLoaderSaveTest, OutsideStagingOnlyTheAlertShowsAndNothingIsSent) {
  WebPlatform::ActivityBridge::productAppVersion() = 3;
  loader->sceneData = {Record("r1", "One")};
  loader->Save();
  Run();
  EXPECT_TRUE(script->requests().empty());
  auto alerts = Shown<UI::DialogAlert>();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->titleText, "You are about to overwrite staging with production!");
  EXPECT_TRUE(Shown<UI::DialogProgress>().empty());
}

// Permission and login are separate conditions. The third case has the permission but an empty
// token and is refused just like the user without the permission.
TEST_F(UIRootLoaderSaveTest, OnlyALoggedInAdminMaySaveOrTurnEditModeOn) {
  struct Case {
    const char* name;
    bool admin;
    std::string token;
    bool allowed;
  } cases[] = {{"admin", true, "token", true},
               {"not admin", false, "token", false},
               {"admin role but logged out", true, "", false}};
  for (const auto& c : cases) {
    LogInAdmin(c.admin);
    // LogInAdmin gives every user the token "token", so the token of the case has to be written
    // after it.
    WebPlatform::UserBridge::user()->token = c.token;
    // Edit mode is shared state, so it is switched off first; otherwise the mode turned on by the
    // admin case would make a refused case look allowed.
    AdminController::Instance()->SetAdminMode(false);
    EXPECT_EQ(UIRootLoader::SetEditMode(true), c.allowed) << c.name;
    EXPECT_EQ(AdminController::Instance()->adminEditMode(), c.allowed) << c.name;
    // Requests add up over the cases, so only the growth during this Save counts. No frame is run
    // in between, which means an allowed save has to send its first request within the call
    // itself.
    const size_t before = script->requests().size();
    loader->Save();
    EXPECT_EQ(script->requests().size() > before, c.allowed) << c.name;
  }
}

// Follows two documents through both saves: the scene document, which is linked to the scene
// version, and the answer key, which is linked to the learning resource. The first save has to
// leave enough behind in memory, ids and owners, for the second to use PUT instead of POST.
TEST_F(UIRootLoaderSaveTest, TheFirstSaveCreatesAndLinksTheSceneDocumentAndTheSecondUpdatesIt) {
  ScriptLinks();
  loader->sceneData = {Record("r1", "One"), Record("r2", "Two")};
  // Both documents are created at the same address, so the answers are told apart only by their
  // order. The scene document is created first and takes D1; a changed save order would give the
  // ids to the wrong documents.
  script->Queue(
      HttpMethod::Post, Url("/app/A/resource_data"),
      ScriptedResponse::Text(200, R"({"id":"D1","app_id":"A","resource_type":"UIData"})"));
  // The answer key document (always saved) comes second.
  script->Queue(
      HttpMethod::Post, Url("/app/A/resource_data"),
      ScriptedResponse::Text(200, R"({"id":"K1","app_id":"A","resource_type":"AnswerKey"})"));
  loader->Save();
  Run();
  const auto* created = script->LastRequest(HttpMethod::Post, Url("/app/A/resource_data"));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(scene->resource_data_ids, (std::vector<std::string>{"D1"}));
  ASSERT_EQ(scene->resource_data.size(), 1u);
  // Records without an owner take over the created document. Without this the second save would
  // find no records for D1 and write an empty list.
  EXPECT_EQ(loader->sceneData[0]->parentResourceData, scene->resource_data[0]);
  EXPECT_EQ(loader->sceneData[1]->parentResourceData, scene->resource_data[0]);
  EXPECT_EQ(script->CountRequests(HttpMethod::Put, Url("/scene_version/SV")), 1u);
  // The answer key id goes to the learning resource and not to the scene, whose id list above
  // holds D1 alone.
  EXPECT_EQ(resource->resource_data_ids, (std::vector<std::string>{"K1"}));
  EXPECT_EQ(Results(), (std::vector<std::string>{"UIData D1 created", "AnswerKey K1 created"}));
  // A closing dialog can still count as shown, so the test asks whether hiding was requested and
  // not whether the dialog is gone.
  for (auto* dialog : Shown<UI::DialogProgress>())
    EXPECT_TRUE(dialog->hideRequested()) << dialog->body() << ": each link closes its dialog";

  // An update is addressed by the document's id, unlike a create, so each document needs its own
  // script entry.
  script->Always(HttpMethod::Put, Url("/app/A/resource_data/D1"),
                 ScriptedResponse::Text(200, "{}"));
  script->Always(HttpMethod::Put, Url("/app/A/resource_data/K1"),
                 ScriptedResponse::Text(200, "{}"));
  // The list of finished saves grows from save to save; clearing it leaves only the second save's
  // results for the last check.
  loader->saves.clear();
  loader->Save();
  Run();
  // Both POSTs come from the first save, so the total of two shows that the second created
  // nothing.
  EXPECT_EQ(script->CountRequests(HttpMethod::Post, Url("/app/A/resource_data")), 2u);
  const auto* update = script->LastRequest(HttpMethod::Put, Url("/app/A/resource_data/D1"));
  ASSERT_NE(update, nullptr);
  // The save writes the record list into the document in memory too, so the sent records can be
  // read back from its text.
  EXPECT_EQ(IdsOf(scene->resource_data[0]->json_text), (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(scene->resource_data[0]->author, "Author");
  EXPECT_EQ(script->CountRequests(HttpMethod::Put, Url("/scene_version/SV")), 1u)
      << "a linked document is not linked again";
  EXPECT_EQ(Results(), (std::vector<std::string>{"UIData D1 updated", "AnswerKey K1 updated"}));
}

TEST_F(UIRootLoaderSaveTest, EachSceneDocumentGetsOnlyItsOwnRecordsAndNoOverridesMeansNoRequest) {
  auto first = Document("D1", "UIData");
  auto second = Document("D2", "UIData");
  scene->resource_data = {first, second};
  resource->resource_data = {Document("K1", "AnswerKey")};
  // The records of D1 and D2 are interleaved to show that the owner decides and not the position:
  // D1 gets a and c in their list order, D2 gets b. The record without an owner lands in neither
  // and causes no new document.
  loader->sceneData = {Record("a", "A", first), Record("b", "B", second), Record("c", "C", first),
                       Record("loose", "Loose")};
  for (const char* id : {"D1", "D2", "K1"})
    script->Always(HttpMethod::Put, Url(std::string("/app/A/resource_data/") + id),
                   ScriptedResponse::Text(200, "{}"));
  loader->Save();
  Run();
  EXPECT_EQ(IdsOf(first->json_text), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(IdsOf(second->json_text), (std::vector<std::string>{"b"}));
  EXPECT_EQ(script->CountRequests(HttpMethod::Post, Url("/app/A/resource_data")), 0u)
      << "no override entries and empty admin lists create nothing";
  // The three requests are the updates of D1, D2 and K1. Documents that exist already are not
  // linked again, so a PUT to the scene, its version or the learning resource would raise the
  // count.
  EXPECT_EQ(script->requests().size(), 3u);
}

// Saving a new document takes two requests, a create and then a link, and here the second one
// fails. Try Again has to resume from that half-finished state, with T1 created but not yet
// linked.
TEST_F(UIRootLoaderSaveTest, AFailedLinkIsSentAgainByTryAgainAndEndsAsFailureUntilThen) {
  scene->resource_data = {Document("D1", "UIData")};
  resource->resource_data = {Document("K1", "AnswerKey")};
  script->Always(HttpMethod::Put, Url("/app/A/resource_data/D1"),
                 ScriptedResponse::Text(200, "{}"));
  script->Always(HttpMethod::Put, Url("/app/A/resource_data/K1"),
                 ScriptedResponse::Text(200, "{}"));
  script->Always(HttpMethod::Put, Url("/app/A/resource_data/T1"),
                 ScriptedResponse::Text(200, "{}"));
  script->Always(HttpMethod::Put, Url("/scene_version/SV"), ScriptedResponse::Text(200, "{}"));
  // One entry is enough to make the save create an admin data document. D1 and K1 exist already,
  // so this is the only document that goes through create and link.
  loader->AddInspectionTargetAdminData("Inspection Target", "{}");
  script->Queue(
      HttpMethod::Post, Url("/app/A/resource_data"),
      ScriptedResponse::Text(
          200, R"({"id":"T1","app_id":"A","resource_type":"InspectionTargetAdminData"})"));
  // Refuses the link once. The later retry gets the success scripted further down.
  script->Queue(HttpMethod::Put, Url("/app/A/scene/S"), ScriptedResponse::Text(400, "refused"));
  loader->Save();
  Run();
  // The new id stays in the scene's list although the link was refused, so the retry only has to
  // send the list again.
  EXPECT_EQ(scene->resource_data_ids, (std::vector<std::string>{"T1"}));
  EXPECT_EQ(loader->saves.back().result, "failed") << "a failed link is no success";
  UI::DialogProgress* failed = nullptr;
  // Other progress dialogs may still be shown while they close, so the failed one is picked by its
  // button text.
  for (auto* dialog : Shown<UI::DialogProgress>())
    if (dialog->affirmativeButtonText == "Try Again") failed = dialog;
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->dismissiveButtonText, "Cancel");

  script->Always(HttpMethod::Put, Url("/app/A/scene/S"), ScriptedResponse::Text(200, "{}"));
  loader->saves.clear();
  // Counted after the refused link, so the checks below can ask for exactly one more.
  const size_t linksBefore = script->CountRequests(HttpMethod::Put, Url("/app/A/scene/S"));
  failed->onAffirmativeButtonClicked();
  Run();
  EXPECT_EQ(script->CountRequests(HttpMethod::Post, Url("/app/A/resource_data")), 1u)
      << "the created document is updated, not created twice";
  EXPECT_EQ(script->CountRequests(HttpMethod::Put, Url("/app/A/scene/S")), linksBefore + 1);
  // The retry must not append the id again, since the failed attempt already put it into the list.
  EXPECT_EQ(scene->resource_data_ids, (std::vector<std::string>{"T1"}));
  // The retry sends the document as an update, yet the result reads "created", because it
  // completes the save that began with the creation.
  EXPECT_EQ(loader->saves.back().document + " " + loader->saves.back().result, "T1 created");

  // Linked now: a further save only updates the document.
  loader->Save();
  Run();
  // The count stays where the retry left it, so the successful link was remembered.
  EXPECT_EQ(script->CountRequests(HttpMethod::Put, Url("/app/A/scene/S")), linksBefore + 1);
}

// Three new documents want to change the same scene in one save: D1 through the scene version, A1
// and T1 through the scene itself. Running them in sequence keeps a later update from being built
// on an id list that lacks an earlier id.
TEST_F(UIRootLoaderSaveTest, TheSceneRecordUpdatesRunOneAfterTheOtherAndCarryEveryNewId) {
  loader->sceneData = {Record("r1", "One")};
  loader->AddActionObjectAdminData("door", "Open");
  loader->AddInspectionTargetAdminData("Inspection Target", "{}");
  // An existing answer key needs no link, which keeps the learning resource out of the expected
  // list of updates.
  resource->resource_data = {Document("K1", "AnswerKey")};
  script->Always(HttpMethod::Put, Url("/app/A/resource_data/K1"),
                 ScriptedResponse::Text(200, "{}"));
  // The creates share one address, so the ids are handed out in save order: scene records, action
  // objects, inspection targets.
  for (const char* id : {"D1", "A1", "T1"})
    script->Queue(HttpMethod::Post, Url("/app/A/resource_data"),
                  ScriptedResponse::Text(200, std::string(R"({"app_id":"A","id":")") + id + "\"}"));
  script->Always(HttpMethod::Put, Url("/app/A/scene/S"), ScriptedResponse::Text(200, "{}"));
  script->Always(HttpMethod::Put, Url("/learning_resource/L"), ScriptedResponse::Text(200, "{}"));
  // The version update takes several frames; the scene update waits for it.
  auto slow = ScriptedResponse::Text(200, "{}");
  // Upload progress is reported in steps over several frames, which leaves a window in which a
  // scene update sent too early would show.
  slow.WithUploadSteps({0.25f, 0.5f, 0.75f});
  script->Always(HttpMethod::Put, Url("/scene_version/SV"), slow);
  loader->Save();
  // The result "created" is recorded only when the link has finished, so it marks the moment from
  // which scene updates are allowed.
  const auto linked = [this] {
    for (const auto& save : loader->saves)
      if (save.type == "UIData" && save.result == "created") return true;
    return false;
  };
  // Steps frame by frame instead of using Run, because the order has to be checked in between:
  // until the version link is done, no scene update may have been sent.
  for (int frame = 0; frame < 20; ++frame) {
    if (!linked()) {
      EXPECT_EQ(script->CountRequests(HttpMethod::Put, Url("/app/A/scene/S")), 0u) << frame;
    }
    engine::Player::Frame();
  }
  ASSERT_TRUE(linked());
  std::vector<std::string> sent;
  // Keeps only link requests: creates are POSTs, and the update of K1 has /resource_data/ in its
  // address. The root is cut off to leave short paths.
  for (const auto& request : script->requests()) {
    if (request.method != HttpMethod::Put ||
        request.url.find("/resource_data/") != std::string::npos)
      continue;
    sent.push_back(request.url.substr(std::string(kRoot).size()));
  }
  // One version update for D1, followed by one scene update each for A1 and T1.
  EXPECT_EQ(sent,
            (std::vector<std::string>{"/scene_version/SV", "/app/A/scene/S", "/app/A/scene/S"}));
  const auto* last = script->LastRequest(HttpMethod::Put, Url("/app/A/scene/S"));
  ASSERT_NE(last, nullptr);
  // The last scene update has to hold D1 too, although that document was linked through the
  // version. The ids are searched with their quotes, so a longer id that contains one of them does
  // not match.
  for (const char* id : {"D1", "A1", "T1"})
    EXPECT_NE(last->bodyText().find(std::string("\"") + id + "\""), std::string::npos) << id;
}

TEST_F(UIRootLoaderSaveTest, AnswerKeyAndAuthoringListsFollowTheirMatchingRules) {
  loader->answers = {{"q", "1"}, {"q_2", "2"}, {"q2", "3"}, {"qa_1", "4"}};
  // With true the delete takes the id itself and ids that continue with an underscore: q and q_2
  // go, while q2 and qa_1 stay because a bare prefix is not enough.
  loader->DeleteCorrectAnswer("q", true);
  EXPECT_EQ(loader->answers, (std::vector<AnswerKey>{{"q2", "3"}, {"qa_1", "4"}}));
  loader->answers = {{"q", "1"}, {"q_2", "2"}};
  // With false only the exact id is removed, so q_2 stays.
  loader->DeleteCorrectAnswer("q", false);
  EXPECT_EQ(loader->answers, (std::vector<AnswerKey>{{"q_2", "2"}}));
  // Adding for a known id replaces its answer "2" with "B", and an unknown id is appended. That is
  // why the list ends with two entries and not three.
  loader->AddCorrectAnswer("q_2", "B");
  loader->AddCorrectAnswer("x", "C");
  EXPECT_EQ(loader->GetCorrectAnswer("q_2"), "B");
  // A missing id gives an empty text, unlike the inspection targets below, where a missing name
  // gives no value.
  EXPECT_EQ(loader->GetCorrectAnswer("missing"), "");
  EXPECT_EQ(loader->answers.size(), 2u);

  loader->AddActionObjectAdminData("door", "Open");
  // The same object and state added twice stay one entry with one state name.
  loader->AddActionObjectAdminData("door", "Open");
  ASSERT_EQ(loader->actionObjectAdminDatas.size(), 1u);
  EXPECT_EQ(*loader->actionObjectAdminDatas[0].expectedStateNames,
            (std::vector<std::string>{"Open"}));

  // Updating an unknown name creates the entry, while adding a known name leaves the stored text
  // alone. So "new" survives the add, and only the next update changes it.
  loader->UpdateInspectionTargetAdminData("T", "new");
  loader->AddInspectionTargetAdminData("T", "other");
  EXPECT_EQ(loader->GetInspectionTargetAdminDataJson("T"), "new");
  loader->UpdateInspectionTargetAdminData("T", "moved");
  EXPECT_EQ(loader->GetInspectionTargetAdminDataJson("T"), "moved");
  loader->RemoveInspectionTargetAdminData("T");
  EXPECT_FALSE(loader->GetInspectionTargetAdminDataJson("T").has_value());
}

TEST_F(UIRootLoaderSaveTest, TheAuthorPicksTheDocumentForNewRecordsFromTheList) {
  auto first = Document("D1", "UIData", "Main");
  auto second = Document("D2", "UIData", "");
  scene->resource_data = {first, second};
  // Until the author picks one, the first scene document takes the new records.
  EXPECT_EQ(loader->GetCurrentEditingUIDataResourceDataParent(), first);
  bool clicked = false;
  // The callback runs after a pick in the list, so a caller can go on with adding the window once
  // the document is known.
  loader->SetCurrentEditingUIDataResourceDataParent([&clicked] { clicked = true; });
  auto lists = Shown<UI::DialogSimpleList>();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->titleText, "Add Window to which Resource Data?");
  ASSERT_EQ(lists[0]->optionDataList->options.size(), 2u);
  // A document without a name gets a placeholder, so that its row can still be read and clicked.
  EXPECT_EQ(lists[0]->optionDataList->options[1]->text, "NO NAME");
  // Option positions match the order of the scene's documents, so position 1 picks D2.
  lists[0]->OnItemClick(1);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(loader->GetCurrentEditingUIDataResourceDataParent(), second);
}

}  // namespace
}  // namespace Quorvanta::Tests
