// The real transport against a loopback HTTP server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/HttpClient.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;

// Runs a client with the real transport against a server in the same process. The handlers put
// what they received into the reply, so a test checks the request on the wire by comparing one
// string. The stall timeout is kept short to let the timeout tests end quickly, and tests that
// need other limits change the settings on their own client.
class CurlTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    // Replies with method|Content-Type|X-Test|body. A header that was not sent leaves its field
    // empty, so a bare GET reads "GET|||".
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Echo-Method", req.method);
      res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" +
                          req.get_header_value("X-Test") + "|" + req.body,
                      "text/plain");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);
    s.Patch("/echo", echo);
    s.Delete("/echo", echo);
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1 << 20, 'x'), "application/octet-stream");
    });
    // Reports the body size and the Expect header. Nothing after the bar means that the client
    // sent no such header.
    s.Post("/upload", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::to_string(req.body.size()) + "|" + req.get_header_value("Expect"),
                      "text/plain");
    });
    // Lists the known fields in a fixed order, whatever order they were sent in, so the replies
    // can be compared as text.
    s.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      // 19 characters are exactly "multipart/form-data"; the cut drops the boundary that follows,
      // which varies. A URL-encoded type is cut to "application/x-www-f".
      std::string out = req.get_header_value("Content-Type").substr(0, 19) + "|";
      for (const char* name : {"user", "note", "doc"}) {
        // httplib keeps plain multipart fields in the same table as files, so the file name tells
        // the two apart. URL-encoded fields are found as params in the last branch.
        if (req.has_file(name) && !req.get_file_value(name).filename.empty()) {
          const auto f = req.get_file_value(name);
          out += f.name + "=" + f.content + "(" + f.filename + "," + f.content_type + ");";
        } else if (req.has_file(name)) {
          out += std::string(name) + "=" + req.get_file_value(name).content + ";";
        } else if (req.has_param(name)) {
          out += std::string(name) + "=" + req.get_param_value(name) + ";";
        }
      }
      res.set_content(out, "text/plain");
    });
    // /hop/n answers with n redirects before the final page: /hop/3 goes to 2, 1, 0 and then
    // arrives.
    s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int n = std::stoi(req.matches[1]);
      if (n == 0) {
        res.set_content("arrived", "text/plain");
      } else {
        res.set_redirect("/hop/" + std::to_string(n - 1));
      }
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      const int now = ++concurrent_;
      int seen = maxConcurrent_.load();
      // Raises the maximum atomically. A failed exchange reloads `seen` with the current value, so
      // the loop ends as soon as this thread has stored its count or another has stored one at
      // least as high.
      while (now > seen && !maxConcurrent_.compare_exchange_weak(seen, now)) {
      }
      // Holds the request open long enough for others to overlap with it.
      std::this_thread::sleep_for(40ms);
      --concurrent_;
      res.set_content("slow", "text/plain");
    });
    server_.Start();

    HttpSettings settings;
    settings.connectTimeout = 1000ms;
    settings.stallTimeout = 200ms;
    // With a null transport the client talks to the network by itself, which is what these tests
    // need.
    client_ = std::make_unique<HttpClient>(nullptr, settings);
  }

  // The client goes first, while the server is still there to answer, so no transfer outlives its
  // peer.
  void TearDown() override { client_.reset(); }

  // Polls until every transfer is done, as a real-time frame loop would.
  void RunUntilDone(std::initializer_list<HttpTransferPtr> transfers) {
    // The deadline turns a transfer that hangs into a failed test instead of a test run that does
    // not end.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    auto allDone = [&] {
      for (const auto& t : transfers) {
        if (!t->isDone()) return false;
      }
      return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
      client_->Wait(5ms);
      client_->Poll();
    }
    // ASSERT leaves only this helper. The calling test goes on and may then look at a transfer
    // that is not done.
    ASSERT_TRUE(allDone()) << "transfers did not finish in time";
  }

  // Covers the usual case of one request whose end is all that matters. The transfer is returned
  // even when it failed, so that tests can read its error.
  HttpTransferPtr SendAndWait(HttpRequest request) {
    auto t = client_->Send(std::move(request));
    RunUntilDone({t});
    return t;
  }

  LoopbackServer server_;
  std::unique_ptr<HttpClient> client_;
  // Number of /slow handlers running right now, and below it the highest number seen. Both are
  // atomic because the server can run handlers on several threads while the test reads.
  std::atomic<int> concurrent_{0};
  std::atomic<int> maxConcurrent_{0};
};

