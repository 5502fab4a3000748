// The scene-object, transform, component, rigid-body, mesh and layer-mask converters on
// entries read one at a time.
#include "core/format/TransformConverter.h"
#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Find.h"
#include "engine/serial/ObjectWriter.h"
#include "engine/ui/rect/RectTransform.h"
#include "tests/core/format/scene/SceneTest.h"
#include "tests/core/format/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

using engine::Json;
using engine::SceneObject;
using engine::Vector3;

using Converters = SceneTest;

// An entry makes a scene object only with both a type and a name. A refused entry must not leave a
// registration under its id either, so the size of the id table is checked along with the result.
TEST_F(Converters, SceneObjectEntriesNeedTypeAndName) {
  struct Case {
    const char* what;
    std::string entry;
    bool read;
  };
  const std::string type = R"("$type":"engine.SceneObject, engine")";
  for (const Case& c : {
           Case{"type and name", "{\"$id\":\"2\"," + type + ",\"name\":\"Valve\"}", true},
           Case{"no name", "{\"$id\":\"2\"," + type + "}", false},
           Case{"no type", R"({"$id":"2","name":"Valve"})", false},
           Case{"reference to an id not read", R"({"$ref":"7"})", false},
           Case{"null", "null", false},
       }) {
    // The cases reuse id 2, and reading an id a second time is an error, so the tables are cleared
    // before each one.
    ResetSceneState();
    engine::Ref<SceneObject> object = ReadEntry<SceneObject>(c.entry);
    EXPECT_EQ(object.get() != nullptr, c.read) << c.what;
    EXPECT_EQ(SD::goByID().size(), c.read ? 1u : 0u) << c.what;
  }
}

TEST_F(Converters, SceneObjectsTakeTheirActiveFlagAndMembers) {
  engine::Layers::SetLayerName(9, "Tools");
  // Members sit beside "$id" and "$type" in the same entry. The unknown one at the end is passed
  // over without spoiling the others.
  engine::Ref<SceneObject> object = ReadEntry<SceneObject>(
      R"({"$id":"2","$type":"engine.SceneObject, engine","name":"Meter","activeSelf":false,)"
      R"("tag":"Probe","layer":9,"isStatic":true,"noSuchMember":1})");
  ASSERT_NE(object.get(), nullptr);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(object->tag(), "Probe");
  EXPECT_EQ(object->layer(), 9);
  EXPECT_TRUE(object->isStatic);
  // The id is text in the entry, "2", but a number in the lookup.
  EXPECT_EQ(SD::FindSceneObject(2), object.get());

  // A reference applies the entry's flag to the object read before.
  engine::Ref<SceneObject> again = ReadEntry<SceneObject>(R"({"$ref":"2","activeSelf":true})");
  EXPECT_EQ(again.get(), object.get());
  EXPECT_TRUE(object->activeSelf());

  // The same id again is an error of that entry; the object it made remains.
  engine::Ref<SceneObject> twice =
      ReadEntry<SceneObject>(R"({"$id":"2","$type":"engine.SceneObject, engine","name":"Copy"})");
  // The failed entry yields nothing, and id 2 still leads to the object read first: the copy does
  // not take over the registration.
  EXPECT_EQ(twice.get(), nullptr);
  EXPECT_EQ(SD::FindSceneObject(2), object.get());
}

TEST_F(Converters, AChildEndsAtItsWrittenWorldPoseWhateverItsParentsPose) {
  SceneObject* parent = SceneObject::Create("Parent");
  // A moved, turned and scaled parent makes local and world values differ, so a pose stored as if
  // it were local would fail the checks below.
  parent->transform()->position(Vector3(5, 0, 0));
  parent->transform()->rotation(engine::Quaternion::Euler(0, 45, 0));
  parent->transform()->localScale(Vector3(2, 2, 2));
  // The child's entry names its parent by transform id 4, so that id has to be registered before
  // the entry is read.
  SD::RegisterTransform(4, *parent->transform());
  engine::Ref<SceneObject> child = ReadEntry<SceneObject>(
      R"({"$id":"3","$type":"engine.SceneObject, engine","name":"Child","transform":{"id":5,)"
      R"("type":"engine.Transform, engine","position":{"x":1,"y":2,"z":3},)"
      R"("rotation":{"x":0,"y":0.7071068,"z":0,"w":0.7071068},"localScale":{"x":1,"y":1,"z":1},)"
      R"("parent":4,"rootOrder":0}})");
  ASSERT_NE(child.get(), nullptr);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  // The pose is compared within a tolerance, since it passes through the parent's transform in
  // floating point.
  EXPECT_LT(Vector3::Distance(child->transform()->position(), Vector3(1, 2, 3)), 1e-4f);
  // A quaternion with y = w = 0.7071068 is a turn of 90 degrees about y. Below a parent turned by
  // 45 degrees, the child's local turn is therefore the remaining 45.
  EXPECT_LT(engine::Quaternion::Angle(child->transform()->rotation(),
                                      engine::Quaternion::Euler(0, 90, 0)),
            0.01f);
  EXPECT_EQ(SD::FindTransform(5), child->transform());
}

