// The icons of bar menus and their options: the record's icon URL as a sprite on the
// button, the header and the option; without a URL the kinds' own glyphs; a sprite that
// does not load leaves the template's icons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarMenuData.h"
#include "resource_ui/bar/ResourceBarMenuOptionData.h"
#include "resource_ui/bar/ResourceBarMenuOptionView.h"
#include "resource_ui/bar/ResourceBarMenuView.h"
#include "resource_ui/bar/ResourceBarToolboxMenuData.h"
#include "tests/platform/assets/AssetTestSupport.h"
#include "ui/style/FontIcon.h"
#include "ui/style/ImageData.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using namespace UI::ResourceUI;

// Fixture for drawing one menu with one tool option against scripted HTTP answers, so the pictures
// come from fixed replies and not from a network. The tests build the records through Menu and
// then read the resulting views.
class ResourceBarMenuIconTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // Each frame advances the clock by 1/60 s, so a frame count stands for a known time: the six
    // frames in Menu are 0.1 s.
    engine::Time::UseVirtualClock(1.0 / 60.0);
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    // The reply is scripted for every request to this URL, since the first test gives the same URL
    // to both the menu and the option.
    script->Always(HttpMethod::Get, Url("menu.png"),
                   ScriptedResponse::Bytes(200, Media("pixels-4x2.png")));
    // A 404 with a text body, so there is no picture to make a sprite from.
    script->Always(HttpMethod::Get, Url("missing.png"), ScriptedResponse::Text(404, "no"));
  }
  static std::string Url(const std::string& name) { return std::string(kCdn) + "/images/" + name; }
  // A menu with one tool option, the icon URLs given (empty: none), drawn.
  ResourceBarMenuView* Menu(const std::string& menuIcon, const std::string& optionIcon) {
    auto menu = std::make_shared<ResourceBarMenuData>("Actions");
    auto option = std::make_shared<ResourceBarMenuToolOptionData>("Multimeter");
    // With an empty string the setter is not called at all, so the record keeps the state it has
    // when no icon was ever given.
    if (!menuIcon.empty()) menu->iconURL(menuIcon);
    if (!optionIcon.empty()) option->iconURL(optionIcon);
    // Both records must be with the loader and linked before Draw: a parent holds only the ids of
    // its children, not the records themselves.
    loader->sceneData.push_back(menu);
    loader->sceneData.push_back(option);
    menu->childrenIDs.push_back(option->id);
    menu->Draw(canvas->transform(), true);
    engine::Player::Run(6);  // the queued option draws and the pictures arrive
    return menu->menuView();
  }
  // Returns null when the menu has no option views, so a test stops at its ASSERT_NE; front() on
  // an empty vector would be undefined behaviour.
  static ResourceBarMenuOptionView* FirstOption(ResourceBarMenuView* view) {
    const auto options = view->childMenuOptions();
    return options.empty() ? nullptr : options.front();
  }
  engine::Canvas* canvas = nullptr;
  UIRootLoader* loader = nullptr;
};

TEST_F(ResourceBarMenuIconTest, AnIconUrlShowsItsSpriteOnTheButtonTheHeaderAndTheOption) {
  ResourceBarMenuView* view = Menu(Url("menu.png"), Url("menu.png"));
  ASSERT_NE(view, nullptr);
  // The bar button and the pop-up's header have separate images, so both are checked. The ASSERTs
  // come before the uses because a failed one leaves the test, where an EXPECT would go on to a
  // null pointer.
  for (engine::Image* sprite : {view->spriteIcon.get(), view->headerSprite.get()}) {
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->sceneObject()->activeSelf());
    ASSERT_NE(sprite->sprite(), nullptr);
  }
  // The glyphs must be switched off as well, or sprite and glyph would show on top of each other.
  EXPECT_FALSE(view->fontIcon->sceneObject()->activeSelf());
  EXPECT_FALSE(view->headerGlyph->sceneObject()->activeSelf());
  ResourceBarMenuOptionView* option = FirstOption(view);
  ASSERT_NE(option, nullptr);
  EXPECT_NE(option->image->sprite(), nullptr);
  EXPECT_FALSE(option->placeholder->sceneObject()->activeSelf());
}