TEST_F(CurlTransportTest, EveryVerbReachesTheServerWithItsBodyTypeAndHeaders) {
  struct Case {
    HttpRequest request;
    std::string expected;
  };
  const std::string url = server_.Url("/echo");
  // Bodies without a type go out as application/octet-stream, and that includes the empty PUT. GET
  // and DELETE here have no body and so no type.
  std::vector<Case> cases = {
      {HttpRequest::Get(url), "GET|||"},
      {HttpRequest::Post(url, std::string_view("{\"a\":1}"), "application/json"),
       "POST|application/json||{\"a\":1}"},
      {HttpRequest::Post(url, std::string_view("raw")), "POST|application/octet-stream||raw"},
      {HttpRequest::Put(url, "put-body", "text/plain"), "PUT|text/plain||put-body"},
      {HttpRequest::Put(url, ""), "PUT|application/octet-stream||"},
      {HttpRequest::Patch(url, "patch-body", "text/plain"), "PATCH|text/plain||patch-body"},
      {HttpRequest::Delete(url), "DELETE|||"},
  };
  // A header given by the caller wins over the body's type.
  HttpRequest typed = HttpRequest::Post(url, std::string_view("x"), "text/plain");
  // This request already has text/plain as its body type, so the reply shows which of the two was
  // sent.
  typed.headers.Set("Content-Type", "application/json");
  typed.headers.Set("X-Test", "yes");
  cases.push_back({typed, "POST|application/json|yes|x"});

  for (auto& c : cases) {
    SCOPED_TRACE(c.expected);
    auto t = SendAndWait(c.request);
    EXPECT_FALSE(t->hasTransportError()) << t->error();
    EXPECT_EQ(t->status(), 200);
    EXPECT_EQ(t->text(), c.expected);
    // The lookup uses lower case although the server wrote X-Echo-Method, so it also covers
    // case-insensitive response headers.
    EXPECT_EQ(t->responseHeader("x-echo-method").value_or(""), ToString(c.request.method));
    EXPECT_FLOAT_EQ(t->downloadProgress(), 1.0f);
  }
}

TEST_F(CurlTransportTest, HeadReportsTheContentLengthWithoutABody) {
  // httplib serves HEAD through the GET handler, so /big announces its 1048576 bytes but sends
  // none of them.
  auto t = SendAndWait(HttpRequest::Head(server_.Url("/big")));
  EXPECT_EQ(t->status(), 200);
  EXPECT_EQ(t->responseHeader("Content-Length").value_or(""), std::to_string(1 << 20));
  EXPECT_TRUE(t->bytes().empty());
}

TEST_F(CurlTransportTest, ErrorStatusKeepsItsBodyAndIsNoTransportError) {
  auto t = SendAndWait(HttpRequest::Get(server_.Url("/missing")));
  EXPECT_EQ(t->status(), 404);
  // A 404 is a complete answer: the transport did its work, and only isSuccess reports that the
  // status was bad.
  EXPECT_FALSE(t->hasTransportError());
  EXPECT_FALSE(t->isSuccess());
  EXPECT_EQ(t->text(), "no such thing");
}

TEST_F(CurlTransportTest, FormsAreSentUrlEncodedOrMultipart) {
  HttpForm plain;
  // Unescaped, this value would reach the server as user=a plus a second field b=c. The reply
  // shows it whole, so escaping and decoding both took place.
  plain.AddField("user", "a&b=c");
  plain.AddField("note", "two words");
  auto t1 = SendAndWait(HttpRequest::PostForm(server_.Url("/form"), plain));
  EXPECT_EQ(t1->text(), "application/x-www-f|user=a&b=c;note=two words;");

  HttpForm multi;
  multi.AddField("user", "ann");
  // Adding a file is what turns the form into multipart; the plain field beside it then travels as
  // a part too.
  multi.AddFile("doc", {'P', 'K', 0x03}, "a.zip", "application/zip");
  auto t2 = SendAndWait(HttpRequest::PostForm(server_.Url("/form"), multi));
  EXPECT_EQ(t2->text(),
            std::string("multipart/form-data|user=ann;doc=PK\x03(a.zip,application/zip);"));
}

