/*
 * Gives image tests a scripted network and a dialog manager on top of the common element fixture.
 * A test scripts its pictures with Serve, adds and draws a record, and then calls Deliver to let
 * frames pass, since an answer reaches the view only while frames run. The transport sits in the
 * shared HTTP client, so it is installed anew for each test and replaced again afterwards.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/assets/AssetBridge.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/image/ImageElementData.h"
#include "resource_ui/elements/image/ImageElementView.h"
#include "resource_ui/elements/image/OverlayContainer.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {

using UI::ResourceUI::ImageElementData;
using UI::ResourceUI::ImageElementView;
using UI::ResourceUI::OverlayContainer;

// Resource window elements with pictures from a scripted transport and a dialog manager
// for the editor prompts.
class ImageTest : public ElementTest {
 protected:
  static constexpr const char* kPlate = "https://pictures.test/rating-plate.png";

  void SetUp() override {
    ElementTest::SetUp();
    auto transport = std::make_unique<engine::ScriptedTransport>();
    // The raw pointer is taken before the move, as the client owns the transport from then on. It
    // stays usable for scripting answers until TearDown installs another one.
    script = transport.get();
    engine::HttpClient::Main().SetTransport(std::move(transport));
    WebPlatform::AssetBridge::Reset();
    engine::SceneObject* dialogs = engine::UIFactory::CreateUIObject("DialogManager");
    static_cast<engine::RectTransform*>(dialogs->transform())->sizeDelta({1000, 700});
    manager = dialogs->AddComponent<UI::DialogManager>();
  }
  void TearDown() override {
    WebPlatform::AssetBridge::Reset();
    ElementTest::TearDown();
    engine::HttpClient::Main().SetTransport(std::make_unique<engine::ScriptedTransport>());
  }

  // A PNG picture of that size.
  static std::vector<std::uint8_t> Picture(int width, int height) {
    engine::Texture2D texture(width, height, false);
    return texture.EncodeToPNG();
  }
  void Serve(const std::string& url, int width, int height) {
    // Answers each request for this address, so a picture may be loaded more than once in a test.
    // The body is a real encoded PNG, so its decoding is exercised too.
    script->Always(engine::HttpMethod::Get, url,
                   engine::ScriptedResponse::Bytes(200, Picture(width, height)));
  }
  // A drawn image element with the stored entries given.
  ImageElementView* DrawnImage(const std::shared_ptr<ImageElementData>& record) {
    record->Draw(canvas->transform(), true);
    return record->imageView();
  }
  // Writes the property past the view's setter and its limits, so out-of-range sizes can be stored
  // on purpose.
  static void Grid(UIData& record, float x, float y) {
    record.SetPropertyData(std::make_shared<UI::ResourceUI::Vector2PropertyData>(
        ImageElementView::kOverlayGridSize, engine::Vector2(x, y)));
  }
  // Frames until the transfers have delivered.
  static void Deliver() { engine::Player::Run(6); }

  // Neither pointer owns its object: the client holds the transport and the scene object holds the
  // manager.
  engine::ScriptedTransport* script = nullptr;
  UI::DialogManager* manager = nullptr;
};

}  // namespace Quorvanta::Tests
