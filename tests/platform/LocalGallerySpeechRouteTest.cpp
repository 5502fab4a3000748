// The asset gallery's record route and the speech service route of the local platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/serial/FieldJson.h"
#include "platform/assets/AssetGalleryRecords.h"
#include "platform/assets/TTSBridge.h"
#include "tests/platform/LocalStoreFixture.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class LocalGallerySpeechRouteTest : public LocalStoreFixture {
 protected:
  LocalGallerySpeechRouteTest() : LocalStoreFixture("qv-gallery") {}
};

// The record is planted as a file and read back through the route. The query on the address must
// not affect which record is found.
TEST_F(LocalGallerySpeechRouteTest, AGalleryAssetIsAnsweredFromTheStoreAndReadsAsARecord) {
  std::filesystem::create_directories(root() / "gallery/assets");
  std::ofstream(root() / "gallery/assets/asset-furnace.json")
      << R"({"id": "asset-furnace", "name": "Furnace", "assetbundle_url": "furnace.bundle"})";
  const auto found = Call("GET", "/gallery/asset/asset-furnace?qa=1&particles=1");
  ASSERT_EQ(found.status, 200) << found.body;
  AssetGallery::Asset asset;
  std::string error;
  // Reading the body into the client's own type shows that the served field names match those the
  // client expects.
  ASSERT_TRUE(engine::FieldJson::FromJsonOverwrite(found.body, asset, {}, &error)) << error;
  EXPECT_EQ(asset.name, "Furnace");
  EXPECT_EQ(asset.assetbundle_url, "furnace.bundle");

  struct Case {
    const char* method;
    const char* target;
    int status;
  };
  // "..%2Fusers%2Flearner" decodes to a path into the users folder and gets the same 404 as an
  // unknown id. The last case names an existing asset, so its 405 is due to the method alone.
  const Case refused[] = {
      {"GET", "/gallery/asset/asset-missing", 404},
      {"GET", "/gallery/asset/..%2Fusers%2Flearner", 404},
      {"GET", "/gallery/asset", 404},
      {"POST", "/gallery/asset/asset-furnace", 405},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(Call(c.method, c.target).status, c.status);
  }
}

// The route answers with the path of a file already on hand, so the file must be in place before
// the call; a well-formed request for speech that is not stored gets 404.
TEST_F(LocalGallerySpeechRouteTest, SpeechIsAnsweredWhenTheStoreHoldsItsFile) {
  // The request as the client makes it, and the file it fetches afterwards.
  const WebPlatform::TTSBridge::TTSRequest asked("en_us", "Does the inducer motor run?");
  std::filesystem::create_directories(root() / "cdn/tts/en_us");
  std::ofstream(root() / ("cdn/tts/" + asked.path() + ".ogg")) << "OggS";
  // Sends the language, text and md5 as the client's request type computed them, so both sides
  // must derive the same path.
  const Json body = {{"language", asked.language}, {"text", asked.text}, {"md5", asked.md5}};
  const auto spoken = Call("PUT", "/v1/TTSv2", body.dump());
  EXPECT_EQ(spoken.status, 200) << spoken.body;
  EXPECT_EQ(Json::parse(spoken.body)["path"], "tts/" + asked.path() + ".ogg");
  EXPECT_EQ(Call("GET", "/tts/" + asked.path() + ".ogg").status, 200) << "then served";

  struct Case {
    const char* name;
    Json body;
    int status;
  };
  // The first case is well formed and merely has no file, hence 404. The others get 400 because
  // language and md5 become parts of a path: neither may climb out of its folder, and md5 may not
  // be left out.
  const Case cases[] = {
      {"another text", {{"language", "en_us"}, {"text", "x"}, {"md5", "0123ABCD"}}, 404},
      {"a path for the language", {{"language", "../users"}, {"md5", asked.md5}}, 400},
      {"a path for the md5", {{"language", "en_us"}, {"md5", "../../users/learner"}}, 400},
      {"no md5", {{"language", "en_us"}, {"text", "x"}}, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call("PUT", "/v1/TTSv2", c.body.dump()).status, c.status);
  }
  // A known route with the wrong method gives 405, an unknown route 404.
  EXPECT_EQ(Call("GET", "/v1/TTSv2").status, 405);
  EXPECT_EQ(Call("PUT", "/v1/Other", body.dump()).status, 404);
}

}  // namespace
}  // namespace Quorvanta::Tests
