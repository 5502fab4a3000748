// The particle-system converter on a particle system with min-max curves and gradients.
#include "core/format/ParticleSystemConverter.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "tests/core/format/scene/SceneTest.h"
#include "tests/core/format/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

using engine::Json;
using engine::SceneObject;
using Curve = CurvedParticles::MinMaxCurve;

// Tests how ParticleSystemConverter reads a JSON component entry into a particle system with
// min-max curves and gradients. The fixture registers a host object under id 2, Entry wraps a
// "main" block in an entry that refers to it, and Read runs the converter and reports whether the
// entry as a whole failed. The result sits on the host, where particles() finds it for the checks.
// Ids live in shared maps, which NextDocument renews between two entries of one test. The last two
// tests read the engine's own particle system through the shared settings instead.
std::shared_ptr<AnimationCurve> MakeCurve(std::initializer_list<Keyframe> keys) {
  auto curve = std::make_shared<AnimationCurve>();
  curve->keys = keys;
  curve->preWrapMode = 1;
  curve->postWrapMode = 2;
  return curve;
}

// Gradients made here differ in alpha only, so that value tells a test which one ended up in which
// member.
std::shared_ptr<Gradient> MakeGradient(float alpha) {
  auto gradient = std::make_shared<Gradient>();
  gradient->mode = 1;
  gradient->colorKeys = {{engine::Color(1, 0, 0, 1), 0.0f}, {engine::Color(0, 0, 1, 1), 1.0f}};
  gradient->alphaKeys = {{alpha, 0.5f}};
  return gradient;
}

class ParticleConverter : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    host = SceneObject::Create("Smoke");
    // Entry refers to this id, so without the registration its entries would read as nothing.
    SD::RegisterSceneObject(2, *host);
  }
  void TearDown() override {
    // The limit is static and outlives the fixture. One test sets it to 0, so it is put back here
    // for the tests that follow.
    Quorvanta::ParticleSystemConverter::maxDepth = 20;
    SceneTest::TearDown();
  }

  // Reads an entry with a converter for CurvedParticles; false when the entry as a whole
  // failed.
  bool Read(const Json& entry, engine::Ref<engine::Component>* out = nullptr) {
    engine::ObjectReader reader(*SD::settings());
    engine::Ref<engine::Component> result;
    // The declared type is a reference to any component, and the second part names the concrete
    // type to read.
    const engine::JsonType type{&engine::TypeOf<engine::Ref<engine::Component>>(),
                                engine::Registry::Instance().Find<CurvedParticles>()};
    // Only a SerialException counts as a failed entry; another exception would leave Read and fail
    // the test. On failure out keeps its old value.
    try {
      converter.Read(reader, entry, type, &result);
    } catch (const engine::SerialException&) {
      return false;
    }
    if (out) *out = result;
    return true;
  }
  bool Read(const std::string& entry, engine::Ref<engine::Component>* out = nullptr) {
    return Read(Parse(entry), out);
  }
  // Matches a literal exactly, so that it is parsed as JSON text without first having to convert
  // to one of the other two parameter types.
  bool Read(const char* entry, engine::Ref<engine::Component>* out = nullptr) {
    return Read(Parse(entry), out);
  }

  // The id is put in quotes here, while main is inserted as raw JSON and must be a complete value.
  static std::string Entry(const std::string& id, const std::string& main) {
    return R"({"$id":")" + id +
           R"(","$type":"Tests.CurvedParticles, Tests","gameObject":{"$ref":"2"},)"
           R"("main":)" +
           main + "}";
  }

  // Looked up anew on each call; null as long as the host has no such component.
  CurvedParticles* particles() const { return host->GetComponent<CurvedParticles>(); }

  // Between two entries of the same particle system: fresh id maps, as a new document has.
  void NextDocument() {
    // The reset also drops the host's registration, so id 2 has to be registered again after it
    // and not before.
    ResetSceneState();
    SD::RegisterSceneObject(2, *host);
  }

  // The type names are given to the converter, which lets it work on the test's particle system
  // and its curve and gradient types.
  Quorvanta::ParticleSystemConverter converter{Quorvanta::ParticleSystemTypeNames{
      kCurvedParticles, kCurvedMinMaxCurve, kCurvedMinMaxGradient}};
  SceneObject* host = nullptr;
};

