// "quorvanta play --screenshot" on the sample with its conversation open: the chat's cards
// are drawn on the customer's canvas where the learner can read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/LearnerSteps.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContext.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "guides/conversation/ConversationCardItem.h"
#include "guides/conversation/ConversationEditor.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/conversation/ConversationWindowView.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ConversationCardItem;
using UI::ResourceUI::ConversationWindowView;

// Screen boxes (pixels from the bottom left) of the running chat's first card: its
// question bubble and its reply bubble, as the last "note_chat_bubbles" step saw them.
struct ChatBoxes {
  bool found = false;
  engine::Rect question, reply;
  std::string questionText, replyText;
};
ChatBoxes& Boxes() {
  static ChatBoxes boxes;
  return boxes;
}

// The rectangle a text covers on the main camera's screen.
engine::Rect OnScreen(const engine::Text& text) {
  const auto corners = text.rectTransform()->GetWorldCorners();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& corner : corners) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(corner);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

// A learner step of these tests: notes where the first card of the running chat shows.
App::LearnerOutcome NoteChatBubbles(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                                    App::LearnerContext&) {
  Boxes() = {};
  auto window = std::dynamic_pointer_cast<UI::ResourceUI::ConversationWindowData>(
      UI::ResourceUI::ConversationModel::Get().state().window);
  auto* view =
      window ? dynamic_cast<ConversationWindowView*>(window->resourceElement.get()) : nullptr;
  if (view == nullptr || view->chat.empty() || engine::Camera::main() == nullptr)
    return {false, "no chat running"};
  ConversationCardItem* first = view->editor().ViewOf(view->chat.front().get());
  if (first == nullptr || first->questionText() == nullptr || first->replyText() == nullptr)
    return {false, "the first card has no bubbles"};
  ChatBoxes& boxes = Boxes();
  boxes.found = true;
  boxes.question = OnScreen(*first->questionText());
  boxes.reply = OnScreen(*first->replyText());
  boxes.questionText = first->questionText()->text();
  boxes.replyText = first->replyText()->text();
  return {true, "noted"};
}
const App::LearnerSteps::Registrar noteBubbles("note_chat_bubbles", {false, &NoteChatBubbles, {}});

// Dark pixels (the chat's text colour) inside `box` of the picture.
int InkIn(engine::Texture2D& picture, const engine::Rect& box) {
  int ink = 0;
  const int x0 = std::max(0, static_cast<int>(box.xMin()));
  const int y0 = std::max(0, static_cast<int>(box.yMin()));
  const int x1 = std::min(picture.width() - 1, static_cast<int>(box.xMax()));
  const int y1 = std::min(picture.height() - 1, static_cast<int>(box.yMax()));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const engine::Color32 p(picture.GetPixel(x, y));
      ink += p.r + p.g + p.b < 240;
    }
  }
  return ink;
}

class PlayConversationPictureTest : public engine::testing::EngineTest {};

// A copy of the sample's store, so that the play's writes stay out of the source tree.
std::filesystem::path CopyOfSampleStore(const qv::test::TempDir& dir) {
  const std::filesystem::path store = dir / "store";
  std::filesystem::copy(std::filesystem::path(QV_SOURCE_DIR) / "scenarios/store", store,
                        std::filesystem::copy_options::recursive);
  return store;
}

TEST_F(PlayConversationPictureTest, TheChatsFirstCardHasInkInItsBubbles) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-play-chat");
  const std::filesystem::path store = CopyOfSampleStore(dir);
  const auto learner = dir / "learner.json";
  std::ofstream(learner) << R"({"steps": [{"conversation": 0},
    {"reply": "Sure, I'll take a look."}, {"wait": 0.3}, {"note_chat_bubbles": true}]})";
  const std::string source = QV_SOURCE_DIR;
  const auto shot = dir / "chat.png";
  const auto outcome = qv::test::RunPlay({"play", "--store", store.string(), "--launch",
                                          source + "/scenarios/default/launch.json", "--login",
                                          source + "/scenarios/default/login.json", "--learner",
                                          learner.string(), "--screenshot", shot.string()});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const ChatBoxes boxes = Boxes();
  ASSERT_TRUE(boxes.found);
  EXPECT_EQ(boxes.questionText, "Hi, the furnace won't heat. Can you look at it?");
  EXPECT_EQ(boxes.replyText, "Sure, I'll take a look.");

  std::ifstream in(shot, std::ios::binary);
  ASSERT_TRUE(in) << "no screenshot written";
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  engine::Texture2D* picture = engine::Texture2D::Create(1, 1);
  ASSERT_TRUE(picture->LoadImage(bytes));
  const engine::Rect screen(0, 0, static_cast<float>(picture->width()),
                            static_cast<float>(picture->height()));
  struct Case {
    const char* name;
    engine::Rect box;
  };
  for (const Case& c : {Case{"question", boxes.question}, Case{"reply", boxes.reply}}) {
    SCOPED_TRACE(c.name);
    // Readable: on the screen, facing the camera at a size of several text lines, not a
    // sliver seen edge-on.
    EXPECT_TRUE(screen.Contains(c.box.min()) && screen.Contains(c.box.max()))
        << c.box.x << "," << c.box.y << " " << c.box.width << "x" << c.box.height;
    EXPECT_GT(c.box.width, 60.0f);
    EXPECT_GT(c.box.height, 8.0f);
    EXPECT_GT(InkIn(*picture, c.box), 40) << "the text's box has no ink";
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
