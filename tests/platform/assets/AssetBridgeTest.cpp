/*
 * Checks how textures, audio clips, screenshot sprites, gallery lists and spoken text are
 * requested, shared and answered, and how JSON asset descriptions turn into meshes and textures.
 * The download tests script a reply per URL, issue requests through small helpers that journal
 * each answer under the requester's name, run frames, and compare the journal and the request
 * counts. Together these show which requests were joined, which were answered inside the call and
 * which went out again. The gallery query test needs no replies, as it only compares the URLs
 * sent, and the description tests at the end use no HTTP at all.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/serial/FieldJson.h"
#include "platform/ActivityItemExtensions.h"
#include "platform/App.h"
#include "platform/Crypto.h"
#include "platform/assets/AssetDescriptionFormats.h"
#include "platform/assets/AudioLoader.h"
#include "platform/assets/TTSBridge.h"
#include "tests/platform/assets/AssetTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using WebPlatform::AssetBridge;

class AssetBridgeTest : public AssetTest {
 protected:
  // A texture request whose answers are journalled under `who`.
  void Texture(const std::string& url, const std::string& who) {
    // A success journals "texture" then "done", a failure "error" then "done". The filters below
    // keep the expectations independent of how many progress steps a download happens to report.
    AssetBridge::GetTexture2D(
        url,
        [this, who](engine::Texture2D* t) {
          // The width proves that the picture was really decoded: the 4x2 test image gives
          // "texture 4".
          outcome.push_back(who + " texture " + std::to_string(t->width()));
        },
        [this, who](float, bool done) {
          if (done) outcome.push_back(who + " done");
        },
        [this, who](std::string e) {
          // An empty error string is the report of a success, so it is left out of the journal.
          if (!e.empty()) outcome.push_back(who + " error " + e);
        });
  }
  void Clip(const std::string& url, engine::AudioType type, const std::string& who) {
    AssetBridge::GetAudioClip(
        url, type,
        [this, who](engine::AudioClip* c) {
          // The type is read from the clip that arrived, not from the argument, so the entry tells
          // how the data was decoded.
          outcome.push_back(who + " clip " + std::string(engine::ToString(c->type())));
        },
        [this, who](float, bool done) {
          if (done) outcome.push_back(who + " done");
        },
        [this, who](std::string e) {
          if (!e.empty()) outcome.push_back(who + " error " + e);
        });
  }
};

TEST_F(AssetBridgeTest, StorageUrlsAreRewrittenToTheDeliveryRootAndShareOneEntry) {
  struct Case {
    std::string url;
    std::string texture;
    std::string other;  // audio and bundles
  };
  // Textures are rewritten from both storage roots, audio and bundles only from the first; their
  // URLs on the host root stay as they are. A URL already on the delivery root is left unchanged
  // by both.
  const std::vector<Case> cases = {
      {std::string(kBucket) + "/images/a.png", std::string(kCdn) + "/images/a.png",
       std::string(kCdn) + "/images/a.png"},
      {std::string(kBucketHost) + "/images/a.png", std::string(kCdn) + "/images/a.png",
       std::string(kBucketHost) + "/images/a.png"},
      {std::string(kCdn) + "/images/a.png", std::string(kCdn) + "/images/a.png",
       std::string(kCdn) + "/images/a.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AssetBridge::RewriteTextureUrl(c.url), c.texture) << c.url;
    EXPECT_EQ(AssetBridge::RewriteUrl(c.url), c.other) << c.url;
  }

  const std::string cdnUrl = std::string(kCdn) + "/images/a.png";
  script->Always(HttpMethod::Get, cdnUrl, ScriptedResponse::Bytes(200, Media("pixels-4x2.png")));
  // All three are asked before a frame runs, so they meet while the download is still open. They
  // share one entry because the cache is keyed by the rewritten URL.
  Texture(std::string(kBucket) + "/images/a.png", "bucket");
  Texture(cdnUrl, "cdn");
  Texture(std::string(kBucketHost) + "/images/a.png", "host");
  engine::Player::Run(4);
  EXPECT_EQ(AssetBridge::texture2DCacheObjects().size(), 1u);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, cdnUrl), 1u);
  // Each requester is answered once, in the order it asked.
  EXPECT_EQ(outcome, (std::vector<std::string>{"bucket texture 4", "bucket done", "cdn texture 4",
                                               "cdn done", "host texture 4", "host done"}));

  // After arrival: answered inside the call, no download.
  outcome.clear();
  Texture(cdnUrl, "late");
  // A cache hit gives the texture but no "late done": the final progress report belongs to the
  // download, and a caller must not wait for it here.
  EXPECT_EQ(outcome, (std::vector<std::string>{"late texture 4"}));
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, cdnUrl), 1u);

  // An audio URL on the host root is not rewritten: its own entry under its own URL.
  const std::string hostAudio = std::string(kBucketHost) + "/audio/a.wav";
  script->Always(HttpMethod::Get, hostAudio, ScriptedResponse::Bytes(200, Media("tone.wav")));
  Clip(hostAudio, engine::AudioType::Wav, "a");
  engine::Player::Run(3);
  ASSERT_EQ(AssetBridge::audioClipCacheObjects().size(), 1u);
  EXPECT_EQ(AssetBridge::audioClipCacheObjects()[0]->url, hostAudio);
}

TEST_F(AssetBridgeTest, AScreenshotSpriteCoversTheWholePictureAroundItsCentre) {
  const std::string url = std::string(kCdn) + "/images/shot.png";
  script->Always(HttpMethod::Get, url, ScriptedResponse::Bytes(200, Media("pixels-4x2.png")));
  WebPlatform::App item;
  item.screenshot = url;
  engine::Sprite* sprite = nullptr;
  int answers = 0;
  WebPlatform::ActivityItemExtensions::LoadScreenshotSprite(item, [&](engine::Sprite* s) {
    sprite = s;
    // Counted so that a callback called twice would fail the test, not just overwrite `sprite`.
    ++answers;
  });
  engine::Player::Run(3);
  ASSERT_EQ(answers, 1);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect().width, 4.0f);
  EXPECT_EQ(sprite->rect().height, 2.0f);
  // The pivot is a fraction of the picture, so (0.5, 0.5) is its centre at any size.
  EXPECT_EQ(sprite->normalizedPivot(), engine::Vector2(0.5f, 0.5f));

  // Without a screenshot: answered with nothing at once, nothing fetched.
  item.screenshot.clear();
  // Any non-null pointer will do: it is never dereferenced and only shows that the null checked
  // below was written by the callback.
  sprite = reinterpret_cast<engine::Sprite*>(&item);
  WebPlatform::ActivityItemExtensions::LoadScreenshotSprite(item,
                                                            [&](engine::Sprite* s) { sprite = s; });
  EXPECT_EQ(sprite, nullptr);
  // Still the one request of the first half.
  EXPECT_EQ(script->requests().size(), 1u);
}

TEST_F(AssetBridgeTest, ADestroyedTextureIsFetchedAgainAndAnswersOnlyTheNewRequester) {
  const std::string url = std::string(kCdn) + "/images/a.png";
  script->Always(HttpMethod::Get, url, ScriptedResponse::Bytes(200, Media("pixels-4x2.png")));
  Texture(url, "first");
  engine::Player::Run(3);
  // The cache entry outlives its texture. The next request has to notice that the texture is gone
  // and download it again, not hand out a dead object.
  AssetBridge::texture2DCacheObjects()[0]->DestroyTexture();
  engine::Player::Run(1);
  outcome.clear();
  Texture(url, "second");
  engine::Player::Run(3);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, url), 2u);
  // "first" must not appear again: a requester is dropped from the waiting list once it has been
  // answered.
  EXPECT_EQ(outcome, (std::vector<std::string>{"second texture 4", "second done"}));
}

TEST_F(AssetBridgeTest, AFailedDownloadAnswersEveryWaiterOnceAndTheNextRequestTriesAgain) {
  const std::string texture = std::string(kCdn) + "/images/missing.png";
  const std::string audio = std::string(kCdn) + "/audio/missing.ogg";
  script->Always(HttpMethod::Get, texture, ScriptedResponse::Text(404, "no"));
  script->Always(HttpMethod::Get, audio, ScriptedResponse::Text(404, "no"));
  Texture(texture, "t1");
  Texture(texture, "t2");
  Clip(audio, engine::AudioType::OggVorbis, "a1");
  Clip(audio, engine::AudioType::OggVorbis, "a2");
  engine::Player::Run(6);
  // Waiters are given the bridge's fixed text for downloads that are not text, not the reply body
  // "no".
  const std::string e = std::string(" error ") + WebPlatform::Bridge::kNonTextError;
  // Waiters are answered in the order they asked, and each gets its error before its final
  // progress report.
  EXPECT_EQ(outcome, (std::vector<std::string>{"t1" + e, "t1 done", "t2" + e, "t2 done", "a1" + e,
                                               "a1 done", "a2" + e, "a2 done"}));
  // One download each (plus the HTTP layer's retry).
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, texture), 2u);
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, audio), 2u);

  // A body that is no image is a failure too, not a silent success.
  script->Always(HttpMethod::Get, texture, ScriptedResponse::Text(200, "not an image"));
  outcome.clear();
  Texture(texture, "t3");
  engine::Player::Run(4);
  // Two requests from the failed round plus one now. The 200 reply is not retried although its
  // body cannot be decoded, and the earlier failure was not cached, or no third request would have
  // gone out.
  EXPECT_EQ(script->CountRequests(HttpMethod::Get, texture), 3u);
  ASSERT_EQ(outcome.size(), 2u);
  // rfind with position 0 tests for a prefix; the decoder's own wording after it is left open.
  EXPECT_EQ(outcome[0].rfind("t3 error ", 0), 0u) << outcome[0];
}

TEST_F(AssetBridgeTest, AnUnusableUrlIsAnsweredWithAnErrorAtOnce) {
  Texture("no scheme at all", "t");
  // No frame is run, so both the error, which quotes the URL, and the final progress come from
  // inside the call.
  EXPECT_EQ(outcome, (std::vector<std::string>{"t error Invalid URL: no scheme at all", "t done"}));
  EXPECT_TRUE(script->requests().empty());
}

TEST_F(AssetBridgeTest, AudioIsDecodedByTheTypeAskedWhateverTheUrlSays) {
  // A WAV file at a URL without ".ogg": asked as WAV, decoded as WAV.
  for (const char* file : {"tone.wav", "tone.aiff", "tone.mp3"}) {
    const std::string path = std::string("clip-") + file;
    const std::string url = WebPlatform::AudioLoader::BaseUrl() + path;
    script->Always(HttpMethod::Get, url, ScriptedResponse::Bytes(200, Media(file)));
    // The file name serves as the requester's name, which ties each journal entry to the format it
    // should have been decoded as.
    Clip(url, WebPlatform::AudioLoader::GetAudioType(path), file);
  }
  engine::Player::Run(4);
  EXPECT_EQ(outcome,
            (std::vector<std::string>{"tone.wav clip WAV", "tone.wav done", "tone.aiff clip AIFF",
                                      "tone.aiff done", "tone.mp3 clip MPEG", "tone.mp3 done"}));
  const std::vector<std::pair<std::string, engine::AudioType>> sent = {
      {"clip-tone.wav", engine::AudioType::Wav},
      {"clip-tone.aiff", engine::AudioType::Aiff},
      {"clip-tone.mp3", engine::AudioType::Mpeg}};
  // The type must also travel on the request itself, since that is where the decoder's choice is
  // made before any data arrives.
  for (const auto& [path, type] : sent) {
    const auto* request =
        script->LastRequest(HttpMethod::Get, WebPlatform::AudioLoader::BaseUrl() + path);
    ASSERT_NE(request, nullptr) << path;
    EXPECT_EQ(request->audioType, type) << path;
  }
}

TEST(AudioTypeTest, TheExtensionTableMatchesExactly) {
  using engine::AudioType;
  // Only the listed spellings match: "OGG" and "ogg" do, "Ogg" does not, and AIFF is known in
  // lower case only. Whatever is not recognised falls back to WAV, including a name without an
  // extension. The end of the name decides, so "a.tar.ogg" is Ogg Vorbis and the dot in "dir.v2"
  // plays no part.
  const std::vector<std::pair<std::string, AudioType>> cases = {
      {"a.wav", AudioType::Wav},        {"a.WAV", AudioType::Wav},
      {"a.aiff", AudioType::Aiff},      {"a.AIFF", AudioType::Wav},
      {"a.ogg", AudioType::OggVorbis},  {"a.OGG", AudioType::OggVorbis},
      {"a.Ogg", AudioType::Wav},        {"a.mp3", AudioType::Mpeg},
      {"a.MP3", AudioType::Mpeg},       {"noextension", AudioType::Wav},
      {"dir.v2/a.m4a", AudioType::Wav}, {"a.tar.ogg", AudioType::OggVorbis},
  };
  for (const auto& [path, type] : cases)
    EXPECT_EQ(WebPlatform::AudioLoader::GetAudioType(path), type) << path;
}

TEST_F(AssetBridgeTest, GalleryQueriesSendTheirExactTextsWithValuesEncoded) {
  const std::string g = kGallery;
  auto lists = [](std::shared_ptr<AssetGallery::AssetArray>) {};
  struct Case {
    std::function<void()> call;
    std::string url;
  };
  // "exact=1" is added only when the flag is set. The first argument of GetPrefabList does not
  // reach the URL, while GetAssetList sends its first argument as the app. CategorySearch takes
  // the asset type last, after the callback.
  const std::vector<Case> cases = {
      {[&] { AssetBridge::PrefabSearch("pump", false, lists, {}, {}); },
       g + "/asset?asset_type=prefab&search=pump"},
      {[&] { AssetBridge::PrefabSearch("heat pump&x=1", true, lists, {}, {}); },
       g + "/asset?asset_type=prefab&search=heat%20pump%26x%3D1&exact=1"},
      {[&] { AssetBridge::AssetSearch("a/b", false, lists, {}, {}); }, g + "/asset?search=a%2Fb"},
      {[&] { AssetBridge::AssetSearch("fan", true, lists, {}, {}); },
       g + "/asset?search=fan&exact=1"},
      {[&] { AssetBridge::GetAssetList("My App", "prefab", lists, {}, {}); },
       g + "/asset?app=My%20App&asset_type=prefab"},
      {[&] { AssetBridge::GetPrefabList("ignored", "model", lists, {}, {}); },
       g + "/asset?asset_type=model"},
      {[&] { AssetBridge::CategorySearch("c 1", lists, "prefab"); },
       g + "/asset?category_id_search=c%201&asset_type=prefab"},
      {[&] { AssetBridge::GetAppList({}, {}, {}); }, g + "/app"},
      {[&] {
         // The id becomes part of the path, so its slash must be sent as %2F; a raw one would turn
         // "id/1" into two path segments.
         AssetGallery::Asset a;
         a.id = "id/1";
         AssetBridge::GetAsset(a, {}, {}, {});
       },
       g + "/asset/id%2F1?qa=1&particles=1"},
  };
  for (const auto& c : cases) {
    c.call();
    ASSERT_FALSE(script->requests().empty());
    // The request is recorded during the call, so no reply is scripted and no frame is run.
    EXPECT_EQ(script->requests().back().url, c.url);
  }
}

TEST_F(AssetBridgeTest, ListRepliesAreWrappedAndAReplyThatDoesNotReadIsAnError) {
  const std::string url = std::string(kGallery) + "/asset?search=x";
  // Queued replies are used up one per request, in this order, which lets the same URL answer
  // differently in each round.
  script->Queue(HttpMethod::Get, url,
                ScriptedResponse::Text(200, R"([{"id":"1","name":"Pump"},{"id":"2"}])"));
  script->Queue(HttpMethod::Get, url, ScriptedResponse::Text(200, "[]"));
  script->Queue(HttpMethod::Get, url, ScriptedResponse::Text(200, "not json"));
  for (int i = 0; i < 3; ++i) {
    AssetBridge::AssetSearch(
        "x", false,
        [this](std::shared_ptr<AssetGallery::AssetArray> list) {
          std::string names;
          for (const auto& a : list->AssetList)
            names += a.id + ":" + a.name + ";";
          outcome.push_back("list " + names);
        },
        {},
        [this](std::string e) {
          if (!e.empty()) outcome.push_back("error");
        });
    // Running the frames inside the loop finishes one round before the next asks, so the journal
    // follows the queue.
    engine::Player::Run(3);
  }
  // A missing name reads as empty, giving "2:;". An empty array is a success with an empty list,
  // and only the unreadable text is an error.
  EXPECT_EQ(outcome, (std::vector<std::string>{"list 1:Pump;2:;", "list ", "error"}));
}

TEST_F(AssetBridgeTest, TextToSpeechPutsTheRequestThenFetchesTheClipByDigest) {
  const std::string text = "Turn off the breaker";
  const std::string md5 = WebPlatform::Crypto::Md5UpperHex(text);
  // The client works out the clip's address itself from the language and the digest; the reply to
  // the PUT is empty and contributes nothing. The digest sent in the body must therefore be the
  // same one.
  const std::string clipUrl = std::string(kCdn) + "/tts/en_us/" + md5 + ".ogg";
  script->Always(HttpMethod::Put, "https://tts.test/v1/TTSv2", ScriptedResponse::Text(200, ""));
  script->Always(HttpMethod::Get, clipUrl, ScriptedResponse::Bytes(200, Media("tone.ogg")));
  WebPlatform::TTSBridge::GetTTSAudioClip(
      "en_us", text, [this](engine::AudioClip*) { outcome.push_back("clip"); }, Progress(),
      Error());
  // Enough frames for two requests in a row: the clip is fetched only after the PUT has succeeded.
  engine::Player::Run(8);
  const auto* put = script->LastRequest(HttpMethod::Put, "https://tts.test/v1/TTSv2");
  ASSERT_NE(put, nullptr);
  EXPECT_EQ(put->headers.Get("Content-Type").value_or(""), "application/json");
  // Compared as text, so the order of the fields and the lack of spaces count too.
  EXPECT_EQ(put->bodyText(),
            R"({"language":"en_us","text":"Turn off the breaker","md5":")" + md5 + R"("})");
  EXPECT_EQ(md5.size(), 32u);
  const auto* get = script->LastRequest(HttpMethod::Get, clipUrl);
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get->audioType, engine::AudioType::OggVorbis);
  // One outcome: the clip download's.
  EXPECT_EQ(outcome, (std::vector<std::string>{"clip", "error ''", "progress 1.000000 done"}));

  // Texts differing only outside ASCII share one digest; a failed PUT fetches nothing.
  EXPECT_EQ(WebPlatform::TTSBridge::TTSRequest("es_mx", "año").md5,
            WebPlatform::TTSBridge::TTSRequest("es_mx", "aéo").md5);
  // Each character outside ASCII becomes a single "?", not one per UTF-8 byte: the euro sign takes
  // three bytes and still gives one.
  EXPECT_EQ(WebPlatform::TTSBridge::ToAscii("año €"), "a?o ?");
  script->Always(HttpMethod::Put, "https://tts.test/v1/TTSv2", ScriptedResponse::Text(500, "down"));
  outcome.clear();
  const std::size_t before = script->requests().size();
  WebPlatform::TTSBridge::GetTTSAudioClip("en_us", "other", {}, {}, Error());
  engine::Player::Run(8);
  // Unlike a failed clip download, a failed PUT passes the reply body on as the error.
  EXPECT_EQ(outcome, (std::vector<std::string>{"error 'down'"}));
  EXPECT_EQ(script->requests().size(), before + 2);  // the PUT and its retry only
}

// Needs the engine for creating meshes and textures, but none of the HTTP script or journal of the
// asset fixture.
class DescriptionFormatTest : public engine::testing::EngineTest {};

TEST_F(DescriptionFormatTest, CreateMeshDropsIncompleteGroupsAndKeepsTheTriangles) {
  JsonAssetBundle::JsonMesh mesh;
  mesh.vertices = {0, 0, 0, 1, 0, 0, 9};  // 7 floats: 2 positions
  // 8 floats make 2 normals and the trailing 5, 5 are dropped. Likewise the 5 uv floats below make
  // 2 pairs and the 7 is dropped.
  mesh.normals = {0, 0, 1, 0, 0, 1, 5, 5};
  mesh.uv = {0, 0, 1, 0, 7};
  // A mesh without triangles is accepted; its vertices are still created.
  mesh.triangles = {};
  engine::Mesh* made = mesh.CreateMesh();
  EXPECT_EQ(made->vertexCount(), 2);
  EXPECT_EQ(made->normals().size(), 2u);
  EXPECT_EQ(made->uv().size(), 2u);

  JsonAssetBundle::JsonMesh tri;
  tri.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  tri.triangles = {0, 1, 2};
  EXPECT_EQ(tri.CreateMesh()->triangles(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(DescriptionFormatTest, RecordsReadWithTheirDefaultsAndTexturesDecodeFromBase64) {
  auto object = engine::FieldJson::FromJson<JsonAssetBundle::JsonSceneObject>(
      R"({"id":"1","name":"Fan","scale":{"x":1,"y":2,"z":3}})");
  ASSERT_TRUE(object);
  // A missing vector reads as zero, while a missing mesh stays absent, so a caller can tell "none"
  // from "empty".
  EXPECT_EQ(object->position, engine::Vector3());
  EXPECT_EQ(object->scale, engine::Vector3(1, 2, 3));
  EXPECT_FALSE(object->mesh.has_value());

  auto material = engine::FieldJson::FromJson<AssetPublish::JsonMaterial>(R"({"id":"Steel"})");
  ASSERT_TRUE(material);
  // These defaults are not zero: a record that leaves out its opacity must come out fully opaque,
  // not invisible.
  EXPECT_FLOAT_EQ(material->smoothness, 0.5f);
  EXPECT_FLOAT_EQ(material->opacity, 1.0f);
  EXPECT_FALSE(material->color.has_value());

  JsonAssetBundle::JsonShaderMap map;
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/media/pixels-4x2.png", std::ios::binary);
  const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
  // The map holds a whole PNG file as Base64, not raw pixels, so the size of the texture comes
  // from the file's header.
  map.map = WebPlatform::Crypto::Base64Encode(png);
  engine::Texture2D* texture = map.CreateTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->height(), 2);
  // "!" is not in the Base64 alphabet, so decoding already fails before there is an image to read.
  // The result is null, and the optional `error` receives a text.
  map.map = "!!";
  std::string error;
  EXPECT_EQ(map.CreateTexture(&error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Quorvanta::Tests