TEST_F(ParticleConverter, CurvesAndGradientsRoundTripWithTheirSharing) {
  SceneObject* original = SceneObject::Create("Original");
  auto* source = original->AddComponent<CurvedParticles>();
  source->main.duration = 3.0f;
  // Differs from the default of 1, so the copy shows that this member is passed over.
  source->main.curveScalar = 9.0f;
  source->main.startLifetime.mode = 1;
  source->main.startLifetime.curveMultiplier = 2.0f;
  source->main.startLifetime.curveMax = MakeCurve({{0, 1}, {1, 0.25f}});
  // Both members hold the same object. The document has it once with an id and once as a
  // reference, and reading must restore one shared curve and not two equal ones.
  source->main.startLifetime.curve = source->main.startLifetime.curveMax;
  source->main.startSize.mode = 2;
  source->main.startSize.curveMax = MakeCurve({{0, 2}});
  source->main.startSize.curve = source->main.startSize.curveMax;
  // Three keys against the single key of the maximum curve make it visible if the two were
  // swapped.
  source->main.startSize.curveMin = MakeCurve({{0, 1}, {0.5f, 1}, {1, 1}});
  source->main.startSize.constantMax = 4.0f;
  source->main.startColor.mode = 3;
  source->main.startColor.gradientMax = MakeGradient(0.75f);
  source->main.startColor.gradient = source->main.startColor.gradientMax;
  // Alpha 0.25 marks the minimum and 0.75 the maximum.
  source->main.startColor.gradientMin = MakeGradient(0.25f);
  source->main.startColor.colorMax = engine::Color(0, 1, 0, 1);
  source->main.burst.time = 1.5f;
  source->playbackSpeed = 0.5f;
  const Json document = Parse(SD::SerializeObjects({original}, "particles"));
  Json entry = document["components"]["$values"][0];
  ASSERT_EQ(entry["$type"], "Tests.CurvedParticles, Tests");
  // The entry still refers to Original. Pointing it at id 2 makes the converter build the copy on
  // host, apart from its source.
  entry["gameObject"] = Json{{"$ref", "2"}};
  SD::RegisterSceneObject(2, *host);  // the write started the id maps afresh

  ASSERT_TRUE(Read(entry));
  CurvedParticles* copy = particles();
  ASSERT_NE(copy, nullptr);
  // The read stops the particle system exactly once.
  EXPECT_EQ(copy->stops, 1);
  EXPECT_EQ(copy->playbackSpeed, 0.5f);
  EXPECT_EQ(copy->main.duration, 3.0f);
  EXPECT_EQ(copy->main.curveScalar, 1.0f);  // never set
  const Curve& lifetime = copy->main.startLifetime;
  EXPECT_EQ(lifetime.mode, 1);
  EXPECT_EQ(lifetime.curveMultiplier, 2.0f);
  ASSERT_NE(lifetime.curveMax, nullptr);
  EXPECT_EQ(lifetime.curve, lifetime.curveMax);  // one curve, written once
  ASSERT_EQ(lifetime.curveMax->keys.size(), 2u);
  EXPECT_EQ(lifetime.curveMax->keys[1].value, 0.25f);
  EXPECT_EQ(lifetime.curveMax->preWrapMode, 1);
  EXPECT_EQ(lifetime.curveMax->postWrapMode, 2);
  // The source has no minimum curve here, and the copy keeps it null instead of getting an empty
  // one.
  EXPECT_EQ(lifetime.curveMin, nullptr);
  const Curve& size = copy->main.startSize;
  ASSERT_NE(size.curveMin, nullptr);
  EXPECT_EQ(size.curveMin->keys.size(), 3u);
  EXPECT_EQ(size.constantMax, 4.0f);
  const auto& color = copy->main.startColor;
  ASSERT_TRUE(color.gradientMax && color.gradientMin);
  EXPECT_EQ(color.gradient, color.gradientMax);
  EXPECT_EQ(color.gradientMax->alphaKeys[0].alpha, 0.75f);
  EXPECT_EQ(color.gradientMin->alphaKeys[0].alpha, 0.25f);
  EXPECT_EQ(color.gradientMax->colorKeys[1].color.b, 1.0f);
  EXPECT_EQ(color.colorMax.g, 1.0f);
  EXPECT_EQ(copy->main.burst.time, 1.5f);
  // After the read the component can be found under the entry's own id, which the document holds
  // as text.
  EXPECT_EQ(SD::FindComponent(std::stoi(entry["$id"].get<std::string>())), copy);
}

