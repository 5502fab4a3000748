/*
 * Prepares and undoes the global state that asset tests run on. SetUp copies the shared platform
 * settings, points them at test addresses and empties the asset singletons; TearDown empties them
 * again and puts the copy back. A derived fixture that overrides either method must call this one,
 * first in its SetUp and last in its TearDown.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "platform/PlatformSettings.h"
#include "platform/assets/AssetBridge.h"
#include "platform/assets/AssetBundlerSingleton.h"
#include "tests/platform/PlatformTestSupport.h"

namespace Quorvanta::Tests {

// Asset delivery against the scripted transport: the content delivery root is kCdn and
// the storage roots are kBucket (https) and kBucketHost (http).
class AssetTest : public PlatformCallbackTest {
 protected:
  static constexpr const char* kCdn = "https://cdn.test";
  static constexpr const char* kBucket = "https://storage.test/bucket";
  static constexpr const char* kBucketHost = "http://bucket.storage.test";
  static constexpr const char* kGallery = "https://gallery.test";

  void SetUp() override {
    PlatformCallbackTest::SetUp();
    // Copied before the writes below, because s refers to the global object itself and a later
    // copy would hold the test addresses.
    saved_ = WebPlatform::PlatformSettings::current();
    auto& s = WebPlatform::PlatformSettings::current();
    s.content_delivery_root = kCdn;
    s.storage_bucket_root = kBucket;
    s.storage_bucket_host_root = kBucketHost;
    s.tts_service = "https://tts.test/v1/TTSv2";
    WebPlatform::AssetBridge::assetGalleryURL() = kGallery;
    WebPlatform::AssetBridge::Reset();
    WebPlatform::AssetBundlerSingleton::Instance()->UnloadSim();
    WebPlatform::AssetBundlerSingleton::Instance()->UnloadBundles();
    WebPlatform::AssetBundlerSingleton::Instance()->assets.clear();
  }
  void TearDown() override {
    WebPlatform::AssetBridge::Reset();
    WebPlatform::AssetBundlerSingleton::Instance()->UnloadSim();
    WebPlatform::AssetBundlerSingleton::Instance()->UnloadBundles();
    WebPlatform::AssetBundlerSingleton::Instance()->assets.clear();
    WebPlatform::PlatformSettings::current() = saved_;
    // Tests may switch play mode on, so it is switched off here for the next one.
    engine::Application::isPlaying(false);
    PlatformCallbackTest::TearDown();
  }

  // Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty vector.
  static std::vector<std::uint8_t> Media(const std::string& name) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/media/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  WebPlatform::PlatformSettings saved_;
};

}  // namespace Quorvanta::Tests
