/*
 * Drives the HTTP bridge with scripted answers and checks what its caller hears, in order. A test
 * scripts the answer for an address, starts a request and runs a set number of player frames; the
 * callbacks append text to outcome, which is then compared as a whole list. Because outcome and
 * the status event log only grow, a test that makes several requests clears them in between. Other
 * tests watch the request objects and the aggregate progress through the shared response handler,
 * and the last ones check how the cache names its files and obeys its mode.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "platform/Bridge.h"
#include "platform/BridgeHTTPResponseHandler.h"
#include "platform/Crypto.h"
#include "platform/OpenURLHelper.h"
#include "platform/RequestObject.h"
#include "tests/platform/PlatformTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using WebPlatform::Bridge;
using WebPlatform::BridgeHTTPResponseHandler;
using WebPlatform::RequestObject;
using CacheMode = ActivityController::CacheMode;

// Serves both as the requested address and as the key of the scripted answers, so a request for
// any other address would not meet its script.
constexpr const char* kUrl = "https://cdn.test/doc.json";

class BridgeTest : public PlatformCallbackTest {
 protected:
  // Only starts the request. The tests run player frames before they read outcome.
  void Get() { Bridge::Get(kUrl, {}, Finished(), Progress(), Error()); }
  // Keeps the order in which the objects are found; the test of two failures relies on attempt 0
  // coming before attempt 1.
  static std::vector<std::string> RequestObjectNames() {
    std::vector<std::string> names;
    for (auto* request : engine::FindObjectsOfType<RequestObject>())
      names.push_back(request->name());
    return names;
  }
  // The status events raised, as "<event> <message>".
  std::vector<std::string> events;
  // The listeners capture this and write to events, so the handler must not raise them once the
  // fixture is gone. They stay attached across all requests of a test.
  void ListenToStatusEvents() {
    auto* handler = BridgeHTTPResponseHandler::Instance();
    handler->response200Event.AddListener([this](std::string m) { events.push_back("200 " + m); });
    handler->response401Event.AddListener([this](std::string m) { events.push_back("401 " + m); });
    handler->response403Event.AddListener([this](std::string m) { events.push_back("403 " + m); });
    handler->response500Event.AddListener([this](std::string m) { events.push_back("500 " + m); });
  }
};

TEST_F(BridgeTest, SuccessReportsResultThenEmptyErrorThenDone) {
  // The reports made while the request runs are expected only here, where this is set; the tests
  // that leave it unset list just the closing report marked done.
  withRunning = true;
  // The single step of 0.5 is the source of the middle report, between the 0 at the start and the
  // closing 1.
  script->Queue(HttpMethod::Get, kUrl,
                ScriptedResponse::Text(200, "body").WithDownloadSteps({0.5f}));
  Get();
  engine::Player::Run(4);
  // A success also calls the error callback, with an empty text and after the result, so a caller
  // has to read an empty text as "no error".
  EXPECT_EQ(outcome,
            (std::vector<std::string>{"progress 0.000000", "progress 0.500000", "finished 'body'",
                                      "error ''", "progress 1.000000 done"}));
}

// The first attempt fails in transport and the second succeeds. The script counts two requests,
// yet the text of the first failure reaches no callback.
TEST_F(BridgeTest, OneRetryIsUnseenByTheCaller) {
  script->Queue(HttpMethod::Get, kUrl, ScriptedResponse::Error("Connection refused"));
  script->Queue(HttpMethod::Get, kUrl, ScriptedResponse::Text(200, "second"));
  Get();
  engine::Player::Run(4);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, kUrl), 2u);
  EXPECT_EQ(outcome,
            (std::vector<std::string>{"finished 'second'", "error ''", "progress 1.000000 done"}));
}

TEST_F(BridgeTest, TwoFailuresReportTheSecondTextFromTheSecondAttempt) {
  script->Queue(HttpMethod::Get, kUrl, ScriptedResponse::Text(500, "first"));
  script->Queue(HttpMethod::Get, kUrl, ScriptedResponse::Text(500, "second"));
  Get();
  // One frame is enough for attempt 0 to fail and attempt 1 to start. Both names are listed
  // because a request object outlives its own outcome.
  engine::Player::Run(1);
  // While running the name leads with the download percentage.
  EXPECT_EQ(RequestObjectNames(),
            (std::vector<std::string>{std::string("0 - WebRequest: ") + kUrl + " (Attempt 0)",
                                      std::string("0 - WebRequest: ") + kUrl + " (Attempt 1)"}));
  engine::Player::Run(3);
  EXPECT_EQ(outcome, (std::vector<std::string>{"error 'second'", "progress 1.000000 done"}));
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, kUrl), 2u) << "never a third attempt";
}

// Each status is answered the same way on both attempts, so its event is raised twice while the
// caller gets a single error text.
TEST_F(BridgeTest, ErrorStatusesRaiseTheirEventOncePerAttempt) {
  struct Case {
    long status;
    std::string body;
    std::vector<std::string> events;
  };
  // 404 has no event of its own, 503 is reported through the 500 event, and an empty body is
  // replaced by "HTTP" and the status.
  const std::vector<Case> cases = {
      {404, "missing", {}},
      {401, "who are you", {"401 who are you", "401 who are you"}},
      {403, "", {"403 HTTP 403", "403 HTTP 403"}},
      {503, "busy", {"500 busy", "500 busy"}},
  };
  ListenToStatusEvents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The listeners are attached once for all cases, so entries of the previous case would
    // otherwise be compared with this one.
    outcome.clear();
    events.clear();
    // A standing answer is used instead of a queued one because both attempts must receive it. It
    // takes the place of the answer set by the previous case.
    script->Always(HttpMethod::Get, kUrl, ScriptedResponse::Text(c.status, c.body));
    Get();
    engine::Player::Run(4);
    const std::string text = c.body.empty() ? "HTTP " + std::to_string(c.status) : c.body;
    EXPECT_EQ(outcome,
              (std::vector<std::string>{"error '" + text + "'", "progress 1.000000 done"}));
    EXPECT_EQ(events, c.events);
  }
  outcome.clear();
  events.clear();
  // 204 also counts as a success: it raises the 200 event, with the fixed text "Success" in place
  // of the empty body.
  script->Always(HttpMethod::Get, kUrl, ScriptedResponse::Text(204, ""));
  Get();
  engine::Player::Run(2);
  EXPECT_EQ(events, (std::vector<std::string>{"200 Success"}));
}

// With isPlaying false the first failure is final. The closing report is still marked done but
// carries 0, where a failure in a playing host closes with 1.
TEST_F(BridgeTest, AnEditingHostDoesNotRetry) {
  engine::Application::isPlaying(false);
  script->Queue(HttpMethod::Get, kUrl, ScriptedResponse::Error("down"));
  Get();
  engine::Player::Run(3);
  // The switch is static and outlives this test body, so it is put back before the checks.
  engine::Application::isPlaying(true);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, kUrl), 1u);
  EXPECT_EQ(outcome, (std::vector<std::string>{"error 'down'", "progress 0.000000 done"}));
}

// The outcome is complete after one frame, but the request object and its entry in the running
// list stay for kLinger and must then go together.
TEST_F(BridgeTest, TheRequestObjectEndsOneSecondAfterItsOutcome) {
  script->Always(HttpMethod::Get, kUrl, ScriptedResponse::Text(200, "x"));
  Get();
  engine::Player::Run(1);
  ASSERT_EQ(outcome.size(), 3u);
  ASSERT_EQ(engine::FindObjectsOfType<RequestObject>().size(), 1u);
  ASSERT_EQ(BridgeHTTPResponseHandler::Instance()->runningRequests().size(), 1u);
  // Counts the request objects late in every frame, after the routines have run.
  struct LateCount : engine::Behaviour {
    // Holds the count of the latest frame only, so after the loop it tells what the last frame
    // saw.
    size_t seen = 0;
    void LateUpdate() override { seen = engine::FindObjectsOfType<RequestObject>().size(); }
  };
  // Has to exist before the loop below, since its count from the frame in which the request object
  // goes is the one that matters.
  auto* late = engine::SceneObject::Create("late")->AddComponent<LateCount>();
  const float outcomeTime = engine::Time::time();
  // The limit of 200 frames is a little over three seconds at sixty frames a second, well past the
  // one-second linger, so a request object that stays fails the test instead of hanging it.
  ASSERT_TRUE(engine::Player::RunUntil(
      [] { return engine::FindObjectsOfType<RequestObject>().empty(); }, 200));
  // The tolerance of 0.05 seconds is three frames at that rate, which absorbs the rounding of the
  // linger to whole frames.
  EXPECT_NEAR(engine::Time::time() - outcomeTime, RequestObject::kLinger, 0.05f);
  EXPECT_TRUE(BridgeHTTPResponseHandler::Instance()->runningRequests().empty());
  EXPECT_EQ(late->seen, 0u) << "destroyed at once, not at the end of its last frame";
}

TEST_F(BridgeTest, OpenURLHandsTheAddressToTheSystemBrowser) {
  std::vector<std::string> opened;
  engine::Host::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  WebPlatform::OpenURLHelper::OpenURL("https://help.test/furnace?page=2");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://help.test/furnace?page=2"}));
  // The opener refers to the local list above, so it must be removed before that list goes out of
  // scope.
  engine::Host::SetUrlOpener({});
}

TEST_F(BridgeTest, AggregateProgressIsSampledWhileRequestsRun) {
  ScriptedResponse slow = ScriptedResponse::Text(200, "x");
  // Thirty steps at one half keep the request unfinished throughout the fifteen frames run below,
  // so the sample taken there still sees it at 0.5.
  for (int i = 0; i < 30; ++i)
    slow.WithDownloadSteps({0.5f});
  script->Always(HttpMethod::Get, kUrl, slow);
  std::vector<std::string> reports;
  BridgeHTTPResponseHandler::Instance()->progressEvent.AddListener(
      [&](int32_t downloads, float download, int32_t uploads, float upload) {
        // Each report reads as downloads, their progress, uploads, their progress; a lone GET at
        // half way gives "1 0.500000 0 0.000000".
        reports.push_back(std::to_string(downloads) + " " + std::to_string(download) + " " +
                          std::to_string(uploads) + " " + std::to_string(upload));
      });
  Get();
  // Starting a request reports immediately, before the request is counted. The next report comes
  // only with the timed sample, so fifteen frames add one entry and not fifteen.
  ASSERT_EQ(reports.size(), 1u) << "one report at once";
  EXPECT_EQ(reports[0], "0 0.000000 0 0.000000");
  engine::Player::Run(15);  // a quarter of a second
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1], "1 0.500000 0 0.000000");
  // The request ends, lingers a second and leaves; then the reports stop.
  engine::Player::Run(120);
  // By now 135 frames have run, enough for the thirty steps and the linger of about sixty frames.
  // The last report has returned to zeros, and thirty further frames, twice the time of the first
  // sample, must add nothing.
  const std::size_t ended = reports.size();
  EXPECT_EQ(reports.back(), "0 0.000000 0 0.000000");
  engine::Player::Run(30);
  EXPECT_EQ(reports.size(), ended);
}

TEST_F(BridgeTest, DeleteHasNoResultAndFormsGoAsPosts) {
  script->Always(HttpMethod::Delete, kUrl, ScriptedResponse::Text(200, "ignored"));
  // Delete takes no callback for a result, so the scripted body goes nowhere and success shows
  // only as the empty error text and the closing report.
  Bridge::Delete(kUrl, {{"X-A", "1"}}, Progress(), Error());
  engine::Player::Run(2);
  EXPECT_EQ(outcome, (std::vector<std::string>{"error ''", "progress 1.000000 done"}));
  ASSERT_NE(script->LastRequest(HttpMethod::Delete, kUrl), nullptr);
  EXPECT_EQ(script->LastRequest(HttpMethod::Delete, kUrl)->headers.Get("X-A"), "1");

  outcome.clear();
  script->Always(HttpMethod::Post, kUrl, ScriptedResponse::Text(200, "posted"));
  engine::HttpForm form;
  form.AddField("a", "1");
  Bridge::Form(kUrl, form, {}, Finished(), Progress(), Error());
  engine::Player::Run(2);
  EXPECT_EQ(outcome.front(), "finished 'posted'");
  ASSERT_TRUE(script->LastRequest(HttpMethod::Post, kUrl)->form.has_value());
}

// A typed download does not pass the body of a failed answer on as its error text: the page sent
// with the 404 is replaced by kNonTextError.
TEST_F(BridgeTest, TypedDownloadsReportTheNonTextErrorAndBundlesNeverTheEmptyText) {
  script->Always(HttpMethod::Get, kUrl, ScriptedResponse::Text(404, "<html>missing</html>"));
  std::vector<std::uint8_t> bytes;
  Bridge::SendRequestByte(
      engine::HttpRequest::Get(kUrl), {}, [&](std::vector<std::uint8_t> b) { bytes = b; },
      Progress(), Error());
  engine::Player::Run(4);
  EXPECT_EQ(outcome, (std::vector<std::string>{std::string("error '") + Bridge::kNonTextError + "'",
                                               "progress 1.000000 done"}));

  outcome.clear();
  script->Always(HttpMethod::Get, kUrl, ScriptedResponse::Text(200, "abc"));
  Bridge::SendRequestByte(
      engine::HttpRequest::Get(kUrl), {}, [&](std::vector<std::uint8_t> b) { bytes = b; },
      Progress(), Error());
  engine::Player::Run(2);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(outcome, (std::vector<std::string>{"error ''", "progress 1.000000 done"}));

  // A success whose body is no bundle: an error with the bundle reader's reason instead of
  // a delivery of nothing, and no empty text follows.
  outcome.clear();
  int delivered = 0;
  // The standing answer "abc" still applies: the status is 200, but three letters are no zip
  // archive. The callback must not run at all, so the caller is never handed a null bundle.
  Bridge::SendRequestAssetBundle(
      engine::HttpRequest::GetBundle(kUrl), {}, [&](engine::Bundle*) { ++delivered; }, Progress(),
      Error());
  engine::Player::Run(2);
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(outcome, (std::vector<std::string>{
                         "error 'the bundle does not read: Bundle: not a readable zip archive "
                         "(Not a zip archive)'",
                         "progress 1.000000 done"}));
}

TEST_F(BridgeTest, AudioDownloadsKeepTheRequestedTypeAndDefaultToOgg) {
  struct Case {
    engine::AudioType requested;
    engine::AudioType sent;
  };
  for (const Case& c : {Case{engine::AudioType::Wav, engine::AudioType::Wav},
                        Case{engine::AudioType::Mpeg, engine::AudioType::Mpeg},
                        Case{engine::AudioType::Unknown, engine::AudioType::OggVorbis}}) {
    // No frame is run, because the request is already on the script's list when the call returns;
    // the last entry therefore belongs to this case. Only the Unknown type is replaced, and
    // explicit types pass unchanged.
    Bridge::SendRequestAudioClip(engine::HttpRequest::GetAudioClip(kUrl, c.requested), {}, {}, {},
                                 {});
    EXPECT_EQ(script->requests().back().audioType, c.sent);
  }
}

TEST(BridgeCacheTest, TheFileNameIsTheMd5OfTheUriWithoutSchemeAndQuery) {
  const std::filesystem::path a = Bridge::GetFilePath("https://h/a/b?x=1");
  EXPECT_EQ(a, Bridge::GetFilePath("http://h/a/b?y=2"));
  EXPECT_EQ(a.filename().string(), WebPlatform::Crypto::Md5UpperHex("h/a/b"));
  EXPECT_EQ(a.filename().string().size(), 32u);
  EXPECT_EQ(a.parent_path().filename(), "cache");
  EXPECT_EQ(Bridge::GetFilePath("https://h/a://b").filename().string(),
            WebPlatform::Crypto::Md5UpperHex("h/a"));
  EXPECT_NE(a, Bridge::GetFilePath("https://h/a/c"));
}

TEST_F(BridgeTest, TheCacheFollowsItsMode) {
  const std::string uri = "https://cdn.test/t.png";
  const std::filesystem::path file = Bridge::GetFilePath(uri);
  EXPECT_EQ(Bridge::GetFromLocalCache(uri, CacheMode::Off), uri);
  EXPECT_FALSE(Bridge::SaveToLocalCache(uri, std::string_view("x"), CacheMode::Off));
  EXPECT_FALSE(Bridge::SaveToLocalCache(uri, std::string_view("x"), CacheMode::LoadCacheOnly));
  EXPECT_FALSE(std::filesystem::exists(file));
  // This mode answers with the file path even though no file exists yet, whereas DownloadAndCache
  // keeps the original address until the file has been saved.
  EXPECT_EQ(Bridge::GetFromLocalCache(uri, CacheMode::LoadCacheOnly), "file://" + file.string());
  EXPECT_EQ(Bridge::GetFromLocalCache(uri, CacheMode::DownloadAndCache), uri);
  // An address that is already a local file is not cached, even in the mode that saves.
  EXPECT_FALSE(
      Bridge::SaveToLocalCache("file:///x", std::string_view("x"), CacheMode::DownloadAndCache));
  EXPECT_TRUE(Bridge::SaveToLocalCache(uri, std::string_view("x"), CacheMode::DownloadAndCache));
  EXPECT_EQ(Bridge::GetFromLocalCache(uri, CacheMode::DownloadAndCache), "file://" + file.string());

  // The system runs with the cache Off: a GET neither reads nor writes it.
  std::filesystem::remove_all(folder.path() / "cache");
  script->Always(HttpMethod::Get, kUrl, ScriptedResponse::Text(200, "body"));
  Get();
  engine::Player::Run(2);
  EXPECT_EQ(script->requests().back().url, kUrl);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "cache"));
}

}  // namespace
}  // namespace Quorvanta::Tests