TEST_F(ParticleConverter, AReferenceEntryIsTheParticleSystemReadBefore) {
  auto* existing = host->AddComponent<CurvedParticles>();
  // The entry below consists of a reference alone, so the component has to be known under id 9
  // before the read.
  SD::RegisterComponent(9, *existing);
  engine::Ref<engine::Component> read;
  ASSERT_TRUE(Read(R"({"$ref":"9"})", &read));
  EXPECT_EQ(read.get(), existing);
}

TEST_F(ParticleConverter, AnExistingParticleSystemIsFilledNotDoubled) {
  // Added before the read, so that the converter finds a particle system already on the host.
  auto* existing = host->AddComponent<CurvedParticles>();
  // Unknown keys are passed over.
  ASSERT_TRUE(Read(Entry("5", R"({"duration":8,"noSuchKey":1})")));
  EXPECT_EQ(host->GetComponents<CurvedParticles>().size(), 1u);
  // Checked through the pointer taken before the read, which proves that the same component was
  // filled.
  EXPECT_EQ(existing->main.duration, 8.0f);
  EXPECT_EQ(existing->stops, 1);
}

TEST_F(ParticleConverter, MinMaxGradientsReadWhatTheirModeUses) {
  const std::string colors =
      R"("color":{"r":1,"g":1,"b":1,"a":1},"colorMin":{"r":0,"g":0,"b":0,"a":1},"colorMax":{"r":0.5,"g":0.5,"b":0.5,"a":1})";
  const std::string gradient =
      R"({"$id":"40","mode":0,"alphaKeys":{"$values":[{"alpha":0.5,"time":0}]},"colorKeys":{"$values":[]}})";
  // In mode 0 only the colours count. The gradient is a text here and would fail if it were read,
  // yet colorMax still arrives as 0.5.
  ASSERT_TRUE(
      Read(Entry("5", R"({"startColor":{"mode":0,"gradientMax":"not read",)" + colors + "}}")));
  EXPECT_EQ(particles()->main.startColor.gradientMax, nullptr);
  EXPECT_EQ(particles()->main.startColor.colorMax.r, 0.5f);

  NextDocument();
  // In mode 3 the gradients are read. Id 40 is defined by gradientMax before gradient refers to
  // it, while id 41 is defined nowhere.
  ASSERT_TRUE(Read(Entry("6", R"({"startColor":{"mode":3,"gradientMax":)" + gradient +
                                  R"(,"gradient":{"$ref":"40"},"gradientMin":{"$ref":"41"},)" +
                                  colors + "}}")));
  const auto& value = particles()->main.startColor;
  ASSERT_NE(value.gradientMax, nullptr);
  EXPECT_EQ(value.gradient, value.gradientMax);
  ASSERT_NE(value.gradientMin, nullptr);  // an unknown reference reads as an empty gradient
  EXPECT_TRUE(value.gradientMin->alphaKeys.empty());
}

TEST_F(ParticleConverter, CurveReferencesResolveOnlyWithinTheirEntry) {
  // The length says 3 but there are four keys, so the last one, with time 3 and value 4, must be
  // dropped.
  const std::string curve =
      R"({"$id":"31","length":3,"preWrapMode":0,"postWrapMode":0,"keys":{"$values":[{"time":0,"value":1},{"time":1,"value":2},{"time":2,"value":3},{"time":3,"value":4}]}})";
  ASSERT_TRUE(Read(
      Entry("5", R"({"startLifetime":{"mode":1,"curveMax":)" + curve +
                     R"(,"curve":{"$ref":"31"},"constant":0,"constantMax":0,"constantMin":0}})")));
  const Curve& read = particles()->main.startLifetime;
  ASSERT_NE(read.curveMax, nullptr);
  EXPECT_EQ(read.curveMax->keys.size(), 3u);  // up to "length"
  EXPECT_EQ(read.curve, read.curveMax);

  // Curve 31 belongs to the other entry: the whole min-max value is left alone.
  particles()->main.startSize.mode = 3;
  // Starts a new document on the same host, so the particle system of the first entry is filled
  // again and keeps the mode 3 just set.
  NextDocument();
  ASSERT_TRUE(
      Read(Entry("6", R"({"startSize":{"mode":1,"curveMax":{"$ref":"31"},"curve":{"$ref":"31"},)"
                      R"("constant":0,"constantMax":0,"constantMin":0},"duration":7})")));
  // The entry asks for mode 1. The 3 set beforehand shows that not even the members ahead of the
  // unresolved curve were taken over.
  EXPECT_EQ(particles()->main.startSize.mode, 3);
  EXPECT_EQ(particles()->main.startSize.curveMax, nullptr);
  EXPECT_EQ(particles()->main.duration, 7.0f);  // the next key is read all the same
}