TEST_F(CurlTransportTest, ProgressCountsALargeDownloadAndUploadWithoutExpectDelay) {
  auto down = client_->Send(HttpRequest::Get(server_.Url("/big")));
  float last = 0.0f;
  bool monotonic = true;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // The loop is written out here because progress has to be read between polls, which SendAndWait
  // would hide.
  while (!down->isDone() && std::chrono::steady_clock::now() < deadline) {
    client_->Wait(2ms);
    client_->Poll();
    if (down->downloadProgress() < last) monotonic = false;
    last = down->downloadProgress();
  }
  ASSERT_TRUE(down->isDone());
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(down->bytes().size(), std::size_t{1} << 20);
  EXPECT_EQ(down->downloadedBytes(), std::uint64_t{1} << 20);
  EXPECT_FLOAT_EQ(down->downloadProgress(), 1.0f);

  // Above 1 MiB libcurl would ask for "100-continue"; the client suppresses it.
  const std::vector<std::uint8_t> payload(2u << 20, 7);
  auto up = SendAndWait(HttpRequest::Post(server_.Url("/upload"), payload));
  // The empty text after the bar is the Expect header as the server saw it.
  EXPECT_EQ(up->text(), std::to_string(payload.size()) + "|");
  EXPECT_EQ(up->uploadedBytes(), payload.size());
  EXPECT_FLOAT_EQ(up->uploadProgress(), 1.0f);
}

TEST_F(CurlTransportTest, RedirectsAreFollowedWithinTheLimit) {
  auto ok = SendAndWait(HttpRequest::Get(server_.Url("/hop/3")));
  EXPECT_EQ(ok->status(), 200);
  EXPECT_EQ(ok->text(), "arrived");

  // New settings apply to requests sent afterwards. Three hops against a limit of two must fail,
  // and the status stays 0 although redirect answers did arrive.
  HttpSettings strict = client_->settings();
  strict.maxRedirects = 2;
  client_->settings(strict);
  auto tooMany = SendAndWait(HttpRequest::Get(server_.Url("/hop/3")));
  EXPECT_TRUE(tooMany->hasTransportError());
  EXPECT_EQ(tooMany->status(), 0);
}

// A failed connection takes the same path as a reply: the callback runs, and the reason is read
// from the transfer instead of being thrown.
TEST_F(CurlTransportTest, ClosedPortIsATransportErrorDeliveredToTheCallback) {
  bool called = false;
  auto t = client_->Send(
      HttpRequest::Get("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/"),
      [&](HttpTransfer& done) {
        called = true;
        EXPECT_TRUE(done.isDone());
      });
  RunUntilDone({t});
  EXPECT_TRUE(called);
  EXPECT_TRUE(t->hasTransportError());
  EXPECT_FALSE(t->error().empty());
  EXPECT_EQ(t->status(), 0);
}

TEST_F(CurlTransportTest, StalledServerEndsAtTheStallTimeout) {
  testing::SilentListener silent;
  const auto start = std::chrono::steady_clock::now();
  auto t = SendAndWait(HttpRequest::Get(silent.Url("/")));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(t->hasTransportError());
  EXPECT_NE(t->error().find("stalled"), std::string::npos) << t->error();
  // The lower bound sits 10 ms under the 200 ms limit to allow for timer granularity. The upper
  // bound stays well below the helper's 5 s deadline, so it must have been the stall limit that
  // ended the transfer.
  EXPECT_GE(took, 190ms);
  EXPECT_LT(took, 2s);
}

