#pragma once

#include <memory>
#include <string>

#include "engine/host/Host.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedTransport.h"
#include "platform/PlatformBridge.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {

// A fresh world whose platform requests go to a scripted transport at kRoot, with the
// host's stored settings in a temporary folder.
class PlatformFixture : public engine::testing::EngineTest {
 protected:
  static constexpr const char* kRoot = "https://platform.test";

  void SetUp() override {
    EngineTest::SetUp();
    engine::Host::Reset();
    engine::Host::persistentDataPath(folder.path());
    engine::Host::dataPath(folder.path());
    auto transport = std::make_unique<engine::ScriptedTransport>();
    script = transport.get();
    engine::HttpClient::Main().SetTransport(std::move(transport));
    SetUpWorld();
  }
  // What a world needs besides the defaults; again after an Engine::Reset in a test.
  static void SetUpWorld() {
    WebPlatform::PlatformBridge::productionEndpointRoot() = kRoot;
    WebPlatform::PlatformBridge::stagingEndpointRoot() = kRoot;
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::HttpClient::Main().SetTransport(std::make_unique<engine::ScriptedTransport>());
    engine::Host::Reset();
  }

  qv::test::TempDir folder{"qv-core"};
  engine::ScriptedTransport* script = nullptr;
};

}  // namespace Quorvanta::Tests
