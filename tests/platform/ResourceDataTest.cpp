/*
 * Checks how the JSON text of a ResourceData is fetched once and shared by those who ask for it.
 * Calls made while a fetch is running queue up on the document and are answered together; after
 * success the text is served from the document until Reset, and after a failure the next call
 * fetches again. The journal in `outcome` records who was told what, in order. A last test covers
 * adding a document to a learning resource.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/core/Guid.h"
#include "engine/runtime/Player.h"
#include "platform/ActivityBridge.h"
#include "platform/ResourceDataExtensions.h"
#include "tests/platform/PlatformTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using namespace WebPlatform;

class ResourceDataTest : public PlatformCallbackTest {
 protected:
  void SetUp() override {
    PlatformCallbackTest::SetUp();
    document->app_id = "A";
    document->id = "D";
    // The old text must not be handed out: jsonDataReceived is still false, so the first call has
    // to fetch.
    document->json_text = "stale";
  }
  void TearDown() override {
    // The seed set by AnswerReads would otherwise stay in force for later tests.
    engine::Guid::SeedNewGuid(std::nullopt);
    PlatformCallbackTest::TearDown();
  }
  // Answers every read of the document (whatever its GUID) with `response`.
  void AnswerReads(const ScriptedResponse& response, int reads) {
    // Draws the GUIDs the code under test will draw, scripts a URL for each one, and then restarts
    // the sequence below so that the real requests hit those URLs. It must therefore run just
    // before the calls it serves, with no other GUID drawn in between.
    engine::Guid::SeedNewGuid(21);
    for (int i = 0; i < reads; ++i) {
      script->Always(HttpMethod::Get,
                     std::string(kRoot) + "/app/A/resource_data/D?version=5&random=" +
                         engine::Guid::NewGuid().ToString(),
                     response);
    }
    engine::Guid::SeedNewGuid(21);
  }
  // Asks for the text and journals the answers under the caller's name. The name is captured by
  // value because the callbacks can run after Ask has returned; progress is noted only when it is
  // done.
  void Ask(const std::string& who) {
    ResourceDataExtensions::GetJsonData(
        document, [this, who](std::string text) { outcome.push_back(who + " got " + text); },
        [this, who](float, bool done) {
          if (done) outcome.push_back(who + " done");
        },
        [this, who](std::string e) { outcome.push_back(who + " error '" + e + "'"); });
  }
  std::shared_ptr<ResourceData> document = std::make_shared<ResourceData>();
};

TEST_F(ResourceDataTest, ConcurrentFirstUsesShareOneRequest) {
  AnswerReads(ScriptedResponse::Text(200, R"({"json_text":"{\"a\":1}","name":"ignored"})"), 1);
  // No frame runs between these calls, so the second and third find the first fetch still open.
  Ask("1");
  Ask("2");
  Ask("3");
  engine::Player::Run(2);
  EXPECT_EQ(script->requests().size(), 1u);
  // The queue is answered in rounds: all callers get the text, then all get the empty error, then
  // all are told it is done.
  EXPECT_EQ(outcome, (std::vector<std::string>{"1 got {\"a\":1}", "2 got {\"a\":1}",
                                               "3 got {\"a\":1}", "1 error ''", "2 error ''",
                                               "3 error ''", "1 done", "2 done", "3 done"}));
  EXPECT_TRUE(document->jsonDataReceived);
  EXPECT_TRUE(document->callbacks.empty())
      << "an answered document holds no callbacks (they may hold the document)";
  EXPECT_EQ(document->name, "") << "only the text is copied";

  // Received: answered at once, onFinished only.
  outcome.clear();
  Ask("4");
  EXPECT_EQ(outcome, (std::vector<std::string>{"4 got {\"a\":1}"}));

  // After a reset the next call fetches again.
  document->Reset();
  // The sequence starts from the same seed, so the URL equals that of the first fetch and the new
  // answer replaces the old one.
  AnswerReads(ScriptedResponse::Text(200, R"({"json_text":"new"})"), 1);
  outcome.clear();
  Ask("5");
  engine::Player::Run(2);
  EXPECT_EQ(script->requests().size(), 2u);
  EXPECT_EQ(outcome.front(), "5 got new");
}

TEST_F(ResourceDataTest, AFailedFetchEndsItsQueueAndTheNextCallFetchesAnew) {
  AnswerReads(ScriptedResponse::Text(404, ""), 2);
  Ask("1");
  Ask("2");
  engine::Player::Run(4);
  EXPECT_EQ(script->requests().size(), 2u) << "the fetch and its one retry";
  // On failure there is no "got" line for anyone, and the waiting caller hears the same error as
  // the one that started the fetch.
  EXPECT_EQ(outcome, (std::vector<std::string>{"1 error 'HTTP 404'", "2 error 'HTTP 404'", "1 done",
                                               "2 done"}));
  EXPECT_FALSE(document->jsonDataReceived);
  EXPECT_TRUE(document->callbacks.empty());

  outcome.clear();
  AnswerReads(ScriptedResponse::Text(200, R"({"json_text":"ok"})"), 1);
  Ask("3");
  engine::Player::Run(2);
  EXPECT_EQ(outcome, (std::vector<std::string>{"3 got ok", "3 error ''", "3 done"}));
}

TEST_F(ResourceDataTest, AWaiterThatAsksAgainOnFailureStartsANewFetch) {
  AnswerReads(ScriptedResponse::Text(500, "down"), 2);
  bool askedAgain = false;
  // Asks again from inside the error callback, while the failed queue is being ended. The new call
  // must get a fetch of its own and not be dropped with the old queue. An empty text means success
  // and is skipped, and the flag stops a second repeat.
  ResourceDataExtensions::GetJsonData(document, {}, {}, [&](std::string e) {
    if (!e.empty() && !askedAgain) {
      askedAgain = true;
      Ask("again");
    }
  });
  // Enough frames for both fetches and their retries.
  engine::Player::Run(6);
  ASSERT_TRUE(askedAgain);
  EXPECT_EQ(script->requests().size(), 4u) << "a second fetch, with its own retry";
  ASSERT_FALSE(outcome.empty());
  EXPECT_EQ(outcome.back(), "again done") << "the second fetch answered its caller";
}

TEST_F(ResourceDataTest, AddResourceDataAppendsTheGivenDocumentOnceStored) {
  ActivityController::currentAppId("APP");
  script->Always(HttpMethod::Post, std::string(kRoot) + "/app/APP/resource_data",
                 ScriptedResponse::Text(200, R"({"id":"stored"})"));
  auto resource = std::make_shared<LearningResource>();
  auto added = std::make_shared<ResourceData>();
  LearningResourceExtensions::AddResourceData(resource, added);
  // Nothing is appended until the store has answered, so a caller must not count on the document
  // being there right after the call.
  EXPECT_TRUE(resource->resource_data.empty());
  engine::Player::Run(2);
  ASSERT_EQ(resource->resource_data.size(), 1u);
  // The list holds the very object that was passed in, not a copy built from the reply.
  EXPECT_EQ(resource->resource_data[0], added);
  EXPECT_EQ(added->app_id, "APP");
  EXPECT_EQ(added->version, 5);
}

}  // namespace
}  // namespace Quorvanta::Tests