TEST_F(CurlTransportTest, PerRequestTimeoutEndsTheTransfer) {
  testing::SilentListener silent;
  HttpSettings patient = client_->settings();
  // Moves the stall limit far out of reach, so that only the 100 ms limit of the request can end
  // this transfer. The check on the message then makes sure that the two causes are reported
  // differently.
  patient.stallTimeout = 10s;
  client_->settings(patient);
  HttpRequest r = HttpRequest::Get(silent.Url("/"));
  r.timeout = 100ms;
  auto t = SendAndWait(r);
  EXPECT_TRUE(t->hasTransportError());
  EXPECT_EQ(t->error().find("stalled"), std::string::npos) << t->error();
}

TEST_F(CurlTransportTest, SeveralTransfersRunAtOnce) {
  std::vector<HttpTransferPtr> all;
  for (int i = 0; i < 4; ++i)
    all.push_back(client_->Send(HttpRequest::Get(server_.Url("/slow"))));
  RunUntilDone({all[0], all[1], all[2], all[3]});
  for (const auto& t : all)
    EXPECT_EQ(t->text(), "slow");
  // Two at once already prove the overlap. Asking for all four would make the test depend on how
  // the server schedules its threads.
  EXPECT_GE(maxConcurrent_.load(), 2);
}

TEST_F(CurlTransportTest, FileUrlsReadLocalFilesOnlyWhereTheRequestAllowsThem) {
  qv::test::TempDir dir("qv-net");
  const auto path = dir / "file_url.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before any request reads it.
  std::ofstream(path) << "cached body";
  HttpRequest local = HttpRequest::Get("file://" + path.string());
  // An address from platform data is http(s) only.
  auto refused = SendAndWait(local);
  EXPECT_TRUE(refused->hasTransportError());
  EXPECT_NE(refused->error().find("file URL"), std::string::npos) << refused->error();
  // URL schemes are case-insensitive, so the upper-case spelling must be refused just like the
  // lower-case one.
  EXPECT_TRUE(SendAndWait(HttpRequest::Get("FILE://" + path.string()))->hasTransportError());
  local.allowFileScheme = true;
  auto hit = SendAndWait(local);
  // A file that was read reports 200 like a web reply, so callers need no separate success check.
  // A file that is gone gives a transport error, not a 404.
  EXPECT_EQ(hit->status(), 200);
  EXPECT_EQ(hit->text(), "cached body");
  std::filesystem::remove(path);
  auto miss = SendAndWait(local);
  EXPECT_TRUE(miss->hasTransportError());
}

TEST_F(CurlTransportTest, HeaderValuesWithLineBreaksFailWithAClearError) {
  struct Case {
    std::string name;
    std::string value;
  };
  // A line break would end the header early and let the rest of the value pass as a header of its
  // own. The cases cover CR LF, a lone LF, an embedded NUL, and a line break or a colon in the
  // name. The NUL case gives its length because the literal would otherwise end at the NUL.
  for (const Case& c : std::vector<Case>{{"X-Session-Token", "abc\r\nX-Admin: 1"},
                                         {"X-Accept-Language", "en_us\nHost: evil"},
                                         {"X-Test", std::string("a\0b", 3)},
                                         {"X-Bad\r\nName", "v"},
                                         {"X-Colon:", "v"}}) {
    SCOPED_TRACE(c.name);
    HttpRequest request = HttpRequest::Get(server_.Url("/echo"));
    request.headers.Set(c.name, c.value);
    auto t = SendAndWait(request);
    EXPECT_TRUE(t->hasTransportError());
    // rfind with position 0 can only match at the start, so this tests for the prefix.
    EXPECT_EQ(t->error().rfind("Refused: ", 0), 0u) << t->error();
  }
  // A tab inside a value is allowed.
  HttpRequest fine = HttpRequest::Get(server_.Url("/echo"));
  fine.headers.Set("X-Test", "a\tb");
  EXPECT_EQ(SendAndWait(fine)->text(), "GET||a\tb|");
}

TEST_F(CurlTransportTest, OtherSchemesAreRefused) {
  // Something does listen on this port, so the failure cannot be blamed on a closed one.
  auto t = SendAndWait(HttpRequest::Get("ftp://127.0.0.1:" + std::to_string(server_.port())));
  EXPECT_TRUE(t->hasTransportError());
}

}  // namespace
}  // namespace engine