TEST_F(ParticleConverter, AFailingMinMaxValueKeepsTheMember) {
  host->AddComponent<CurvedParticles>();
  // A marker that differs from both the default and the 2 in the entry, to show that the old value
  // stays.
  particles()->main.startLifetime.constant = 6.0f;
  // "length" missing from the curve.
  ASSERT_TRUE(
      Read(Entry("5", R"({"startLifetime":{"mode":1,"curveMax":{"$id":"1","keys":[]},)"
                      R"("curve":{"$ref":"1"},"constant":2,"constantMax":0,"constantMin":0}})")));
  EXPECT_EQ(particles()->main.startLifetime.constant, 6.0f);
  // The mode comes before the broken curve in the entry and is still not applied: a min-max value
  // is taken over whole or not at all.
  EXPECT_EQ(particles()->main.startLifetime.mode, 0);
}

TEST_F(ParticleConverter, NestedRecordsAreFilledMemberByMemberUpToTheDepthLimit) {
  // The burst is a record inside main and holds one ordinary member and curveScalar, which the
  // converter skips when it goes member by member.
  const std::string main = R"({"burst":{"time":2,"curveScalar":5}})";
  ASSERT_TRUE(Read(Entry("5", main)));
  EXPECT_EQ(particles()->main.burst.time, 2.0f);
  EXPECT_EQ(particles()->main.burst.curveScalar, 1.0f);  // member by member: skipped

  // With a limit of 0 the converter no longer goes into the burst but sets it in one piece, and
  // then nothing skips curveScalar: it turns from 1 into 5.
  Quorvanta::ParticleSystemConverter::maxDepth = 0;
  NextDocument();
  ASSERT_TRUE(Read(Entry("6", main)));
  EXPECT_EQ(particles()->main.burst.curveScalar, 5.0f);  // set as a whole value
}

TEST_F(ParticleConverter, ADuplicateIdFailsTheEntryButKeepsWhatWasFilled) {
  auto* other = SceneObject::Create("Other")->AddComponent<CurvedParticles>();
  // Takes id 5 for a component of another object, so the entry below cannot be registered under
  // it.
  SD::RegisterComponent(5, *other);
  EXPECT_FALSE(Read(Entry("5", R"({"duration":4})")));
  // The failure comes only after the members were filled, so the host keeps a particle system with
  // the duration of 4 although Read gave false.
  ASSERT_NE(particles(), nullptr);
  EXPECT_EQ(particles()->main.duration, 4.0f);
}

// Id 77 is not registered. That is no failure: Read succeeds with a null result, and no component
// is added to the host.
TEST_F(ParticleConverter, EntriesWithoutAKnownSceneObjectReadAsNothing) {
  engine::Ref<engine::Component> read;
  ASSERT_TRUE(Read(
      R"({"$id":"5","$type":"Tests.CurvedParticles, Tests","gameObject":{"$ref":"77"}})", &read));
  EXPECT_EQ(read.get(), nullptr);
  EXPECT_EQ(particles(), nullptr);
}

