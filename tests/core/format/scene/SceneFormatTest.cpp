// The document's settings, member contract, converter order, ignore rules and type names.
#include <filesystem>
#include <fstream>

#include "core/format/ComponentConverter.h"
#include "core/format/EngineEventConverter.h"
#include "core/format/LayerMaskConverter.h"
#include "core/format/MeshConverter.h"
#include "core/format/ParticleSystemConverter.h"
#include "core/format/SceneObjectConverter.h"
#include "core/format/TransformConverter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Resources.h"
#include "engine/serial/ObjectWriter.h"
#include "instruments/WireMesh.h"
#include "tests/core/format/scene/SceneTest.h"
#include "tests/core/format/scene/SceneTestTypes.h"
#include "tests/support/TempDir.h"

namespace scenetest {
namespace {

using engine::Json;
using engine::Registry;

// Points the resource folder at a temporary one for the test.
class ResourceFolder {
 public:
  // The old root is saved in the initializer list, before the body changes it. Members are built
  // in declaration order, so dir_ already exists when its path is taken.
  ResourceFolder() : previous_(engine::Resources::root()) { engine::Resources::root(dir_.path()); }
  // The body of a destructor runs before the members are destroyed, so the root is back on the old
  // folder while dir_ still exists.
  ~ResourceFolder() { engine::Resources::root(previous_); }
  // The temporary stream closes at the end of the statement, so the text is complete before the
  // code under test opens the file. Writing the same name again replaces the earlier text.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name) << text;
  }

