/*
 * Calls registered methods by name and checks both the effects on the target and the error text of
 * refused calls. A call starts from a MethodInfo found on a TypeInfo, boxes at most one argument
 * in a std::any, and reports success as a bool with an optional message. The probe classes record
 * what reached them in public fields, which the tests compare after the calls. Probe::resets is
 * static, so a test that counts on it sets it first.
 */
#include <gtest/gtest.h>

#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Registry.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace reflecttest {
namespace {

using engine::MethodInfo;

// Finds the method the way engine events do: by the target's dynamic type and name.
const MethodInfo* MethodOf(engine::Object& target, std::string_view name) {
  const engine::TypeInfo* type = Types().Find(std::type_index(typeid(target)));
  // Null stands for two cases, an unregistered dynamic type and an unknown name. Inherited methods
  // are found as well: "Ping" is registered on Probe but looked up here through SubProbe.
  return type ? type->FindMethod(name) : nullptr;
}

TEST(Methods, InvokeByNameWithNoneOrOneArgument) {
  SubProbe probe;
  OtherProbe other;
  struct Case {
    const char* method;
    std::any argument;
  };
  // An empty box means no argument. The rows run in order on one probe, so the second SetLabel
  // overwrites "on" and leaves "c-string". "Take" boxes its argument as engine::Object*, although
  // the method itself takes a Component*.
  const Case cases[] = {
      {"Ping", {}},
      {"SetLevel", int32_t{7}},
      {"SetScale", 0.5f},
      {"SetLabel", std::string("on")},
      {"SetLabel", std::any("c-string")},
      {"SetOn", true},
      {"Take", static_cast<engine::Object*>(&other)},
      {"Extra", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const MethodInfo* m = MethodOf(probe, c.method);
    ASSERT_NE(m, nullptr);
    std::string error;
    EXPECT_TRUE(m->Invoke(probe, c.argument, &error)) << error;
  }
  EXPECT_EQ(probe.pings, 1);
  EXPECT_EQ(probe.level, 7);
  EXPECT_EQ(probe.scale, 0.5f);
  EXPECT_EQ(probe.label, "c-string");
  EXPECT_TRUE(probe.on);
  EXPECT_EQ(probe.taken, &other);

  // A null object argument is a valid argument.
  EXPECT_TRUE(MethodOf(probe, "Take")->Invoke(probe, static_cast<engine::Object*>(nullptr)));
  EXPECT_EQ(probe.taken, nullptr);
}

TEST(Methods, ArgumentTypesAreReported) {
  const engine::TypeInfo& probe = *Types().Find<Probe>();
  EXPECT_FALSE(probe.FindMethod("Ping")->argumentType().has_value());
  EXPECT_EQ(*probe.FindMethod("SetLevel")->argumentType(), std::type_index(typeid(int32_t)));
  EXPECT_EQ(*probe.FindMethod("SetScale")->argumentType(), std::type_index(typeid(float)));
  EXPECT_EQ(*probe.FindMethod("SetLabel")->argumentType(), std::type_index(typeid(std::string)));
  EXPECT_EQ(*probe.FindMethod("SetOn")->argumentType(), std::type_index(typeid(bool)));
  EXPECT_EQ(*probe.FindMethod("Take")->argumentType(), std::type_index(typeid(engine::Object*)));
  // The boxed type is the same engine::Object* for object parameters, so the class actually
  // required is reported separately, here Component.
  EXPECT_EQ(*probe.FindMethod("Take")->parameterClass(),
            std::type_index(typeid(engine::Component)));
  EXPECT_EQ(probe.FindMethod("Extra"), nullptr);  // declared by the derived type only
  EXPECT_EQ(probe.FindMethod("Missing"), nullptr);
}

TEST(Methods, MismatchesAreErrorsNotCrashes) {
  Probe probe;
  OtherProbe other;
  engine::Object* object = &other;
  struct Case {
    const char* method;
    engine::Object* target;
    std::any argument;
    const char* reason;
  };
  // A null reason marks a row that must succeed. The "Fail" row throws inside the method, and
  // Invoke turns the exception into an error holding its message.
  const Case cases[] = {
      {"SetLevel", &probe, 7.0f, "takes a"},
      {"SetLevel", &probe, {}, "takes a"},
      {"SetScale", &probe, 1.0, "takes a"},
      {"SetLabel", &probe, 3, "text argument"},
      {"Ping", &probe, int32_t{1}, "takes no argument"},
      {"Take", &probe, std::string("x"), "object argument"},
      {"Take", &probe, static_cast<engine::Object*>(&probe), nullptr},
      {"Fail", &probe, {}, "probe failure"},
      // The stored target is of another type than the method's.
      {"Ping", object, {}, "is not a"},
  };
  const MethodInfo& ping = *Types().Find<Probe>()->FindMethod("Ping");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // OtherProbe has a Ping of its own, so looking it up on the target would succeed. Using
    // Probe's Ping instead forces the mismatch between method and target.
    const MethodInfo* m = c.target == object ? &ping : Types().Find<Probe>()->FindMethod(c.method);
    std::string error;
    const bool ok = m->Invoke(*c.target, c.argument, &error);
    if (c.reason == nullptr) {
      EXPECT_TRUE(ok) << error;  // a Probe is a Component: the object argument fits
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
  // Still zero, so the refused Ping and SetLevel calls were stopped before the method ran.
  EXPECT_EQ(probe.pings, 0);
  EXPECT_EQ(probe.level, 0);
}

TEST(Methods, StaticAndRecordMethods) {
  const engine::TypeInfo& probe = *Types().Find<Probe>();
  Probe::resets = 0;
  const MethodInfo* reset = probe.FindMethod("Reset");
  ASSERT_NE(reset, nullptr);
  EXPECT_TRUE(reset->isStatic());
  EXPECT_TRUE(reset->InvokeStatic({}));
  Probe target;
  EXPECT_TRUE(reset->Invoke(target, {}));
  // InvokeStatic and Invoke on an instance each ran Reset once, giving 2; the instance is accepted
  // but not needed.
  EXPECT_EQ(Probe::resets, 2);
  std::string error;
  EXPECT_FALSE(probe.FindMethod("Ping")->InvokeStatic({}, &error));
  // A non-static method needs an object, so both the static call and a null target fail with an
  // error instead of being run.
  EXPECT_FALSE(probe.FindMethod("Ping")->InvokeOn(nullptr, {}, &error));
  EXPECT_TRUE(probe.FindMethod("Count")->InvokeOn(&target, {}));
  EXPECT_TRUE(probe.FindMethod("Count")->deprecated());
  EXPECT_FALSE(probe.FindMethod("Ping")->deprecated());
}

}  // namespace
}  // namespace reflecttest
