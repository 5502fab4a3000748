// Delivery rules of the client and the scripted transport, frame by frame.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedTransport.h"

namespace engine {
namespace {

// Gives each test a client of its own with scripted answers. No network or clock is involved, so a
// test advances delivery one Poll at a time and can state exactly which poll brings which result.
class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    auto transport = std::make_unique<ScriptedTransport>();
    // Taken before the move below hands the transport to the client, so it is valid only as long
    // as client_ keeps that transport.
    script_ = transport.get();
    client_ = std::make_unique<HttpClient>(std::move(transport));
  }

  ScriptedTransport* script_;
  std::unique_ptr<HttpClient> client_;
};

TEST_F(HttpClientTest, CompletionArrivesOnThePollingThreadNeverInsideSend) {
  script_->Always(HttpMethod::Get, "http://a/x", ScriptedResponse::Text(200, "hello"));
  std::thread::id calledOn;
  int calls = 0;
  auto t = client_->Send(HttpRequest::Get("http://a/x"), [&](HttpTransfer& done) {
    ++calls;
    calledOn = std::this_thread::get_id();
    EXPECT_TRUE(done.isDone());
    EXPECT_EQ(done.text(), "hello");
  });
  // The answer is already scripted, yet nothing is delivered before a poll. Code after Send can
  // therefore rely on its callback not having run.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t->isDone());
  client_->Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  // A finished transfer is delivered once; further polls must not repeat it.
  client_->Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client_->activeCount(), 0u);
}

TEST_F(HttpClientTest, ATransferSentFromACallbackEndsInALaterPoll) {
  script_->Always(HttpMethod::Get, "http://a/1", ScriptedResponse::Text(200, "1"));
  script_->Always(HttpMethod::Get, "http://a/2", ScriptedResponse::Text(200, "2"));
  std::vector<std::string> order;
  client_->Send(HttpRequest::Get("http://a/1"), [&](HttpTransfer&) {
    order.push_back("first");
    // If this send could finish within the poll that is running, a callback that keeps sending
    // would keep one Poll busy forever. Its answer has to wait for the next poll.
    client_->Send(HttpRequest::Get("http://a/2"),
                  [&](HttpTransfer&) { order.push_back("second"); });
  });
  client_->Poll();
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  client_->Poll();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HttpClientTest, ProgressStepsAreSeenOnePollAtATimeBeforeTheEnd) {
  auto scripted = ScriptedResponse::Text(200, "0123456789");
  scripted.WithDownloadSteps({0.25f, 0.5f});
  script_->Always(HttpMethod::Get, "http://a/p", scripted);
  auto t = client_->Send(HttpRequest::Get("http://a/p"));
  std::vector<float> seen;
  for (int frame = 0; frame < 3; ++frame) {
    client_->Poll();
    seen.push_back(t->downloadProgress());
    // Two steps and the end take three polls, so the transfer is done only at frame 2, with
    // progress 1.
    EXPECT_EQ(t->isDone(), frame == 2);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 1.0f}));
}

// A queued answer is used up by one request. The first two requests get the error and the 503, and
// from the third on the standing answer applies, even though it was registered last.
TEST_F(HttpClientTest, QueuedAnswersAreUsedInOrderThenTheStandingOne) {
  const std::string url = "http://a/seq";
  script_->Queue(HttpMethod::Get, url, ScriptedResponse::Error("connection reset"));
  script_->Queue(HttpMethod::Get, url, ScriptedResponse::Text(503, "busy"));
  script_->Always(HttpMethod::Get, url, ScriptedResponse::Text(200, "fine"));
  struct Expect {
    // 0 when no HTTP answer arrived, as for the connection error.
    long status;
    std::string error;
    std::string body;
  };
  const std::vector<Expect> expected = {
      {0, "connection reset", ""}, {503, "", "busy"}, {200, "", "fine"}, {200, "", "fine"}};
  for (const auto& e : expected) {
    auto t = client_->Send(HttpRequest::Get(url));
    client_->Poll();
    ASSERT_TRUE(t->isDone());
    EXPECT_EQ(t->status(), e.status);
    EXPECT_EQ(t->error(), e.error);
    EXPECT_EQ(t->text(), e.body);
  }
  EXPECT_EQ(script_->CountRequests(HttpMethod::Get, url), 4u);
}

TEST_F(HttpClientTest, UnscriptedRequestsFailAndRequestsAreRecordedWithHeadersAndBodies) {
  HttpRequest put = HttpRequest::Put("http://a/doc", "{\"k\":1}", "application/json");
  put.headers.Set("X-Session-Token", "t0k");
  auto t = client_->Send(put);
  client_->Poll();
  EXPECT_TRUE(t->hasTransportError());
  // The message names the method and URL, which makes a forgotten script entry easy to find.
  EXPECT_EQ(t->error(), "No scripted response for PUT http://a/doc");
  // Requests are recorded even when nothing is scripted for them, so a test can inspect what was
  // sent without preparing an answer.
  const HttpRequest* sent = script_->LastRequest(HttpMethod::Put, "http://a/doc");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->headers.Get("x-session-token").value_or(""), "t0k");
  EXPECT_EQ(sent->bodyText(), "{\"k\":1}");
  EXPECT_EQ(sent->contentType, "application/json");
}