TEST_F(Converters, ARectTransformTypeTurnsTheTransformIntoOne) {
  // The type text here carries version, culture and key token after the assembly name, and still
  // has to resolve like the short form.
  engine::Ref<SceneObject> object = ReadEntry<SceneObject>(
      R"({"$id":"2","$type":"engine.SceneObject, engine","name":"Button","transform":{"id":0,)"
      R"("type":"engine.RectTransform, engine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",)"
      R"("position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":1},)"
      R"("localScale":{"x":1,"y":1,"z":1},"parent":-1,"rootOrder":0,"size":{"x":160,"y":30},)"
      R"("pivot":{"x":0.5,"y":0},"anchorMin":{"x":0.5,"y":0.5},"anchorMax":{"x":0.5,"y":0.5}}})");
  ASSERT_NE(object.get(), nullptr);
  // The transform is fetched from the object after the read, because the entry's type decides
  // which kind it has.
  auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
  ASSERT_NE(rect, nullptr);
  // Zero is a valid transform id, and what is registered under it must be the rectangle transform
  // that the object ends up with.
  EXPECT_EQ(SD::FindTransform(0), rect);
  // The written "size" arrives as the size delta; in this entry both anchors are at the same
  // point.
  EXPECT_EQ(rect->sizeDelta().x, 160.0f);
  EXPECT_EQ(rect->pivot().y, 0.0f);
}

TEST_F(Converters, TheTransformConverterTakesExactlyThePlainAndTheRectangleTransform) {
  const Quorvanta::TransformConverter converter;
  const engine::Registry& registry = engine::Registry::Instance();
  struct Case {
    const engine::TypeInfo* info;
    bool taken;
  };
  // The match is on the exact type: other registered types are refused. A JSON type without type
  // information must be refused as well, not followed through its null pointer.
  for (const Case& c : {Case{registry.Find<engine::Transform>(), true},
                        Case{registry.Find<engine::RectTransform>(), true},
                        Case{registry.Find<PivotTransform>(), false},
                        Case{registry.Find<engine::Light>(), false}, Case{nullptr, false}}) {
    EXPECT_EQ(converter.CanConvert(engine::JsonType{nullptr, c.info}), c.taken)
        << (c.info != nullptr ? c.info->name() : "none");
  }
}

TEST_F(Converters, TransformReferencesUseTheTransformIds) {
  SceneObject* object = SceneObject::Create("Target");
  SD::RegisterTransform(12, *object->transform());
  // The same number 12 now stands for a transform and for a component. The anchor's "$ref" has to
  // be looked up among the transforms, because that is the kind of its field.
  SD::RegisterComponent(12, *object->AddComponent<Pinger>());  // the other id space
  SceneObject* owner = SceneObject::Create("Owner");
  SD::RegisterSceneObject(1, *owner);
  engine::Ref<engine::Component> read = ReadEntry<engine::Component>(
      R"({"$id":"2","$type":"Tests.Pinger, Tests","gameObject":{"$ref":"1"},"anchor":{"$ref":12}})");
  ASSERT_NE(read.get(), nullptr);
  EXPECT_EQ(static_cast<Pinger*>(read.get())->anchor.get(), object->transform());
}

TEST_F(Converters, WrittenTransformsNumberParentsBeforeChildren) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* child = SceneObject::Create("Child", root->transform());
  SceneObject::Create("Grandchild", child->transform());
  // Only the root is passed in; its descendants are written with it.
  const Json document = Parse(SD::SerializeObjects({root}, "tree"));
  const Json& objects = document["gameObjects"]["$values"];
  ASSERT_EQ(objects.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const Json& transform = objects[i]["transform"];
    EXPECT_EQ(transform["id"], i);
    // The ids count from 0 in writing order, and a parent of -1 means none: the root has -1, the
    // child 0 and the grandchild 1. A reader going from front to back has thus met each parent
    // before its child.
    EXPECT_EQ(transform["parent"], i - 1);
    // Each of the three is the first among its siblings, hence 0 throughout.
    EXPECT_EQ(transform["rootOrder"], 0);
    EXPECT_EQ(transform.begin().key(), "id");
    // The size belongs to rectangle transforms and must not appear for a plain one.
    EXPECT_FALSE(transform.contains("size"));
  }
  std::vector<std::string> keys;
  for (const auto& [key, value] : objects[0]["transform"].items())
    keys.push_back(key);
  // The expected order is not alphabetical, so the comparison also relies on Json keeping members
  // in the order of the text.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "type", "position", "rotation", "localScale",
                                            "parent", "rootOrder"}));
}