 private:
  qv::test::TempDir dir_{"scene-resources"};
  std::filesystem::path previous_;
};

// The entry of the first component of `type` in a written document.
Json ComponentEntry(const Json& document, const std::string& type) {
  // The type is compared with the whole written name, module included, as in "Tests.Pinger,
  // Tests". When nothing matches, the test is marked as failed and goes on with an empty object,
  // in which every key counts as absent.
  for (const Json& entry : document["components"]["$values"]) {
    if (entry.value("$type", "") == type) return entry;
  }
  ADD_FAILURE() << "no component entry of " << type;
  return Json::object();
}

using SceneFormat = SceneTest;

TEST_F(SceneFormat, SettingsAreTheDocumentsRules) {
  const engine::SerializerSettings& s = *SD::settings();
  EXPECT_EQ(&s, SD::settings().get());  // made once, then shared
  EXPECT_EQ(s.typeNameHandling, engine::TypeNameHandling::All);
  EXPECT_TRUE(s.preserveReferences);
  EXPECT_EQ(s.nullValueHandling, engine::NullValueHandling::Ignore);
  EXPECT_EQ(s.referenceLoopHandling, engine::ReferenceLoopHandling::Ignore);
  EXPECT_EQ(s.maxDepth, 60);
  // Converters are addressed by index here and in the IsConvertible test, so inserting or moving
  // one means changing both.
  ASSERT_EQ(s.converters.size(), 18u);
  EXPECT_NE(dynamic_cast<const Quorvanta::SceneObjectConverter*>(s.converters[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<const Quorvanta::RigidbodyConverter*>(s.converters[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<const Quorvanta::ParticleSystemConverter*>(s.converters[2].get()),
            nullptr);
  // Compares the exact type, since a dynamic_cast would also accept a converter derived from
  // ComponentConverter.
  EXPECT_EQ(typeid(*s.converters[3]), typeid(Quorvanta::ComponentConverter));
  EXPECT_NE(dynamic_cast<const Quorvanta::MeshConverter*>(s.converters[4].get()), nullptr);
  EXPECT_NE(dynamic_cast<const Quorvanta::TransformConverter*>(s.converters[5].get()), nullptr);
  EXPECT_NE(dynamic_cast<const Quorvanta::EngineEventConverter*>(s.converters[6].get()), nullptr);
  EXPECT_NE(dynamic_cast<const Quorvanta::LayerMaskConverter*>(s.converters[7].get()), nullptr);
  // A reading error is handled: the failing member is skipped.
  EXPECT_TRUE(s.errorHandler(engine::SerialError{"broken", "components", "", nullptr, false}));
}

// Gives each excluded member a value of its own, checks that its key is missing from the written
// entry, then puts the key back by hand and reads the entry into a second object. This way writing
// and reading are tested apart from each other.
TEST_F(SceneFormat, ExcludedNamesAreNeitherWrittenNorRead) {
  engine::SceneObject* object = engine::SceneObject::Create("Panel");
  auto* pinger = object->AddComponent<Pinger>();
  pinger->SharedMaterials = 5;
  pinger->upperMesh = 6;
  pinger->meshes = 7;
  pinger->legacy = 8;
  object->AddComponent<engine::MeshRenderer>();
  const Json document = Parse(SD::SerializeObjects({object}, "scene"));

  const Json written = ComponentEntry(document, "Tests.Pinger, Tests");
  struct Case {
    const char* key;
    bool written;
  };
  // "MESH" is left out while "meshes" is written, so a name is excluded as a whole and not for
  // what it begins with.
  for (const Case& c : {Case{"SharedMaterials", false}, Case{"MESH", false}, Case{"legacy", false},
                        Case{"meshes", true}, Case{"label", true}}) {
    EXPECT_EQ(written.contains(c.key), c.written) << c.key;
  }
  // The renderer's key starts with a small letter and the Pinger's with a capital; both spellings
  // are left out.
  EXPECT_FALSE(ComponentEntry(document, "engine.MeshRenderer, engine").contains("sharedMaterials"));
  EXPECT_TRUE(ComponentEntry(document, "engine.MeshRenderer, engine").contains("receiveShadows"));

  // Read back with the excluded keys present: they change nothing, an obsolete member
  // keeps its value.
  engine::SceneObject* target = engine::SceneObject::Create("Target");
  SD::RegisterSceneObject(40, *target);
  // The copy needs an id of its own and a reference to the new object, registered as 40; otherwise
  // it would still point at the id of the object it was written from.
  Json entry = written;
  entry["$id"] = "41";
  entry["gameObject"] = Json{{"$ref", "40"}};
  entry["SharedMaterials"] = 9;
  entry["MESH"] = 9;
  entry["legacy"] = 9;
  entry["meshes"] = 9;
  engine::Ref<engine::Component> read = ReadEntry<engine::Component>(entry);
  auto* copy = dynamic_cast<Pinger*>(read.get());
  ASSERT_NE(copy, nullptr);
  // A 0 here is neither the 5 set on the original nor the 9 in the entry, so the member was not
  // touched. The 9 in meshes below shows that the same entry was indeed read.
  EXPECT_EQ(copy->SharedMaterials, 0);
  EXPECT_EQ(copy->upperMesh, 0);
  EXPECT_EQ(copy->legacy, 0);
  EXPECT_EQ(copy->meshes, 9);
}

TEST_F(SceneFormat, AMaterialCarriesOnlyTheMembersOfItsBases) {
  engine::Material* material = engine::Material::Create("Standard");
  material->name("Brass");
  // Set to show that a member declared by Material itself stays out: the exact text below has the
  // name but no render queue.
  material->renderQueue(3000);
  engine::ObjectWriter writer(*SD::settings());
  // Held as a reference to the base type, yet the written "$type" names the actual class,
  // engine.Material.
  const engine::Ref<engine::Object> value(material);
  std::string text;
  ASSERT_TRUE(writer.WriteText(&value, engine::TypeOf<engine::Ref<engine::Object>>(), text));
  EXPECT_EQ(text, R"({"$id":"1","$type":"engine.Material, engine","name":"Brass"})");
}

// The answer is the converter that should handle the type when the one passed in asks. The
// component converter gives way to the particle-system and transform converters but keeps lights
// and rigid bodies for itself, although a rigid-body converter stands before it in the list.
TEST_F(SceneFormat, IsConvertibleHandsOnToTheMoreSpecificConverter) {
  const auto& converters = SD::settings()->converters;
  const engine::JsonConverter* component = converters[3].get();
  const Registry& types = Registry::Instance();
  struct Case {
    const engine::TypeInfo* type;
    const engine::JsonConverter* expected;
  };
  for (const Case& c : {
           Case{types.Find<engine::ParticleSystem>(), converters[2].get()},
           Case{types.Find<engine::Light>(), component},
           Case{types.Find<engine::Rigidbody>(), component},  // never the rigid-body converter
           Case{types.Find<engine::Transform>(), converters[5].get()},
           Case{types.Find<engine::SceneObject>(), converters[0].get()},
           Case{types.Find<engine::Mesh>(), converters[4].get()},
       }) {
    ASSERT_NE(c.type, nullptr);
    EXPECT_EQ(SD::IsConvertible(*c.type, component), c.expected) << c.type->fullName();
  }
  // Asked by the particle-system converter itself, no other converter takes a particle
  // system: the asker keeps it.
  EXPECT_EQ(SD::IsConvertible(*types.Find<engine::ParticleSystem>(), converters[2].get()),
            converters[2].get());
}

TEST_F(SceneFormat, CleanStaticVarsStartsTheIdStateAfresh) {
  engine::SceneObject* a = engine::SceneObject::Create("A");
  engine::SceneObject::Create("B", a->transform());
  SD::SerializeObjects({a}, "first");
  // Two transforms were written, A with id 0 and B with id 1, so the counter stands at 2, the next
  // id to give out.
  EXPECT_EQ(SD::currentTransformId(), 2);
  SD::CurrentScene("Old");
  // This entry, the scene name above and the event below fill state that writing the two objects
  // need not have touched, so that the emptiness checks after the cleaning mean something.
  Quorvanta::Instruments::WireMesh::vertexColorMats.push_back(
      {0.5f, 0.0f, engine::Material::Create("Standard")});
  SD::EngineEventPostList().emplace_back();

  SD::CleanStaticVars();
  EXPECT_EQ(SD::currentTransformId(), 0);
  EXPECT_TRUE(SD::goByID().empty());
  EXPECT_TRUE(SD::transformByID().empty());
  EXPECT_TRUE(SD::idByTransform().empty());
  EXPECT_TRUE(SD::EngineEventPostList().empty());
  EXPECT_TRUE(Quorvanta::Instruments::WireMesh::vertexColorMats.empty());
  EXPECT_TRUE(SD::CurrentScene().empty());

  // The next transform written gets transform id 0.
  const Json document = Parse(SD::SerializeObjects({engine::SceneObject::Create("C")}, "second"));
  EXPECT_EQ(document["gameObjects"]["$values"][0]["transform"]["id"], 0);
}

TEST_F(SceneFormat, ShouldIgnoreFollowsTheMarkersWithoutInheritingThem) {
  ResourceFolder resources;
  // The file must be in place before the first ShouldIgnore call: once a list with entries has
  // been loaded, later changes to the file are not seen.
  resources.Write("DoNotSerialize.json", R"({"types": ["Tests.SaverCallbacks"]})");
  const Registry& types = Registry::Instance();
  engine::SceneObject* plain = engine::SceneObject::Create("Plain");
  engine::SceneObject* marked = engine::SceneObject::Create("Marked");
  marked->AddComponent<ObjectIgnored>();
  auto* ignored = plain->AddComponent<Ignored>();
  auto* derived = plain->AddComponent<DerivedFromIgnored>();
  auto* listed = plain->AddComponent<SaverCallbacks>();
  auto* pinger = plain->AddComponent<Pinger>();
  const engine::TypeInfo* sceneObject = types.Find<engine::SceneObject>();
  struct Case {
    const char* what;
    const engine::TypeInfo* type;
    const engine::Object* object;
    bool ignored;
  };
  // A marker counts for the class that bears it and not for classes derived from it. The
  // object-ignore marker works from a component to its whole object, whichever type the question
  // is asked with. A null type is ignored even when the object itself is an ordinary component.
  for (const Case& c : {
           Case{"absent object", sceneObject, nullptr, true},
           Case{"plain object", sceneObject, plain, false},
           Case{"object with an object-ignore component", sceneObject, marked, true},
           Case{"the same asked by a base type", types.Find<engine::Object>(), marked, true},
           Case{"ignored component", types.Find<Ignored>(), ignored, true},
           Case{"derived from an ignored type", types.Find<DerivedFromIgnored>(), derived, false},
           Case{"named by DoNotSerialize", types.Find<SaverCallbacks>(), listed, true},
           Case{"ordinary component", types.Find<Pinger>(), pinger, false},
           Case{"unregistered class", nullptr, pinger, true},
       }) {
    EXPECT_EQ(SD::ShouldIgnore(c.type, c.object), c.ignored) << c.what;
  }
}

// Three ways of being left out meet in one tree. Manager carries an object-ignore component,
// UnderManager has no marker but goes with its parent, and Hidden is dropped for its DontSave
// flag. Root loses just its Ignored component and stays, as does the component derived from
// Ignored.
TEST_F(SceneFormat, WrittenScenesLeaveOutIgnoredObjectsAndComponents) {
  engine::SceneObject* root = engine::SceneObject::Create("Root");
  root->AddComponent<Ignored>();
  root->AddComponent<DerivedFromIgnored>();
  engine::SceneObject* manager = engine::SceneObject::Create("Manager", root->transform());
  manager->AddComponent<ObjectIgnored>();
  engine::SceneObject::Create("UnderManager", manager->transform());
  engine::SceneObject* hidden = engine::SceneObject::Create("Hidden", root->transform());
  hidden->hideFlags(engine::HideFlags::DontSave);
  engine::SceneObject::Create("Kept", root->transform());

  const Json document = Parse(SD::SerializeObjects({root}, "scene"));
  std::vector<std::string> names;
  for (const Json& entry : document["gameObjects"]["$values"])
    names.push_back(entry["name"]);
  // The comparison is exact, so it also fixes the order: the parent comes before its child.
  EXPECT_EQ(names, (std::vector<std::string>{"Root", "Kept"}));
  std::vector<std::string> components;
  for (const Json& entry : document["components"]["$values"])
    components.push_back(entry["$type"]);
  EXPECT_EQ(components, (std::vector<std::string>{"Tests.DerivedFromIgnored, Tests"}));
  EXPECT_EQ(document["$type"], "SerializedScene, Quorvanta");
  EXPECT_EQ(document["name"], "scene");
}

TEST_F(SceneFormat, DoNotSerializeIsLoadedWhileTheListIsEmpty) {
  ResourceFolder resources;
  resources.Write("DoNotSerialize.json", R"({"types": []})");
  EXPECT_TRUE(SD::GetSerializeTypes().empty());
  // Empty, so the next use loads it again.
  resources.Write("DoNotSerialize.json", R"({"types": ["Tests.Pinger", "No.Such.Type"]})");
  // A name that does not resolve still takes a place as a null entry. The list therefore has two
  // entries and counts as loaded, which is why the next change to the file has no effect.
  const auto& types = SD::GetSerializeTypes();
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0], Registry::Instance().Find<Pinger>());
  EXPECT_EQ(types[1], nullptr);  // a name that does not resolve excludes nothing
  // Loaded: later changes of the file do not count.
  resources.Write("DoNotSerialize.json", R"({"types": []})");
  EXPECT_EQ(SD::GetSerializeTypes().size(), 2u);
}

// With no file, and then with one that is not JSON, the list comes out empty. Because an empty
// list is loaded again at the next use, the second call does meet the malformed text.
TEST_F(SceneFormat, MissingOrMalformedDoNotSerializeExcludesNothing) {
  ResourceFolder resources;
  EXPECT_TRUE(SD::GetSerializeTypes().empty());
  resources.Write("DoNotSerialize.json", "<html>");
  EXPECT_TRUE(SD::GetSerializeTypes().empty());
  // A null component is not ignored for being null, unlike the null scene object in the
  // ShouldIgnore cases, so the answer here depends on the list.
  EXPECT_FALSE(SD::ShouldIgnore(Registry::Instance().Find<Pinger>(), nullptr));
}

TEST_F(SceneFormat, TheShippedResourcesResolve) {
  // No temporary folder is set up in this test, so the names come from the regular resource root,
  // and each must resolve to a registered type.
  const auto& types = SD::GetSerializeTypes();
  ASSERT_FALSE(types.empty());
  for (const engine::TypeInfo* type : types)
    EXPECT_NE(type, nullptr);
  // The result is the number of aliases loaded, as the 2 in the next test shows, so an empty table
  // passes here.
  EXPECT_GE(SD::LoadTypeAliases(), 0);
}

TEST_F(SceneFormat, TypeNamesOfOtherWritersResolveThroughTheAliasTable) {
  ResourceFolder resources;
  resources.Write("SceneTypeAliases.json",
                  R"({"aliases": {"Other.PointLight, OtherModule": "engine.Light",
                                  "Other.Ping": "Tests.Pinger"}})");
  EXPECT_EQ(SD::LoadTypeAliases(), 2);
  EXPECT_EQ(Registry::Instance().Find("Other.PointLight, OtherModule"),
            Registry::Instance().Find<engine::Light>());
  EXPECT_EQ(Registry::Instance().Find("Other.Ping, AnyModule, Version=1.0.0.0"),
            Registry::Instance().Find<Pinger>());

  engine::SceneObject* object = engine::SceneObject::Create("Lamp");
  SD::RegisterSceneObject(2, *object);
  // The same alias is used through the reader: the foreign "$type" must produce a real Light with
  // its range filled in.
  engine::Ref<engine::Component> light = ReadEntry<engine::Component>(
      R"({"$id":"3","$type":"Other.PointLight, OtherModule","gameObject":{"$ref":"2"},"range":4})");
  ASSERT_NE(light.get(), nullptr);
  EXPECT_EQ(static_cast<engine::Light*>(light.get())->range, 4.0f);
}

TEST_F(SceneFormat, TheSceneTypesAreRegisteredWithoutConflicts) {
  // Only errors that mention an engine type or SerializedScene fail the test; the quote mark in
  // the search text ties the match to the start of a quoted name.
  for (const std::string& error : Registry::Instance().registrationErrors()) {
    EXPECT_EQ(error.find("'engine."), std::string::npos) << error;
    EXPECT_EQ(error.find("SerializedScene"), std::string::npos) << error;
  }
  for (const char* name : {"engine.SceneObject, engine", "engine.RectTransform, engine",
                           "engine.ParticleSystem+MainModule, engine", "engine.LayerMask, engine",
                           "engine.EngineEvent, engine", "SerializedScene, Quorvanta",
                           "DeserializerComponent, Quorvanta", "SceneRegistry, Quorvanta"}) {
    EXPECT_NE(Registry::Instance().Find(name), nullptr) << name;
  }
}

TEST_F(SceneFormat, FullyQualifiedNamesCarryModuleVersionCultureAndKey) {
  EXPECT_EQ(SD::FullyQualifiedName(*Registry::Instance().Find<engine::Transform>()),
            "engine.Transform, engine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  // The long form has to lead back to the same type, so that a name written this way can be read
  // again.
  EXPECT_EQ(Registry::Instance().Find(
                SD::FullyQualifiedName(*Registry::Instance().Find<engine::Transform>())),
            Registry::Instance().Find<engine::Transform>());
}

}  // namespace
}  // namespace scenetest