TEST_F(HttpClientTest, AbortEndsAtOnceWithoutACallback) {
  auto scripted = ScriptedResponse::Text(200, "late");
  // The two steps keep the transfer running past the first poll, so there is still something to
  // cancel.
  scripted.WithDownloadSteps({0.1f, 0.2f});
  script_->Always(HttpMethod::Get, "http://a/slow", scripted);
  bool called = false;
  auto t = client_->Send(HttpRequest::Get("http://a/slow"), [&](HttpTransfer&) { called = true; });
  client_->Poll();
  t->Abort();
  EXPECT_TRUE(t->isDone());
  EXPECT_EQ(t->error(), "Request aborted");
  // Four more polls exceed the two that the transfer still needed, so a late callback would have
  // shown up.
  for (int i = 0; i < 4; ++i)
    client_->Poll();
  EXPECT_FALSE(called);
  // The abort must reach the transport as well, and not only mark the transfer as done.
  EXPECT_EQ(script_->cancelledCount(), 1u);
  EXPECT_EQ(client_->activeCount(), 0u);
}

TEST_F(HttpClientTest, AThrowingCallbackDoesNotStopTheOthers) {
  script_->Always(HttpMethod::Get, "http://a/x", ScriptedResponse::Text(200, "x"));
  int after = 0;
  // The throwing callback is sent first, so its exception has the chance to keep the second one
  // from running.
  client_->Send(HttpRequest::Get("http://a/x"),
                [](HttpTransfer&) { throw std::runtime_error("listener failed"); });
  client_->Send(HttpRequest::Get("http://a/x"), [&](HttpTransfer&) { ++after; });
  EXPECT_NO_THROW(client_->Poll());
  EXPECT_EQ(after, 1);
}

TEST_F(HttpClientTest, TransfersEndingInOnePollAllReadDoneInTheFirstCallback) {
  script_->Always(HttpMethod::Get, "http://a/x", ScriptedResponse::Text(200, "x"));
  HttpTransferPtr second;
  bool secondDoneSeen = false;
  // Captures `second` before it is assigned. This works because callbacks do not run inside Send,
  // so the next statement has filled it in by the time of the poll.
  client_->Send(HttpRequest::Get("http://a/x"),
                [&](HttpTransfer&) { secondDoneSeen = second->isDone(); });
  second = client_->Send(HttpRequest::Get("http://a/x"));
  client_->Poll();
  // Transfers that end in the same poll are all marked done before the first callback runs. A
  // callback may thus check its siblings, for example to see whether a whole batch is complete.
  EXPECT_TRUE(secondDoneSeen);
}

TEST(HttpFormTest, EscapesEverythingButUnreservedCharacters) {
  HttpForm form;
  form.AddField("user name", "a&b=c/d?e#f~g.h_i-j");
  form.AddField("utf8", "\xC3\xBC");
  // Letters, digits and - . _ ~ stay as they are. A space becomes %20, not a plus sign, and text
  // beyond ASCII is escaped byte by byte: the two bytes C3 BC become %C3%BC.
  EXPECT_EQ(form.UrlEncoded(), "user%20name=a%26b%3Dc%2Fd%3Fe%23f~g.h_i-j&utf8=%C3%BC");
  EXPECT_FALSE(form.isMultipart());
  form.AddFile("file", {1, 2}, "");
  EXPECT_TRUE(form.isMultipart());
  // An empty file name falls back to the field name, because a part without a file name would look
  // like a plain field to the receiver.
  EXPECT_EQ(form.Find("file")->fileName, "file");
  EXPECT_EQ(form.Find("file")->contentType, "application/octet-stream");
}

TEST(HttpHeadersTest, NamesAreCaseInsensitiveAndSetReplacesEveryCopy) {
  HttpHeaders h;
  h.Add("Set-Cookie", "a");
  h.Add("X-One", "1");
  h.Add("set-cookie", "b");
  // With several copies of a name, Get returns the one added first.
  EXPECT_EQ(h.Get("SET-COOKIE").value_or(""), "a");
  h.Set("Set-Cookie", "c");
  ASSERT_EQ(h.size(), 2u);
  // Set puts the new value in the place of the first copy and drops the second, so three entries
  // become two and the order of the rest is kept.
  EXPECT_EQ(h.entries()[0], (HttpHeaders::Entry{"Set-Cookie", "c"}));
  h.Remove("x-one");
  EXPECT_FALSE(h.Has("X-One"));
}

// Lockstep delivery: every reply in the first poll after its send, in the order sent,
// however many transport polls the network took.
TEST_F(HttpClientTest, LockstepDeliversEveryReplyInTheNextPollInSendOrder) {
  // Runs the same two requests with lockstep off and then on, so the only difference between the
  // rounds is the order of delivery.
  for (const bool lockstep : {false, true}) {
    SCOPED_TRACE(lockstep);
    // The slow answer has three progress steps and so ends in the fourth transport poll, while the
    // fast one ends in the first. Both are queued anew in each round because queued answers are
    // used up.
    script_->Queue(HttpMethod::Get, "http://a/slow",
                   ScriptedResponse::Text(200, "slow").WithDownloadSteps({0.2f, 0.5f, 0.9f}));
    script_->Queue(HttpMethod::Get, "http://a/fast", ScriptedResponse::Text(200, "fast"));
    // Zero switches lockstep off.
    client_->lockstep(std::chrono::milliseconds(lockstep ? 1000 : 0));
    std::vector<std::string> order;
    client_->Send(HttpRequest::Get("http://a/slow"),
                  [&](HttpTransfer& done) { order.push_back(done.text()); });
    client_->Send(HttpRequest::Get("http://a/fast"),
                  [&](HttpTransfer& done) { order.push_back(done.text()); });
    client_->Poll();
    if (lockstep) {
      EXPECT_EQ(order, (std::vector<std::string>{"slow", "fast"}));
    } else {
      EXPECT_EQ(order, (std::vector<std::string>{"fast"}));
    }
    // Finishes the slow transfer before the round ends. Its callback refers to `order`, which is
    // local to this round, and the next round must start without leftovers.
    while (client_->activeCount() > 0)
      client_->Poll();
  }
}

}  // namespace
}  // namespace engine
