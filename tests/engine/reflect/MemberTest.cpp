/*
 * Exercises member descriptions from lookup through typed reads and writes to the storage they
 * reach. A test finds a TypeInfo in the Types() registry, picks a MemberInfo by name, and then
 * either moves boxed std::any values through SetOn and GetFrom or works on raw pointers through
 * Get, Set, Write and the TypeDesc calls. The object checked afterwards is an ordinary C++
 * instance, so a wrong offset or a silent conversion shows up in its fields. The registry is
 * shared and read-only here, while Shape::created is static state that outlives a single test.
 */
#include <gtest/gtest.h>

#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/TypeInfo.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace reflecttest {
namespace {

using engine::MemberInfo;
using engine::TypeInfo;
using engine::TypeKind;

std::vector<std::string> Names(const std::vector<const MemberInfo*>& members) {
  std::vector<std::string> names;
  for (const MemberInfo* m : members)
    names.push_back(m->name());
  return names;
}

TEST(Members, DeclarationOrderBaseFirst) {
  const TypeInfo& square = *Types().Find<Square>();
  // The list must match the order of the Field and Property calls for Square, so moving a
  // registration line changes this expectation.
  EXPECT_EQ(Names(square.declaredMembers()),
            (std::vector<std::string>{"size", "mode", "origin", "next", "fixed", "perimeter",
                                      "weight", "counts", "position", "guid"}));
  const std::vector<std::string> all = Names(square.members());
  // Shape contributes 5 members and Square 10. The base ones come first, which is why "size", the
  // first of Square's own, lands at position 5.
  ASSERT_EQ(all.size(), 15u);
  EXPECT_EQ((std::vector<std::string>(all.begin(), all.begin() + 6)),
            (std::vector<std::string>{"id", "sides", "area", "tags", "created", "size"}));
  // An inherited member found through Square still names Shape as its declaring type, and a caller
  // with a raw pointer has to upcast to that type before using it.
  EXPECT_EQ(&square.FindMember("id")->declaringType(), Types().Find<Shape>());
  EXPECT_EQ(square.FindMember("ID"), nullptr);
  EXPECT_EQ(square.FindMemberIgnoreCase("ID")->name(), "id");
  EXPECT_EQ(square.FindMember("missing"), nullptr);
}

TEST(Members, DescriptorsDescribeTheDeclaredTypes) {
  const TypeInfo& square = *Types().Find<Square>();
  struct Case {
    const char* member;
    TypeKind kind;
    // What the target means depends on the kind: the pointee for a shared record, the inner type
    // for an optional, and the whole container type for a list or dictionary.
    std::type_index target;
  };
  const Case cases[] = {
      {"id", TypeKind::String, typeid(std::string)},
      {"sides", TypeKind::Int32, typeid(int32_t)},
      {"area", TypeKind::Float, typeid(float)},
      {"tags", TypeKind::List, typeid(std::vector<int32_t>)},
      {"mode", TypeKind::Enum, typeid(Mode)},
      {"origin", TypeKind::ValueRecord, typeid(Point)},
      {"next", TypeKind::SharedRecord, typeid(Shape)},
      {"weight", TypeKind::Optional, typeid(double)},
      {"counts", TypeKind::Dictionary, typeid(tsl::ordered_map<std::string, int32_t>)},
      {"position", TypeKind::ValueRecord, typeid(engine::Vector3)},
      {"guid", TypeKind::Guid, typeid(engine::Guid)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    const MemberInfo* m = square.FindMember(c.member);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->type().kind(), c.kind);
    EXPECT_EQ(m->type().targetType(), c.target);
  }
  const engine::TypeDesc& counts = square.FindMember("counts")->type();
  EXPECT_EQ(counts.key()->kind(), TypeKind::String);
  EXPECT_EQ(counts.element()->kind(), TypeKind::Int32);
  EXPECT_TRUE(counts.isPlainContainer());
  EXPECT_EQ(square.FindMember("tags")->type().element()->kind(), TypeKind::Int32);
  // The field is an engine::Ref<engine::Component>; its target is the class referred to, not the
  // Ref wrapper.
  EXPECT_EQ(Types().Find<Probe>()->FindMember("buddy")->type().kind(), TypeKind::ObjectRef);
  EXPECT_EQ(Types().Find<Probe>()->FindMember("buddy")->type().targetType(),
            std::type_index(typeid(engine::Component)));
}

TEST(Members, TypedGetAndSetOnBoxedValues) {
  Square square;
  const TypeInfo& type = *Types().Find<Square>();
  struct Case {
    const char* member;
    std::any value;
  };
  // Each box has to hold exactly the member's C++ type. That is why "next" is built as
  // shared_ptr<Shape> around a Square: a box holding shared_ptr<Square> is refused, as the next
  // test shows.
  const Case cases[] = {
      {"id", std::string("sq-1")},
      {"sides", int32_t{4}},
      {"area", 2.5f},
      {"size", 3.0f},
      {"mode", Mode::Hidden},
      {"origin", Point{9, 0.5f}},
      {"next", std::shared_ptr<Shape>(std::make_shared<Square>())},
      {"weight", std::optional<double>(1.25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    const MemberInfo* m = type.FindMember(c.member);
    ASSERT_NE(m, nullptr);
    std::string error;
    ASSERT_TRUE(m->SetOn(square, c.value, &error)) << error;
    std::any back = m->GetFrom(square);
    // A read gives back the same boxed type that was written, so a value from GetFrom can be
    // passed to SetOn again without conversion.
    ASSERT_EQ(back.type(), c.value.type());
  }
  EXPECT_EQ(square.id, "sq-1");
  EXPECT_EQ(square.sides, 4);
  EXPECT_EQ(square.area(), 2.5f);
  EXPECT_EQ(square.mode, Mode::Hidden);
  EXPECT_EQ(square.origin.x, 9);
  ASSERT_NE(square.next, nullptr);
  EXPECT_EQ(*square.weight, 1.25);

  // Text members also take C strings.
  EXPECT_TRUE(type.FindMember("id")->SetOn(square, std::any("plain")));
  EXPECT_EQ(square.id, "plain");
}

TEST(Members, WrongTypesAndReadOnlyMembersAreRefused) {
  Square square;
  const TypeInfo& type = *Types().Find<Square>();
  struct Case {
    const char* member;
    std::any value;
    const char* reason;
  };
  // No numeric conversion takes place, not even a lossless one: 4.0 is a double, int64_t{4} is too
  // wide for an int32_t member, and an enum does not accept its underlying integer. An empty box
  // counts as a wrong type too, so it cannot be used to reset a member.
  const Case cases[] = {
      {"sides", 4.0, "another C++ type"},
      {"sides", int64_t{4}, "another C++ type"},
      {"area", 1.0, "another C++ type"},
      {"mode", int32_t{1}, "another C++ type"},
      {"id", 12, "another C++ type"},
      {"next", std::make_shared<Square>(), "another C++ type"},
      {"fixed", int32_t{8}, "read-only"},
      {"perimeter", int32_t{8}, "read-only"},
      {"size", std::any(), "another C++ type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    std::string error;
    EXPECT_FALSE(type.FindMember(c.member)->SetOn(square, c.value, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // These are the initial values from the class definition, which shows that a refused write
  // leaves the object untouched.
  EXPECT_EQ(square.sides, 0);
  EXPECT_EQ(square.fixed, 7);
  EXPECT_EQ(square.mode, Mode::Locked);
  EXPECT_TRUE(type.FindMember("fixed")->canRead());
  EXPECT_FALSE(type.FindMember("fixed")->canWrite());
  // The perimeter is computed from size, and 1.0 * 4 gives 4, so this also shows that the refused
  // write to "size" changed nothing.
  EXPECT_EQ(std::any_cast<int32_t>(type.FindMember("perimeter")->GetFrom(square)), 4);

  // An object that is not of the declaring type is refused rather than misread.
  Unrelated other;
  std::string error;
  EXPECT_FALSE(type.FindMember("size")->SetOn(other, std::any(1.0f), &error));
  EXPECT_NE(error.find("is not a"), std::string::npos);
  // With no error string to fill, a failed read is recognised by the empty std::any it returns.
  EXPECT_FALSE(type.FindMember("size")->GetFrom(other).has_value());
}

TEST(Members, BaseMembersAtAnOffsetReachTheRightStorage) {
  // Tagged lists Padding before Shape, so its Shape part does not start at the address of the
  // object. Using the Tagged address directly as a Shape would read and write inside Padding.
  Tagged tagged;
  tagged.id = "t-1";
  tagged.sides = 5;
  const TypeInfo& type = *Types().Find<Tagged>();
  EXPECT_EQ(std::any_cast<std::string>(type.FindMember("id")->GetFrom(tagged)), "t-1");
  ASSERT_TRUE(type.FindMember("sides")->SetOn(tagged, std::any(int32_t{6})));
  EXPECT_EQ(tagged.sides, 6);
  // The first pad value is still 1.0, so the write to sides did not land at the start of the
  // object.
  EXPECT_EQ(tagged.pad[0], 1.0);
  // The raw-pointer path the serializers take: upcast first, then the declaring member.
  const engine::TypeInfo& shape = *Types().Find<Shape>();
  void* self = type.UpcastTo(&tagged, shape);
  // The static_cast makes the compiler compute the adjusted address, which the registry's own
  // upcast must equal. Square is not a base of Tagged, so the next call yields null.
  EXPECT_EQ(self, static_cast<Shape*>(&tagged));
  EXPECT_EQ(type.UpcastTo(&tagged, *Types().Find<Square>()), nullptr);
}

TEST(Members, StaticMembersIgnoreTheObject) {
  const MemberInfo* created = Types().Find<Shape>()->FindMember("created");
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(created->isStatic());
  // The counter is shared by the whole process, so it is set to a known value before the check.
  Shape::created = 0;
  // A static member needs no instance, so null is a valid object pointer for both Set and Get.
  EXPECT_TRUE(created->Set(nullptr, std::any(int32_t{12})));
  EXPECT_EQ(Shape::created, 12);
  EXPECT_EQ(std::any_cast<int32_t>(created->Get(nullptr)), 12);
}

TEST(Members, PropertiesWriteThroughABoxStartingAtTheCurrentValue) {
  Shape shape;
  // Goes through the setter because area_ is private. A property has no address to hand out, so
  // Write passes the callback a temporary holding the getter's result, here 4, and calls the
  // setter only if the callback returns true.
  shape.area(4.0f);
  const MemberInfo* area = Types().Find<Shape>()->FindMember("area");
  float seen = 0.0f;
  EXPECT_TRUE(area->Write(&shape, [&](void* value) {
    seen = *static_cast<float*>(value);
    *static_cast<float*>(value) = 8.0f;
    return true;
  }));
  EXPECT_EQ(seen, 4.0f);
  EXPECT_EQ(shape.area(), 8.0f);
  // A failing fill leaves the property as it was.
  EXPECT_FALSE(area->Write(&shape, [](void* value) {
    *static_cast<float*>(value) = 1.0f;
    return false;
  }));
  EXPECT_EQ(shape.area(), 8.0f);
}

TEST(Members, RecordDescriptorsSeeTheDynamicType) {
  const engine::TypeDesc& next = Types().Find<Square>()->FindMember("next")->type();
  std::shared_ptr<Shape> held = std::make_shared<Tagged>();
  engine::DynamicRecord record = next.GetRecord(&held);
  EXPECT_EQ(record.type, std::type_index(typeid(Tagged)));
  // Although the slot is typed as Shape, the record must point at the full Tagged object. The
  // inner cast moves the address back from the Shape part, so the two sides match only if the
  // descriptor made the same adjustment.
  EXPECT_EQ(record.object.get(), static_cast<void*>(static_cast<Tagged*>(held.get())));

  std::shared_ptr<Shape> slot;
  engine::AnyRecord square = Types().CreateRecord("Quorvanta.Test.Square");
  // SetRecord receives an untyped object together with its type description, and uses the
  // description to decide whether it fits the Shape slot.
  EXPECT_TRUE(next.SetRecord(&slot, square.object, *square.type));
  EXPECT_NE(dynamic_cast<Square*>(slot.get()), nullptr);
  engine::AnyRecord unrelated = Types().CreateRecord("Quorvanta.Test.Unrelated");
  std::string error;
  EXPECT_FALSE(next.SetRecord(&slot, unrelated.object, *unrelated.type, &error));
  EXPECT_NE(error.find("is not a"), std::string::npos);
  // The refused assignment must not clear or replace the Square stored before it.
  EXPECT_NE(dynamic_cast<Square*>(slot.get()), nullptr);
}

TEST(Members, IntegerAndFloatStoresCheckTheirRange) {
  const engine::TypeDesc& i8 = engine::TypeOf<int8_t>();
  int8_t small = 0;
  EXPECT_TRUE(i8.SetInt(&small, -128));
  // 128 is one past the int8_t maximum of 127. The store is refused instead of wrapping to -128,
  // and the earlier value stays.
  EXPECT_FALSE(i8.SetInt(&small, 128));
  EXPECT_EQ(small, -128);
  const engine::TypeDesc& u32 = engine::TypeOf<uint32_t>();
  uint32_t big = 0;
  // 4294967295 is the largest uint32_t. It needs a 64-bit literal, as it does not fit a 32-bit
  // int.
  EXPECT_TRUE(u32.SetInt(&big, 4294967295LL));
  EXPECT_FALSE(u32.SetInt(&big, -1));
  const engine::TypeDesc& f = engine::TypeOf<float>();
  float value = 0.0f;
  // The largest finite float is about 3.4e38, so 1e300 is refused while 3.0e38 fits. An infinity
  // given as such is stored, because it is not the result of an overflow.
  EXPECT_FALSE(f.SetNumber(&value, 1e300));
  EXPECT_TRUE(f.SetNumber(&value, 3.0e38));
  EXPECT_TRUE(f.SetNumber(&value, -std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(std::isinf(value));
  const engine::TypeDesc& e = engine::TypeOf<Access>();
  Access access = Access::None;
  // Access is backed by uint32_t, so a negative number is out of range. 6 is Write | Run, accepted
  // although no single enumerator has that value.
  EXPECT_FALSE(e.SetInt(&access, -1));
  EXPECT_TRUE(e.SetInt(&access, 6));
  EXPECT_EQ(static_cast<uint32_t>(access), 6u);
}

}  // namespace
}  // namespace reflecttest
