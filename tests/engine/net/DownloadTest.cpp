// Downloads that decode, and the process-wide client polled by the frame loop.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/Bundle.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

// Reads a whole file from the media test data. Binary mode keeps the bytes unchanged on every
// platform. A file that cannot be opened gives an empty vector, which shows up later as a decode
// failure and not here.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/media/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// These tests use the process-wide client, whose transport and engine state would carry over from
// one test to the next. Both are therefore set up fresh before each test and cleared after it.
class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    auto transport = std::make_unique<ScriptedTransport>();
    // The client takes ownership in the next line, so the pointer for scripting must be taken
    // first. It stays usable until TearDown replaces the transport.
    script_ = transport.get();
    HttpClient::Main().SetTransport(std::move(transport));
  }
  void TearDown() override {
    HttpClient::Main().SetTransport(nullptr);
    Engine::Reset();
  }
  ScriptedTransport* script_ = nullptr;
};

TEST_F(DownloadTest, TheFrameLoopDeliversCompletionsInAFrameAfterTheSend) {
  script_->Always(HttpMethod::Get, "https://cdn/a.txt", ScriptedResponse::Text(200, "hello"));
  // -1 cannot be a frame number here, so it stands for "not called yet".
  int calledInFrame = -1;
  HttpClient::Main().Send(HttpRequest::Get("https://cdn/a.txt"), [&](HttpTransfer& t) {
    EXPECT_EQ(t.text(), "hello");
    calledInFrame = Time::frameCount();
  });
  const int sentIn = Time::frameCount();
  EXPECT_EQ(calledInFrame, -1);
  Player::Frame();
  EXPECT_EQ(calledInFrame, sentIn + 1);
}

TEST_F(DownloadTest, AResetWorldDropsTransfersOfTheOldOne) {
  auto slow = ScriptedResponse::Text(200, "late");
  // One progress step keeps the transfer unfinished through the first frame, so the reset meets it
  // while it is still running.
  slow.WithDownloadSteps({0.5f});
  script_->Always(HttpMethod::Get, "https://cdn/slow", slow);
  bool called = false;
  auto t = HttpClient::Main().Send(HttpRequest::Get("https://cdn/slow"),
                                   [&](HttpTransfer&) { called = true; });
  Player::Frame();
  Engine::Reset();
  // Three more frames would be ample for the transfer to finish, had it survived the reset.
  Player::Run(3);
  EXPECT_FALSE(called);
  EXPECT_TRUE(t->isDone());
  // The handle held by the test stays valid after the reset and reports an abort, although its
  // callback did not run.
  EXPECT_EQ(t->error(), "Request aborted");
}

TEST_F(DownloadTest, TexturesAudioAndBundlesDecodeFromTheBody) {
  script_->Always(HttpMethod::Get, "https://cdn/images/p.png",
                  ScriptedResponse::Bytes(200, ReadFixture("pixels-4x2.png")));
  script_->Always(HttpMethod::Get, "https://cdn/audio/t.ogg",
                  ScriptedResponse::Bytes(200, ReadFixture("tone.ogg")));
  // Builds a minimal bundle in memory: the manifest lists one scene, and an entry is stored under
  // the same path.
  BundleArchive archive;
  archive.manifest().name = "scene-pack";
  archive.manifest().scenes.push_back("scenes/Kitchen.json");
  archive.Put("scenes/Kitchen.json", "{}");
  script_->Always(HttpMethod::Get, "https://cdn/b.bundle",
                  ScriptedResponse::Bytes(200, archive.Write()));

  auto& client = HttpClient::Main();
  auto tex = client.Send(HttpRequest::GetTexture("https://cdn/images/p.png"));
  auto clip =
      client.Send(HttpRequest::GetAudioClip("https://cdn/audio/t.ogg", AudioType::OggVorbis));
  auto bundle = client.Send(HttpRequest::GetBundle("https://cdn/b.bundle"));
  // Asking too early gives null and a reason. It must not be remembered as the result, since the
  // same transfer gives its texture after the frame.
  EXPECT_EQ(tex->texture(), nullptr);  // not finished yet
  EXPECT_EQ(tex->decodeError(), "The transfer has not finished");
  Player::Frame();

  Texture2D* texture = tex->texture();
  ASSERT_NE(texture, nullptr) << tex->decodeError();
  EXPECT_EQ(texture->width(), 4);
  // The same pointer comes back, so callers may ask repeatedly without creating further textures.
  EXPECT_EQ(tex->texture(), texture);  // decoded once
  AudioClip* audio = clip->audioClip();
  ASSERT_NE(audio, nullptr) << clip->decodeError();
  EXPECT_EQ(audio->type(), AudioType::OggVorbis);
  Bundle* b = bundle->bundle();
  ASSERT_NE(b, nullptr) << bundle->decodeError();
  EXPECT_EQ(b->GetAllScenePaths(), (std::vector<std::string>{"scenes/Kitchen.json"}));
  // The kind of request decides which object a transfer can give, and the other accessors return
  // null even though the body arrived.
  EXPECT_EQ(tex->audioClip(), nullptr);  // asked as a texture
}