TEST_F(Converters, ComponentEntriesThatReadAsNothing) {
  SceneObject* object = SceneObject::Create("Host");
  // Id 1 is a real object, so entries that refer to it fail for the reason their case names and
  // not for want of an owner.
  SD::RegisterSceneObject(1, *object);
  struct Case {
    const char* what;
    const char* entry;
  };
  for (const Case& c : {
           Case{"ignored type",
                R"({"$id":"5","$type":"Tests.Ignored, Tests","gameObject":{"$ref":"1"}})"},
           Case{"unknown type", R"({"$id":"5","$type":"No.Such, Type","gameObject":{"$ref":"1"}})"},
           Case{"no type", R"({"$id":"5","gameObject":{"$ref":"1"}})"},
           Case{"no scene object", R"({"$id":"5","$type":"Tests.Pinger, Tests"})"},
           Case{"unknown scene object",
                R"({"$id":"5","$type":"Tests.Pinger, Tests","gameObject":{"$ref":"9"}})"},
           Case{"unknown reference", R"({"$ref":"77"})"},
       }) {
    EXPECT_EQ(ReadEntry<engine::Component>(std::string(c.entry)).get(), nullptr) << c.what;
    // A refused entry leaves id 5 free, so the cases can share the id without a reset between
    // them.
    EXPECT_EQ(SD::FindComponent(5), nullptr) << c.what;
  }
  // Refusal also means that no half-made component stays behind on the object.
  EXPECT_EQ(object->components().size(), 1u);  // the transform only
}

TEST_F(Converters, ComponentsAreFilledEnabledAndUpdated) {
  SceneObject* object = SceneObject::Create("Host");
  SD::RegisterSceneObject(1, *object);
  // The entry mixes kinds of member on purpose: the limit is a number written as text, the mask is
  // an object with a value, and the light refers to an id that nothing has.
  engine::Ref<engine::Component> read = ReadEntry<engine::Component>(
      R"({"$id":"5","$type":"Tests.Pinger, Tests","gameObject":{"$ref":"1"},"enabled":false,)"
      R"("label":"dial","settings":{"limit":"12"},"mask":{"value":768},"light":{"$ref":"99"}})");
  auto* pinger = dynamic_cast<Pinger*>(read.get());
  ASSERT_NE(pinger, nullptr);
  EXPECT_EQ(pinger->sceneObject(), object);
  EXPECT_EQ(SD::FindComponent(5), pinger);
  EXPECT_FALSE(pinger->enabled());
  EXPECT_EQ(pinger->settings.limit, 12);
  EXPECT_EQ(pinger->mask.value, 768);
  // A reference that cannot be resolved leaves its field empty; the component and its other
  // members are still read.
  EXPECT_EQ(pinger->light.get(), nullptr);
  // UpdateJsonApi gets the whole entry once the members are in place.
  EXPECT_EQ(pinger->labelAtUpdate, "dial");
  EXPECT_EQ(Parse(pinger->updatedWith)["$id"], "5");
  EXPECT_NE(pinger->updatedWith.find('\n'), std::string::npos);  // indented
}