// The engine's particle system through the shared settings, also from the components
// list.
TEST_F(ParticleConverter, TheEnginesParticleSystemFromEitherList) {
  // No converter is named here; the shared settings must choose it from the entry's type. The
  // unknown key inside main is passed over as before.
  engine::Ref<engine::Component> read = ReadEntry<engine::Component>(
      R"({"$id":"5","$type":"engine.ParticleSystem, engine","gameObject":{"$ref":"2"},)"
      R"("main":{"duration":1.25,"loop":false,"noSuchKey":3},"emission":{"rateOverTime":12}})");
  auto* system = dynamic_cast<engine::ParticleSystem*>(read.get());
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->main.duration, 1.25f);
  EXPECT_FALSE(system->main.loop);
  EXPECT_EQ(system->emission.rateOverTime, 12.0f);
  // A system that has been read is left stopped and does not start to play by itself.
  EXPECT_TRUE(system->isStopped());
  EXPECT_EQ(SD::FindComponent(5), system);
}

// A platform document's colour and size over the lifetime: a three-key gradient and a
// curve with its multiplier and tangents land in the engine's modules and drive the
// particles' values.
TEST_F(ParticleConverter, TheEnginesLifetimeGradientAndCurveAreRead) {
  // Gradient 40 and curve 41 are defined in their max members and referred to afterwards, so each
  // reference finds its target already read.
  engine::Ref<engine::Component> read = ReadEntry<engine::Component>(
      R"json({"$id":"6","$type":"engine.ParticleSystem, engine","gameObject":{"$ref":"2"},
      "colorOverLifetime":{"enabled":true,"color":{"mode":1,"gradientMax":{"$id":"40","mode":0,
        "colorKeys":{"$values":[{"color":{"r":1,"g":1,"b":1,"a":1},"time":0},
                                {"color":{"r":1,"g":0.5,"b":0,"a":1},"time":0.5},
                                {"color":{"r":0.2,"g":0,"b":0,"a":1},"time":1}]},
        "alphaKeys":{"$values":[{"alpha":1,"time":0},{"alpha":0,"time":1}]}},
        "gradient":{"$ref":"40"},"color":{"r":1,"g":1,"b":1,"a":1},
        "colorMin":{"r":1,"g":1,"b":1,"a":1},"colorMax":{"r":1,"g":1,"b":1,"a":1}}},
      "sizeOverLifetime":{"enabled":true,"size":{"mode":1,"curveMultiplier":2,
        "curveMax":{"$id":"41","length":2,"preWrapMode":8,"postWrapMode":8,
          "keys":{"$values":[{"time":0,"value":0.5,"outTangent":-0.4},
                             {"time":1,"value":0.1,"inTangent":-0.4}]}},
        "curve":{"$ref":"41"},"constant":1,"constantMin":1,"constantMax":1}}})json");
  auto* system = dynamic_cast<engine::ParticleSystem*>(read.get());
  ASSERT_NE(system, nullptr);
  const auto& color = system->colorOverLifetime.color;
  ASSERT_EQ(color.mode, 1);
  ASSERT_NE(color.gradient, nullptr);
  EXPECT_EQ(color.gradient, color.gradientMax) << "the reference shares the gradient";
  // Time 0.5 hits the middle colour key, whose green is 0.5. Alpha has keys only at 0 and 1 and is
  // halfway from 1 to 0 there.
  const engine::Color half = color.Evaluate(0.5f, 0.0f);
  EXPECT_FLOAT_EQ(half.g, 0.5f);
  EXPECT_FLOAT_EQ(half.a, 0.5f);
  // Halfway between the last two colour keys, red is (1 + 0.2) / 2 = 0.6.
  EXPECT_NEAR(color.Evaluate(0.75f, 0.0f).r, 0.6f, 1e-5f);
  // Both tangents are -0.4, the slope from 0.5 to 0.1 over a time of 1, so the curve is a straight
  // line. At 0.25 it gives 0.5 - 0.1 = 0.4, and the multiplier of 2 makes that 0.8.
  const auto& size = system->sizeOverLifetime.size;
  ASSERT_EQ(size.mode, 1);
  EXPECT_NEAR(size.Evaluate(0.5f, 0.0f), 0.6f, 1e-5f);  // (0.5 + 0.1) / 2, times 2
  // The tangents follow the line between the keys; flat ones would give 0.875 here.
  EXPECT_NEAR(size.Evaluate(0.25f, 0.0f), 0.8f, 1e-5f);
}

}  // namespace
}  // namespace scenetest
