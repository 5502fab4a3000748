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

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/media/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    auto transport = std::make_unique<ScriptedTransport>();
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
  slow.WithDownloadSteps({0.5f});
  script_->Always(HttpMethod::Get, "https://cdn/slow", slow);
  bool called = false;
  auto t = HttpClient::Main().Send(HttpRequest::Get("https://cdn/slow"),
                                   [&](HttpTransfer&) { called = true; });
  Player::Frame();
  Engine::Reset();
  Player::Run(3);
  EXPECT_FALSE(called);
  EXPECT_TRUE(t->isDone());
  EXPECT_EQ(t->error(), "Request aborted");
}

TEST_F(DownloadTest, TexturesAudioAndBundlesDecodeFromTheBody) {
  script_->Always(HttpMethod::Get, "https://cdn/images/p.png",
                  ScriptedResponse::Bytes(200, ReadFixture("pixels-4x2.png")));
  script_->Always(HttpMethod::Get, "https://cdn/audio/t.ogg",
                  ScriptedResponse::Bytes(200, ReadFixture("tone.ogg")));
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
  EXPECT_EQ(tex->texture(), nullptr);  // not finished yet
  EXPECT_EQ(tex->decodeError(), "The transfer has not finished");
  Player::Frame();

  Texture2D* texture = tex->texture();
  ASSERT_NE(texture, nullptr) << tex->decodeError();
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(tex->texture(), texture);  // decoded once
  AudioClip* audio = clip->audioClip();
  ASSERT_NE(audio, nullptr) << clip->decodeError();
  EXPECT_EQ(audio->type(), AudioType::OggVorbis);
  Bundle* b = bundle->bundle();
  ASSERT_NE(b, nullptr) << bundle->decodeError();
  EXPECT_EQ(b->GetAllScenePaths(), (std::vector<std::string>{"scenes/Kitchen.json"}));
  EXPECT_EQ(tex->audioClip(), nullptr);  // asked as a texture
}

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
  EXPECT_EQ(down->decodeError(), "Connection refused");
  EXPECT_EQ(badBundle->bundle(), nullptr);
  EXPECT_NE(badBundle->decodeError().find("Bundle"), std::string::npos);
}

}  // namespace
}  // namespace engine