TEST_F(Converters, RigidBodies) {
  SceneObject* object = SceneObject::Create("Crate");
  SD::RegisterSceneObject(1, *object);
  auto* existing = object->AddComponent<engine::Rigidbody>();
  // Listed among the components: the component converter adds another.
  engine::Ref<engine::Component> listed = ReadEntry<engine::Component>(
      R"({"$id":"5","$type":"engine.Rigidbody, engine","gameObject":{"$ref":"1"},"mass":4})");
  ASSERT_NE(listed.get(), nullptr);
  // Reading a listed component adds it without looking for one of the same type, so the body from
  // before stays and there are now two.
  EXPECT_EQ(object->GetComponents<engine::Rigidbody>().size(), 2u);
  EXPECT_EQ(static_cast<engine::Rigidbody*>(listed.get())->mass, 4.0f);

  // Declared as a rigid body: the rigid-body converter replaces the object's own.
  SceneObject* other = SceneObject::Create("Handle");
  SD::RegisterSceneObject(2, *other);
  auto* replaced = other->AddComponent<engine::Rigidbody>();
  // Follows the old body without keeping it alive. After the read the plain pointer must not be
  // used any more, while this reference reports that the body is gone.
  engine::Ref<engine::Rigidbody> alive(replaced);
  engine::Ref<engine::Component> pinger = ReadEntry<engine::Component>(
      R"({"$id":"6","$type":"Tests.Pinger, Tests","gameObject":{"$ref":"2"},)"
      R"("body":{"$id":"7","$type":"engine.Rigidbody, engine","gameObject":{"$ref":"2"},"mass":2}})");
  ASSERT_NE(pinger.get(), nullptr);
  // The old body is already gone when the read returns, with no frame run in between.
  EXPECT_EQ(alive.get(), nullptr);
  ASSERT_EQ(other->GetComponents<engine::Rigidbody>().size(), 1u);
  // The nested entry is read while the Pinger's members are filled, so the field must hold the new
  // body that now sits on the object, not the one it replaced.
  EXPECT_EQ(static_cast<Pinger*>(pinger.get())->body.get(),
            other->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(other->GetComponent<engine::Rigidbody>()->mass, 2.0f);

  // A reference to a rigid body read before resolves.
  engine::Ref<engine::Component> referring = ReadEntry<engine::Component>(
      R"({"$id":"8","$type":"Tests.Pinger, Tests","gameObject":{"$ref":"1"},"body":{"$ref":"5"}})");
  ASSERT_NE(referring.get(), nullptr);
  // Id 5 was registered when the listed body was read. The body that was on the crate before has
  // no id, so the reference cannot mean that one.
  EXPECT_EQ(static_cast<Pinger*>(referring.get())->body.get(), listed.get());
  EXPECT_NE(existing, nullptr);
}

TEST_F(Converters, MeshesAreAlwaysWrittenAsATestFile) {
  engine::Mesh* mesh = engine::Mesh::Create("Pipe");
  mesh->vertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)});
  engine::ObjectWriter writer(*SD::settings());
  // The reflected type passed to the writer is that of a reference to a mesh, so the pointer has
  // to be to such a reference and not to the mesh itself.
  const engine::Ref<engine::Mesh> value(mesh);
  std::string text;
  ASSERT_TRUE(writer.WriteText(&value, engine::TypeOf<engine::Ref<engine::Mesh>>(), text));
  // Neither the name nor the three vertices reach the text.
  EXPECT_EQ(text, R"({"$file":"test"})");
}

TEST_F(Converters, LayerMasks) {
  engine::ObjectWriter writer(*SD::settings());
  const engine::LayerMask mask(768);
  std::string text;
  ASSERT_TRUE(writer.WriteText(&mask, engine::TypeOf<engine::LayerMask>(), text));
  EXPECT_EQ(text, R"({"value":768})");

  engine::ObjectReader reader(*SD::settings());
  struct Case {
    const char* json;
    int32_t expected;
  };
  // The mask starts at 5, so the null case shows that null leaves the value alone and does not
  // reset it to 0. A number written as text is converted, and -1, with all bits set, passes
  // through unchanged.
  for (const Case& c : {Case{R"({"value":768})", 768}, Case{R"({"value":-1})", -1}, Case{"null", 5},
                        Case{R"({"value":"12"})", 12}}) {
    engine::LayerMask read(5);
    reader.ReadRoot(Parse(c.json), engine::TypeOf<engine::LayerMask>(), &read);
    EXPECT_EQ(read.value, c.expected) << c.json;
  }
}

TEST_F(Converters, AnUnknownEntryLeavesTheRestOfTheSceneRead) {
  // Loading without the asynchronous mode means the scene is complete on return, so the checks
  // follow directly without running frames.
  ASSERT_TRUE(SD::DeserializeScene(Fixture("corpus/unknown_names.json"), /*loadAsync=*/false));
  SceneObject* host = nullptr;
  for (SceneObject* o : engine::FindObjectsOfType<SceneObject>(true)) {
    if (o->name() == "Host") host = o;
  }
  ASSERT_NE(host, nullptr);
  auto* pinger = host->GetComponent<Pinger>();
  ASSERT_NE(pinger, nullptr);
  EXPECT_EQ(pinger->label, "kept");
  EXPECT_EQ(pinger->partner.get(), nullptr);  // a "$ref" to nothing
  EXPECT_NE(host->GetComponent<engine::Light>(), nullptr);
  // The exact count shows that the unreadable entries added nothing to the host beside the two
  // components that were read and its transform.
  EXPECT_EQ(host->components().size(), 3u);       // transform, pinger, light
  EXPECT_EQ(host->transform()->childCount(), 0);  // "Stranger" has an unknown type
}

}  // namespace
}  // namespace scenetest