TEST_F(ResourceBarMenuIconTest, WithoutAUrlTheMenuShowsItsGlyphAndTheOptionItsPlaceholder) {
  ResourceBarMenuView* view = Menu("", "");
  ASSERT_NE(view, nullptr);
  for (UI::FontIcon* glyph : {view->fontIcon.get(), view->headerGlyph.get()}) {
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(glyph->sceneObject()->activeSelf());
    // Compared with the menu kind's own icon() and not with a fixed name; the names themselves are
    // pinned in EachKindWithoutAUrlAnswersWithItsOwnGlyph.
    EXPECT_EQ(glyph->iconImageData->glyph->m_Name,
              ResourceBarMenuData::icon()->fontIconImageData->glyph->m_Name);
  }
  EXPECT_FALSE(view->headerSprite->sceneObject()->activeSelf());
  ResourceBarMenuOptionView* option = FirstOption(view);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->image->sprite(), nullptr);
  // Unlike the menu's header sprite, the option's image object stays active without a sprite; the
  // placeholder shows along with it.
  EXPECT_TRUE(option->image->sceneObject()->activeSelf());
  EXPECT_TRUE(option->placeholder->sceneObject()->activeSelf());
}

TEST_F(ResourceBarMenuIconTest, ASpriteThatDoesNotLoadLeavesTheTemplatesIcons) {
  ResourceBarMenuView* view = Menu(Url("missing.png"), Url("missing.png"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->headerSprite->sprite(), nullptr);
  ResourceBarMenuOptionView* option = FirstOption(view);
  ASSERT_NE(option, nullptr);
  // The option ends as it does without a URL: no sprite, and a placeholder that is still active. A
  // placeholder hidden before the picture has arrived would leave the option without an icon here.
  EXPECT_EQ(option->image->sprite(), nullptr);
  EXPECT_TRUE(option->placeholder->sceneObject()->activeSelf());
}

// Without an icon URL each kind answers with its own glyph; the bar's authoring entries
// carry the same glyphs.
TEST_F(ResourceBarMenuIconTest, EachKindWithoutAUrlAnswersWithItsOwnGlyph) {
  // Records are held by their base type, so the one loop asks each kind through the same UIData
  // call.
  struct Case {
    std::shared_ptr<UIData> record;
    std::string glyph;
  };
  const Case cases[] = {
      {std::make_shared<ResourceBarMenuData>("Actions"), "caret_square_up"},
      {std::make_shared<ResourceBarToolboxMenuData>("Toolbox"), "tools"},
      {std::make_shared<ResourceBarMenuToolOptionData>("Multimeter"), "question_circle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glyph);
    std::shared_ptr<UI::ImageData> answer;
    // The answer comes through a callback but is read on the next line with no frame run, so a
    // glyph has to be delivered before the call returns. A deferred answer would leave the pointer
    // null and fail the check.
    c.record->GetIconImageData([&answer](std::shared_ptr<UI::ImageData> image) { answer = image; });
    ASSERT_NE(answer, nullptr);
    ASSERT_EQ(answer->imageDataType, UI::ImageDataType::FontIconImageData);
    EXPECT_EQ(answer->fontIconImageData->glyph->m_Name, c.glyph);
  }
  // Null host and parent are enough here because only the entry's picture is read; its
  // onOptionSelected is not invoked.
  const auto menuEntry = ResourceBarMenuView::AddAsChildElementOption(nullptr, nullptr);
  const auto toolboxEntry = ResourceBarToolboxMenuView::AddAsChildElementOption(nullptr, nullptr);
  ASSERT_NE(menuEntry->imageData, nullptr);
  ASSERT_NE(toolboxEntry->imageData, nullptr);
  EXPECT_EQ(menuEntry->imageData->fontIconImageData->glyph->m_Name, "caret_square_up");
  EXPECT_EQ(toolboxEntry->imageData->fontIconImageData->glyph->m_Name, "tools");
}

}  // namespace
}  // namespace Quorvanta::Tests
