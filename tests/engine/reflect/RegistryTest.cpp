/*
 * Tests the registry as a whole: finding types by written name, refusing conflicting
 * registrations, creating objects by name, linking base types and registering at start-up. Tests
 * that only look things up share the registry behind Types(), while those that register types or
 * inspect built-ins make a local one, so their errors and entries stay out of the shared set. The
 * last part uses the process-wide Registry::Instance(), which the static registrar fills.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeBuilder.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace reflecttest {
namespace {

using engine::TypeInfo;

struct LookupCase {
  const char* text;
  const char* expected;  // full name found, or null for none
};

TEST(RegistryLookup, FindsByEveryDocumentSpelling) {
  // A long run of opening brackets makes sure that deeply nested input ends in a plain "not
  // found". The string is declared before the table because the last row keeps a pointer into it.
  const std::string deep(10000, '[');
  // Module names match regardless of case, type names do not, and the version, culture and key
  // parts have no effect on the result. A trailing comma with no module after it is malformed, so
  // that row finds nothing even though the type name is right.
  const LookupCase cases[] = {
      {"Quorvanta.Test.Square", "Quorvanta.Test.Square"},
      {"Quorvanta.Test.Square, Assembly-CSharp", "Quorvanta.Test.Square"},
      {"  Quorvanta.Test.Square ,  Assembly-CSharp  ", "Quorvanta.Test.Square"},
      {"Quorvanta.Test.Square, assembly-csharp", "Quorvanta.Test.Square"},
      {"Quorvanta.Test.Square, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
       "PublicKeyToken=null",
       "Quorvanta.Test.Square"},
      {"Quorvanta.Test.Outer+Inner, Assembly-CSharp", "Quorvanta.Test.Outer+Inner"},
      {"Widget", "Widget"},
      {"Widget, Assembly-CSharp", "Widget"},
      // Aliases: a bare spelling with any module, a pair only for its module.
      {"Quorvanta.Test.Outer.Inner", "Quorvanta.Test.Outer+Inner"},
      {"Quorvanta.Test.Outer.Inner, SomewhereElse", "Quorvanta.Test.Outer+Inner"},
      {"Legacy.Square, OldModule", "Quorvanta.Test.Square"},
      {"Legacy.Square, OLDMODULE", "Quorvanta.Test.Square"},
      {"Legacy.Square", nullptr},
      // A module that is not the type's, and malformed or unknown text.
      {"Quorvanta.Test.Square, OtherModule", nullptr},
      {"quorvanta.test.square", nullptr},
      {"Quorvanta.Test.Missing, Assembly-CSharp", nullptr},
      {"", nullptr},
      {" , Assembly-CSharp", nullptr},
      {"Quorvanta.Test.Square,", nullptr},
      {"System.Collections.Generic.List`1[[Quorvanta.Test.Square, Assembly-CSharp]], mscorlib",
       nullptr},
      {"List`1[[Broken, x", nullptr},
      {"]]", nullptr},
      {deep.c_str(), nullptr},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TypeInfo* found = Types().Find(std::string_view(c.text));
    if (c.expected == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->fullName(), c.expected);
    }
  }
}

TEST(RegistryLookup, NamesOfNestedAndNamespaceFreeTypes) {
  const TypeInfo* inner = Types().Find<Outer::Inner>();
  ASSERT_NE(inner, nullptr);
  // The enclosing class is not part of the namespace. For "Quorvanta.Test.Outer+Inner" the
  // namespace ends before Outer, and the short name is what follows the plus sign.
  EXPECT_EQ(inner->namespaceName(), "Quorvanta.Test");
  EXPECT_EQ(inner->name(), "Inner");
  EXPECT_EQ(inner->qualifiedName(), "Quorvanta.Test.Outer+Inner, Assembly-CSharp");
  const TypeInfo* widget = Types().Find(std::type_index(typeid(Widget)));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->namespaceName(), "");
  EXPECT_EQ(widget->name(), "Widget");
  // A type that was not registered gives null, so the result needs a check before it is
  // dereferenced.
  EXPECT_EQ(Types().Find<int>(), nullptr);
}

TEST(RegistryRegistration, RefusesASecondNameOrType) {
  // A local registry keeps the three deliberate errors below out of the one shared with other
  // tests.
  engine::Registry r;
  engine::RegisterClass<Widget>("Quorvanta.Widget", "A", r).Field("size", &Widget::size);
  // The same C++ type under a second name is refused. The builder returned is still usable, so a
  // chain of calls after it does not need to check for failure.
  auto again = engine::RegisterClass<Widget>("Quorvanta.Widget2", "A", r);
  again.Field("size", &Widget::size);  // fills a detached type, harmlessly
  auto sameName = engine::RegisterClass<Unrelated>("Quorvanta.Widget", "A", r);
  // A comma separates type from module in written names, so a name containing one could not be
  // looked up as a whole.
  auto badName = engine::RegisterClass<Shape>("Quorvanta.Bad, A", "A", r);
  EXPECT_FALSE(again.registered());
  EXPECT_FALSE(sameName.registered());
  EXPECT_FALSE(badName.registered());
  EXPECT_EQ(r.registrationErrors().size(), 3u);
  EXPECT_EQ(r.Find("Quorvanta.Widget2"), nullptr);
  ASSERT_NE(r.Find<Widget>(), nullptr);
  // Still one member: the "size" added through the refused builder did not reach the type
  // registered first.
  EXPECT_EQ(r.Find<Widget>()->declaredMembers().size(), 1u);
  EXPECT_EQ(r.Find<Unrelated>(), nullptr);
}

TEST(RegistryCreate, CreatesRegisteredRecordsByNameOnly) {
  std::string error;
  engine::AnyRecord record = Types().CreateRecord("Quorvanta.Test.Square, Assembly-CSharp", &error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record.type->fullName(), "Quorvanta.Test.Square");
  std::shared_ptr<Shape> shape = record.As<Shape>();
  ASSERT_NE(shape, nullptr);
  EXPECT_NE(dynamic_cast<Square*>(shape.get()), nullptr);
  // As<> checks the actual type and gives null for an unrelated one, so the record cannot be
  // reinterpreted by mistake.
  EXPECT_EQ(record.As<Unrelated>(), nullptr);

  // A derived record whose base sits at an offset: the typed view must be adjusted.
  std::shared_ptr<Shape> tagged = Types().Create<Shape>("Quorvanta.Test.Tagged");
  ASSERT_NE(tagged, nullptr);
  // Reading a default value through the Shape pointer shows that it points at the Shape part and
  // not at Padding, which comes first in Tagged.
  EXPECT_EQ(tagged->id, "shape");
  EXPECT_EQ(dynamic_cast<Tagged*>(tagged.get())->label, "tagged");

  struct Refused {
    const char* name;
    const char* reason;
  };
  // CreateRecord makes only concrete class records. An enum, a value struct and a component are
  // all registered, yet they are refused with a reason that differs from the one for an unknown
  // name.
  const Refused refused[] = {
      {"Quorvanta.Test.Nothing", "not registered"},
      {"Quorvanta.Test.Abstract", "abstract"},
      {"Quorvanta.Test.Mode", "not a class record"},
      {"Quorvanta.Test.Point", "not a class record"},
      {"Quorvanta.Test.Probe", "not a class record"},
      {"{\"$type\": 1}", "not registered"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    // Cleared for each row, so a message left by an earlier failure cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(Types().CreateRecord(r.name, &error));
    EXPECT_NE(error.find(r.reason), std::string::npos) << error;
  }
  error.clear();
  // Square exists and can be created, but it is not an Unrelated, so the typed call returns null
  // and explains why.
  EXPECT_EQ(Types().Create<Unrelated>("Quorvanta.Test.Square", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(RegistryCreate, ValueRecordsAndComponents) {
  std::any point = Types().CreateValue("Quorvanta.Test.Point");
  ASSERT_EQ(point.type(), typeid(Point));
  // The box holds a default-constructed Point, whose x starts at 1 and not 0.
  EXPECT_EQ(std::any_cast<Point>(point).x, 1);
  // Class records go through CreateRecord instead; here they yield an empty box.
  EXPECT_FALSE(Types().CreateValue("Quorvanta.Test.Square").has_value());

  std::string error;
  std::unique_ptr<engine::Component> probe =
      engine::CreateComponent("Quorvanta.Test.SubProbe", &error, Types());
  ASSERT_NE(probe, nullptr) << error;
  EXPECT_NE(dynamic_cast<SubProbe*>(probe.get()), nullptr);
  // Component is registered here, but that alone does not make it creatable; the call still
  // returns null.
  EXPECT_EQ(engine::CreateComponent("engine.Component", &error, Types()), nullptr);
  EXPECT_EQ(engine::CreateComponent("Quorvanta.Test.Square", &error, Types()), nullptr);
  EXPECT_NE(error.find("not a component"), std::string::npos);
  EXPECT_EQ(engine::CreateComponent("Nope", &error, Types()), nullptr);
}

TEST(RegistryHierarchy, SubclassIsStrictAndFollowsTheChain) {
  const TypeInfo& shape = *Types().Find<Shape>();
  const TypeInfo& square = *Types().Find<Square>();
  const TypeInfo& sub = *Types().Find<SubProbe>();
  const TypeInfo& component = *Types().Find<engine::Component>();
  EXPECT_TRUE(square.IsSubclassOf(shape));
  EXPECT_FALSE(shape.IsSubclassOf(square));
  // A type is not a subclass of itself. Is() is the test to use when the type itself should count
  // as well.
  EXPECT_FALSE(shape.IsSubclassOf(shape));
  EXPECT_TRUE(shape.Is(shape));
  EXPECT_TRUE(sub.IsSubclassOf(component));
  EXPECT_FALSE(sub.IsSubclassOf(shape));
  EXPECT_EQ(square.baseType(), &shape);
  EXPECT_EQ(shape.baseType(), nullptr);
  // The list runs from the root down to the type itself: Component, Behaviour, Probe, SubProbe.
  ASSERT_EQ(sub.hierarchy().size(), 4u);
  EXPECT_EQ(sub.hierarchy().front(), &component);
  EXPECT_EQ(sub.hierarchy().back(), &sub);
  EXPECT_EQ(sub.category(), engine::TypeCategory::Component);
  EXPECT_EQ(square.category(), engine::TypeCategory::ClassRecord);
}

TEST(RegistryHierarchy, BaseRegisteredAfterItsDerivedTypeIsLinked) {
  engine::Registry r;
  engine::RegisterClass<Square>("Q.Square", "A", r).Base<Shape>().Field("size", &Square::size);
  // Base<Shape>() may name a type that is not registered yet. Until it is, the base reads as null
  // and only Square's own member is listed.
  EXPECT_EQ(r.Find<Square>()->baseType(), nullptr);
  EXPECT_EQ(r.Find<Square>()->members().size(), 1u);
  engine::RegisterClass<Shape>("Q.Shape", "A", r).Field("id", &Shape::id);
  EXPECT_EQ(r.Find<Square>()->baseType(), r.Find<Shape>());
  // Registering Shape completes the link and rebuilds the combined list with the base member in
  // front, so "id" now precedes "size". A member list taken before that point does not describe
  // the final state.
  ASSERT_EQ(r.Find<Square>()->members().size(), 2u);
  EXPECT_EQ(r.Find<Square>()->members()[0]->name(), "id");
}

TEST(RegistryBuiltins, MathTypesAreValueRecordsInTheirWrittenForm) {
  // Nothing is registered by this test, so whatever is found comes with a newly constructed
  // registry.
  engine::Registry r;
  const TypeInfo* v3 = r.Find<engine::Vector3>();
  ASSERT_NE(v3, nullptr);
  EXPECT_TRUE(v3->isValueRecord());
  ASSERT_EQ(v3->members().size(), 3u);
  EXPECT_EQ(v3->members()[2]->name(), "z");
  const TypeInfo* m = r.Find<engine::Matrix4x4>();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->members().size(), 16u);
  // Checks the order of the sixteen elements: position 1 is m01, not m10.
  EXPECT_EQ(m->members()[1]->name(), "m01");
  engine::Matrix4x4 matrix;
  matrix.m01 = 5.0f;
  // Reading through the member returns the 5 stored in m01, so its name and its storage agree.
  EXPECT_EQ(std::any_cast<float>(m->members()[1]->Get(&matrix)), 5.0f);
}

// Registered at start-up through the static registrar.
struct StaticallyRegistered {
  int32_t value = 4;
};

}  // namespace
}  // namespace reflecttest

// Stands at global scope, which is why the surrounding namespaces are closed before it and
// reopened after. The body runs against a variable named registry that the macro supplies.
QV_REGISTER_TYPES(ReflectTestStatic) {
  engine::RegisterStruct<reflecttest::StaticallyRegistered>("Quorvanta.Test.StaticallyRegistered",
                                                            "Assembly-CSharp", registry)
      .Field("value", &reflecttest::StaticallyRegistered::value);
}

namespace reflecttest {
namespace {

TEST(RegistryRegistration, StaticRegistrarRunsBeforeMain) {
  // Looks in the process-wide instance, as the registrar does not add to the one behind Types().
  // The test makes no registration call itself, so finding the type shows that the registrar has
  // already run.
  const TypeInfo* type = engine::Registry::Instance().Find("Quorvanta.Test.StaticallyRegistered");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->cppType(), std::type_index(typeid(StaticallyRegistered)));
}

}  // namespace
}  // namespace reflecttest
