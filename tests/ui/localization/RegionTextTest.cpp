/*
 * Checks the replacement of {{...}} sections in a text by the wording for the current region or
 * measurement system, and the fallback of a translation lookup. Resolve sets both static settings
 * before it asks for the text, so the rows of a table do not depend on their order. TearDown
 * restores the settings that the fixture saved when it was constructed.
 */
#include <gtest/gtest.h>

#include "core/scenario/ActivityController.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::Tests {
namespace {

using Globalization::GlobalizationController;

class RegionTextTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    ActivityController::region_str() = savedRegion;
    ActivityController::measurementSystem_str() = savedMeasure;
    EngineTest::TearDown();
  }
  static std::string Resolve(const std::string& region, const std::string& measure,
                             std::string_view text) {
    ActivityController::region_str() = region;
    ActivityController::measurementSystem_str() = measure;
    return GlobalizationController::GetRegionText(text);
  }
  std::string savedRegion = ActivityController::region_str();
  std::string savedMeasure = ActivityController::measurementSystem_str();
};

TEST_F(RegionTextTest, SectionsResolveByRegionThenMeasurementSystem) {
  struct Case {
    const char* region;
    const char* measure;
    const char* text;
    const char* shown;
  };
  // A well-formed section without a matching key loses just its braces, as the "uk" rows show. The
  // shorthand "$120v" goes by region and "$feet" by measurement system, so "za" with "Metric"
  // gives 240v and meters in one text. Quotes escaped with a backslash are accepted too.
  for (const Case& c : {
           Case{"za", "Imperial", R"(Plug {{"us":"120v","za":"240v"}})", "Plug 240v"},
           Case{"us", "Imperial", R"(Plug {{"us":"120v","za":"240v"}})", "Plug 120v"},
           Case{"us", "Metric", R"({{"Imperial":"feet","Metric":"meters"}})", "meters"},
           Case{"us", "Metric", R"({{"Metric":"m","us":"ft"}})", "m"},  // first match wins
           Case{"za", "Imperial", R"({{"$120v"}})", "240v"},
           Case{"us", "Metric", R"({{"$feet"}})", "meters"},
           Case{"uk", "Imperial", R"(a{{"us":"120v","za":"240v"}}b)",
                R"(a"us":"120v","za":"240v"b)"},
           Case{"uk", "Other", R"({{"$120v"}})", R"("$120v")"},
           Case{"us", "Imperial", R"({{"us": "120v"}})", R"("120v)"},  // blank after the colon
           Case{"za", "Metric", R"(1 {{"us":"120v","za":"240v"}}, 2 {{"$feet"}} end)",
                "1 240v, 2 meters end"},
           Case{"za", "Imperial", R"({{\"us\":\"120v\",\"za\":\"240v\"}})", "240v"},
           Case{"us", "Imperial", "", ""},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Resolve(c.region, c.measure, c.text), c.shown);
  }
}

TEST_F(RegionTextTest, MalformedSectionsStayAsWritten) {
  // In order: a section that is not closed, one without a quoted entry, an unknown shorthand, an
  // empty one, and closing braces ahead of opening ones.
  for (const char* text :
       {R"(open {{"us":"120v")", "short {{x}} text", R"(set {{"$volts"}} here)", "{{}}", "}} {{"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Resolve("us", "Imperial", text), text);
  }
  EXPECT_EQ(Resolve("us", "Imperial", R"({{x}} {{"us":"a"}})"), "{{x}} a")
      << "the search goes on after a section left as written";
  // The first section ends at the nearest closing braces and yields "{{". Joined to the rest, that
  // reads {{"us":"b"}} end, which resolves again to "b end".
  EXPECT_EQ(Resolve("us", "Imperial", R"({{"us":"{{"}}"us":"b"}} end)"), "b end")
      << "a replacement that opens a section is resolved with what follows";
  // Here the replacement "x{" supplies one brace and the following text the other, so the search
  // must resume inside the replacement and not after it.
  EXPECT_EQ(Resolve("us", "Imperial", R"({{"us":"x{"}}{"us":"c"}})"), "xc");
}

TEST_F(RegionTextTest, TryGetTranslationHandsBackTheFallback) {
  auto* controller = GlobalizationController::Instance();
  controller->languageDatas["r1"] = Globalization::LanguageData{"r1", {{"Next", "Siguiente"}}};
  std::string data;
  EXPECT_TRUE(controller->TryGetTranslation("r1", "Next", data, "fb"));
  EXPECT_EQ(data, "Siguiente");
  // A miss returns false and also overwrites the output with the fallback, so the "Siguiente" from
  // the earlier call does not survive.
  EXPECT_FALSE(controller->TryGetTranslation("r2", "Next", data, "fb"));
  EXPECT_EQ(data, "fb");
}

}  // namespace
}  // namespace Quorvanta::Tests
