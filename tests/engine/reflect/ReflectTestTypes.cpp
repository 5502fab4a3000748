/*
 * Builds the private registry that the reflection tests look types up in. Register describes the
 * test classes through chained builder calls, and Types() runs it once on first use and then
 * returns the same registry. Names, bases and the order of the calls are what the tests compare,
 * so a change here has to be matched there.
 */
#include "tests/engine/reflect/ReflectTestTypes.h"

#include "engine/reflect/TypeBuilder.h"

namespace reflecttest {

// These statics live as long as the process and are shared between tests, so a test that checks
// them assigns a starting value first.
int32_t Shape::created = 0;
int32_t Probe::resets = 0;

namespace {

void Register(engine::Registry& r) {
  using engine::RegisterClass;
  const std::string m = "Assembly-CSharp";
  engine::RegisterEnum<Mode>("Quorvanta.Test.Mode", m, r)
      .Value("Hidden", Mode::Hidden)
      .Value("Locked", Mode::Locked);
  // Flags() makes this enum parse and print as a combination of names, so 5 reads "Read, Run";
  // without it a value stands for one name.
  engine::RegisterEnum<Access>("Quorvanta.Test.Access", m, r)
      .Flags()
      .Value("None", Access::None)
      .Value("Read", Access::Read)
      .Value("Write", Access::Write)
      .Value("Run", Access::Run);
  engine::RegisterStruct<Point>("Quorvanta.Test.Point", m, r)
      .Field("x", &Point::x)
      .Field("y", &Point::y);
  // A modifier such as Obsolete or JsonIgnore applies to the member added just before it: here
  // "sides" is obsolete and "tags" is left out of JSON. Moving one of these lines would mark a
  // different member.
  RegisterClass<Shape>("Quorvanta.Test.Shape", m, r)
      .TypeAttribute(std::string(engine::attributes::kSceneSaverIgnore))
      .Field("id", &Shape::id)
      .Field("sides", &Shape::sides)
      .Obsolete("use size")
      .Property("area", &Shape::area, &Shape::area)
      .Field("tags", &Shape::tags)
      .JsonIgnore()
      .StaticField("created", &Shape::created);
  // "perimeter" has a getter and no setter, and "fixed" is const, so both end up read-only.
  // NonPublic marks only "guid".
  RegisterClass<Square>("Quorvanta.Test.Square", m, r)
      .Base<Shape>()
      .Field("size", &Square::size)
      .Field("mode", &Square::mode)
      .Field("origin", &Square::origin)
      .Field("next", &Square::next)
      .Field("fixed", &Square::fixed)
      .Property("perimeter", &Square::perimeter)
      .Field("weight", &Square::weight)
      .Field("counts", &Square::counts)
      .Field("position", &Square::position)
      .Field("guid", &Square::guid)
      .NonPublic();
  RegisterClass<Padding>("Quorvanta.Test.Padding", m, r);
  // Only Shape is named as the base, so members of Padding do not appear in Tagged although it
  // derives from both.
  RegisterClass<Tagged>("Quorvanta.Test.Tagged", m, r).Base<Shape>().Field("label", &Tagged::label);
  RegisterClass<Abstract>("Quorvanta.Test.Abstract", m, r);
  RegisterClass<Outer>("Quorvanta.Test.Outer", m, r);
  RegisterClass<Outer::Inner>("Quorvanta.Test.Outer+Inner", m, r)
      .Field("depth", &Outer::Inner::depth);
  RegisterClass<Widget>("Widget", m, r).Field("size", &Widget::size);
  RegisterClass<Unrelated>("Quorvanta.Test.Unrelated", m, r).Field("n", &Unrelated::n);
  // The engine classes are registered here too, so that the chain from SubProbe up through Probe
  // and Behaviour to Component can be resolved within this registry.
  RegisterClass<engine::Component>("engine.Component", "engine", r);
  RegisterClass<engine::Behaviour>("engine.Behaviour", "engine", r).Base<engine::Component>();
  RegisterClass<Probe>("Quorvanta.Test.Probe", m, r)
      .Base<engine::Behaviour>()
      .Field("buddy", &Probe::buddy)
      .Method("Ping", &Probe::Ping)
      .Method("SetLevel", &Probe::SetLevel)
      .Method("SetScale", &Probe::SetScale)
      .Method("SetLabel", &Probe::SetLabel)
      .Method("SetOn", &Probe::SetOn)
      .Method("Take", &Probe::Take)
      .Method("Fail", &Probe::Fail)
      .Method("Count", &Probe::Count)
      .Deprecated("counts nothing useful")
      .StaticMethod("Reset", &Probe::Reset);
  RegisterClass<SubProbe>("Quorvanta.Test.SubProbe", m, r)
      .Base<Probe>()
      .Method("Extra", &SubProbe::Extra);
  RegisterClass<OtherProbe>("Quorvanta.Test.OtherProbe", m, r)
      .Base<engine::Component>()
      .Method("Ping", &OtherProbe::Ping);
  // The first alias has no module and matches with any; the second includes one and matches only
  // together with it.
  r.AddAlias("Quorvanta.Test.Outer.Inner", "Quorvanta.Test.Outer+Inner");
  r.AddAlias("Legacy.Square, OldModule", "Quorvanta.Test.Square");
}

}  // namespace

const engine::Registry& Types() {
  // Initialisation of a function-local static runs once, even with several threads calling. The
  // inner registry is static as well, so the returned reference stays valid after the lambda ends.
  static engine::Registry* registry = [] {
    static engine::Registry r;
    Register(r);
    return &r;
  }();
  return *registry;
}

}  // namespace reflecttest
