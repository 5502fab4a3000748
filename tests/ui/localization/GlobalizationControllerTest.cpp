/*
 * Checks how GlobalizationController loads its translations and looks them up. The language code
 * in ActivityController selects a JSON document below the base URL; US English needs no document
 * and is ready at once. Other languages are fetched by a routine that runs over frames and sets
 * init when it ends, whether or not the document could be read. Replies come from a scripted
 * transport, so they have to be registered before LoadGlobalization() is called and frames must
 * run before the result is checked.
 */
#include <string>

#include "core/scenario/ActivityController.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/runtime/Player.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using Globalization::GlobalizationController;

class GlobalizationControllerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto transport = std::make_unique<engine::ScriptedTransport>();
    // The raw pointer is taken before ownership moves to the HTTP client. It stays usable for as
    // long as the client keeps this transport, which is until TearDown replaces it.
    script = transport.get();
    engine::HttpClient::Main().SetTransport(std::move(transport));
    GlobalizationController::translationsBaseUrl() = "https://tr.test/";
  }
  void TearDown() override {
    EngineTest::TearDown();
    // A fresh transport drops the replies and recorded requests of this test, and script must not
    // be used after this point.
    engine::HttpClient::Main().SetTransport(std::make_unique<engine::ScriptedTransport>());
  }
  engine::ScriptedTransport* script = nullptr;
};

TEST_F(GlobalizationControllerTest, UsEnglishIsReadyAtOnceWithoutARequest) {
  auto* controller = GlobalizationController::Instance();
  EXPECT_FALSE(controller->init);
  controller->LoadGlobalization();
  EXPECT_TRUE(controller->init);
  EXPECT_EQ(controller->GetTranslation("Start"), "Start");
  // init turned true without any frame being run, and the transport saw no request, so the load
  // finished inside the call itself.
  EXPECT_TRUE(script->requests().empty());
}

TEST_F(GlobalizationControllerTest, DocumentThatDoesNotReadStillEndsTheLoad) {
  // Three ways for a document to fail: text that is not JSON, valid JSON that is an object instead
  // of an array, and an empty body.
  for (const char* body : {"not json", R"({"key":"a"})", ""}) {
    SCOPED_TRACE(body);
    script->Queue(HttpMethod::Get, "https://tr.test/en_za.json", ScriptedResponse::Text(200, body));
    ActivityController::language_str() = "en_za";
    auto* controller = GlobalizationController::Instance();
    controller->LoadGlobalization();
    // The flag must be false while the request is under way, even on the later passes, where the
    // load before had left it true.
    EXPECT_FALSE(controller->init);
    // A few frames let the reply arrive and the routine end. Code that waits for init would wait
    // forever if a bad document left it false.
    engine::Player::Run(3);
    EXPECT_TRUE(controller->init);
  }
}

TEST_F(GlobalizationControllerTest, LaterEntriesOfTheSameKeyWin) {
  script->Always(HttpMethod::Get, "https://tr.test/es_mx.json",
                 ScriptedResponse::Text(200, R"([{"key":"Exit","data":"Salir"},)"
                                             R"({"key":"Exit","data":"Salida"},{"key":"x"}])"));
  ActivityController::language_str() = "es_mx";
  auto* controller = GlobalizationController::Instance();
  controller->LoadGlobalization();
  engine::Player::Run(3);
  EXPECT_EQ(controller->GetTranslation("Exit"), "Salida");
  // Two entries share one key and the third has no "data", so just one translation is stored and
  // the incomplete entry is skipped.
  EXPECT_EQ(controller->staticTranslations.size(), 1u);
}

}  // namespace
}  // namespace Quorvanta::Tests

namespace Quorvanta::Tests {
namespace {

class GlobalizationLanguageTest : public GlobalizationControllerTest {
 protected:
  void TearDown() override {
    // The language is static and outlives the test, so it goes back to US English before the base
    // fixture is torn down.
    ActivityController::language_str() = "en_us";
    GlobalizationControllerTest::TearDown();
  }
};

TEST_F(GlobalizationLanguageTest, LookupFallsBackToTheScenesGenericEntryThenToTheKey) {
  auto* controller = GlobalizationController::Instance();
  // The tables are filled directly, without a load, so this test covers the lookup order on its
  // own.
  controller->staticTranslations.insert_or_assign("Start", "Iniciar");
  Globalization::LanguageData generic{"generic", {{"Start", "Empezar"}, {"Exit", "Salir"}}};
  // The repeated key is deliberate: within a scene record the first entry wins, unlike in a loaded
  // document, where the last one does.
  Globalization::LanguageData record{"r1", {{"Next", "Siguiente"}, {"Next", "Otra"}}};
  controller->languageDatas.insert_or_assign("generic", generic);
  controller->languageDatas.insert_or_assign("r1", record);

  EXPECT_EQ(controller->GetTranslation("Start"), "Iniciar") << "the document wins";
  EXPECT_EQ(controller->GetTranslation("Exit"), "Salir");
  EXPECT_EQ(controller->GetTranslation("Next"), "Next") << "only the generic entry is used";
  EXPECT_EQ(controller->GetTranslation("r1", "Next", "fb"), "Siguiente") << "first of equal keys";
  // There is no record "r2", so the caller's fallback comes back and not the key.
  EXPECT_EQ(controller->GetTranslation("r2", "Next", "fb"), "fb");
}

TEST_F(GlobalizationLanguageTest, ChangingTheLanguageForgetsTheOldTranslations) {
  script->Always(HttpMethod::Get, "https://tr.test/es_mx.json",
                 ScriptedResponse::Text(200, R"([{"key":"Exit","data":"Salir"}])"));
  ActivityController::language_str() = "es_mx";
  auto* controller = GlobalizationController::Instance();
  controller->LoadGlobalization();
  engine::Player::Run(3);
  ASSERT_EQ(controller->GetTranslation("Exit"), "Salir");

  ActivityController::language_str() = "en_us";
  controller->LoadGlobalization();
  EXPECT_TRUE(controller->init);
  // Getting the key back proves that the Spanish table was emptied; US English loads nothing that
  // could have overwritten it.
  EXPECT_EQ(controller->GetTranslation("Exit"), "Exit");
}

TEST_F(GlobalizationLanguageTest, OnlyTheLatestLoadSetsTheReadyFlag) {
  // Two loads in a row: the earlier (en_za) routine must neither fill the tables nor set
  // the ready flag once es_mx is the current language.
  script->Queue(HttpMethod::Get, "https://tr.test/en_za.json",
                ScriptedResponse::Text(200, R"([{"key":"Color","data":"Colour"}])"));
  script->Queue(HttpMethod::Get, "https://tr.test/es_mx.json",
                ScriptedResponse::Text(200, R"([{"key":"Color","data":"Color es"}])"));
  auto* controller = GlobalizationController::Instance();
  ActivityController::language_str() = "en_za";
  controller->LoadGlobalization();
  ActivityController::language_str() = "es_mx";
  controller->LoadGlobalization();
  // Both routines get time to finish here. The older one must notice that the language has changed
  // and leave without touching the table or the flag.
  engine::Player::Run(3);
  EXPECT_TRUE(controller->init);
  EXPECT_EQ(controller->GetTranslation("Color"), "Color es")
      << "the en_za routine that ended first left the tables to the es_mx one";
}

}  // namespace
}  // namespace Quorvanta::Tests