// Goes through the separate ways to end up without an object: a 200 with the wrong content, a 200
// with no body, and a transfer that failed. In each case the accessor returns null and decodeError
// says why.
TEST_F(DownloadTest, BodiesThatDoNotDecodeAndFailedTransfersGiveNoObject) {
  script_->Always(HttpMethod::Get, "https://cdn/bad.png", ScriptedResponse::Text(200, "<html>"));
  script_->Always(HttpMethod::Get, "https://cdn/empty.png", ScriptedResponse::Text(200, ""));
  script_->Always(HttpMethod::Get, "https://cdn/down.png",
                  ScriptedResponse::Error("Connection refused"));
  script_->Always(HttpMethod::Get, "https://cdn/bad.bundle", ScriptedResponse::Text(200, "PK?"));
  auto& client = HttpClient::Main();
  auto bad = client.Send(HttpRequest::GetTexture("https://cdn/bad.png"));
  auto empty = client.Send(HttpRequest::GetTexture("https://cdn/empty.png"));
  auto down = client.Send(HttpRequest::GetTexture("https://cdn/down.png"));
  auto badBundle = client.Send(HttpRequest::GetBundle("https://cdn/bad.bundle"));
  Player::Frame();
  EXPECT_EQ(bad->texture(), nullptr);
  EXPECT_EQ(bad->decodeError(), "Not a PNG or JPEG image");
  EXPECT_EQ(empty->texture(), nullptr);
  EXPECT_EQ(empty->decodeError(), "The response has no body");
  EXPECT_EQ(down->texture(), nullptr);
  // When the transfer itself failed, its transport error is passed on as the decode error, so
  // callers need to look in one place only.
  EXPECT_EQ(down->decodeError(), "Connection refused");
  EXPECT_EQ(badBundle->bundle(), nullptr);
  EXPECT_NE(badBundle->decodeError().find("Bundle"), std::string::npos);
}

// Images of transfers that end in one poll decode side by side: each gives the texture (or
// the error) that decoding its body on the main thread gives, whichever is asked first, and
// a transfer let go before anyone asks leaves nothing behind.
TEST_F(DownloadTest, ImagesEndingTogetherDecodeAsOneAtATimeWould) {
  std::vector<std::uint8_t> truncated = ReadFixture("pixels-4x2.png");
  // Half a PNG still begins with the PNG signature, so it is recognised as an image and fails only
  // during decoding. The text body further down fails at recognition instead.
  truncated.resize(truncated.size() / 2);
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> bodies = {
      {"https://cdn/a.png", ReadFixture("pixels-4x2.png")},
      {"https://cdn/b.jpg", ReadFixture("halves-16x8.jpg")},
      {"https://cdn/c.png", truncated},
      {"https://cdn/d.png", ReadFixture("pixels-4x2.png")},
      {"https://cdn/e.txt", {'h', 'i'}},
  };
  for (const auto& [url, body] : bodies)
    script_->Always(HttpMethod::Get, url, ScriptedResponse::Bytes(200, body));
  auto& client = HttpClient::Main();
  std::vector<HttpTransferPtr> transfers;
  for (const auto& [url, body] : bodies)
    transfers.push_back(client.Send(HttpRequest::GetTexture(url)));
  // Shares its URL with the first body; a standing answer serves any number of requests.
  auto dropped = client.Send(HttpRequest::GetTexture("https://cdn/a.png"));
  Player::Frame();
  // Its transfer ended in the frame above, but nobody has asked for the texture. Releasing it now,
  // before the loop, checks that the others are not disturbed.
  dropped.reset();
  // Asked last to first, so that the main thread's own image is not the first one asked.
  for (size_t i = transfers.size(); i-- > 0;) {
    SCOPED_TRACE(bodies[i].first);
    std::string expectedError;
    // Decodes the same bytes directly as the reference, so neither sizes nor error texts have to
    // be written into the test.
    Texture2D* expected = Texture2D::Decode(bodies[i].second, &expectedError);
    Texture2D* texture = transfers[i]->texture();
    // Both ways must agree on whether the body decodes at all; the error text is then compared for
    // good and bad bodies alike.
    ASSERT_EQ(texture != nullptr, expected != nullptr) << transfers[i]->decodeError();
    EXPECT_EQ(transfers[i]->decodeError(), expectedError);
    // For the truncated image and the text body there are no pixels to compare.
    if (expected == nullptr) continue;
    EXPECT_EQ(texture->width(), expected->width());
    EXPECT_EQ(texture->height(), expected->height());
    EXPECT_EQ(texture->mipmapCount(), expected->mipmapCount());
    const std::vector<Color32> got = texture->GetPixels32();
    const std::vector<Color32> want = expected->GetPixels32();
    // Fatal on purpose: the loop below indexes both vectors with the same p.
    ASSERT_EQ(got.size(), want.size());
    for (size_t p = 0; p < got.size(); ++p) {
      EXPECT_TRUE(got[p].r == want[p].r && got[p].g == want[p].g && got[p].b == want[p].b &&
                  got[p].a == want[p].a)
          << "pixel " << p;
    }
    EXPECT_EQ(transfers[i]->texture(), texture) << "decoded once";
  }
}

}  // namespace
}  // namespace engine
