/*
 * Describes the codec tests' record types to a registry of their own and builds the scene settings
 * that refer to it. Types() fills that registry on its first call and returns the same one
 * afterwards, while SceneSettings() makes a new settings object for each caller. A C++ member that
 * is not registered here, such as a test counter, is not part of the description the registry
 * holds.
 */
#include "tests/engine/serial/SerialTestTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/serial/ValueConverters.h"

namespace serialtest {

// Both constructors raise this and the destructor lowers it, so it returns to its earlier value
// once the records made in between are gone. It is a plain int, with no protection for use from
// several threads.
int Counted::live = 0;

namespace {

// Registration is one chain per type, and a modifier applies to the field named just before it, so
// moving a field without its modifiers changes what they mark.
void Register(engine::Registry& r) {
  using engine::RegisterClass;
  const std::string m = "Assembly-CSharp";
  engine::RegisterEnum<Level>("Quorvanta.Test.Level", m, r)
      .Value("Low", Level::Low)
      .Value("Mid", Level::Mid)
      .Value("High", Level::High);
  engine::RegisterStruct<Pair>("Quorvanta.Test.Pair", m, r)
      .Field("a", &Pair::a)
      .Field("b", &Pair::b);
  // JsonIgnore() belongs to secret and Obsolete() to old. The next and children fields refer to
  // Node itself, so trees, chains and rings can be built from this one type.
  RegisterClass<Node>("Quorvanta.Test.Node", m, r)
      .Field("name", &Node::name)
      .Field("value", &Node::value)
      .Field("weight", &Node::weight)
      .Field("ratio", &Node::ratio)
      .Field("on", &Node::on)
      .Field("level", &Node::level)
      .Field("next", &Node::next)
      .Field("children", &Node::children)
      .Field("pair", &Node::pair)
      .Field("position", &Node::position)
      .Field("color", &Node::color)
      .Field("maybe", &Node::maybe)
      .Field("counts", &Node::counts)
      .Field("named", &Node::named)
      .Field("samples", &Node::samples)
      .Field("secret", &Node::secret)
      .JsonIgnore()
      .Field("old", &Node::old)
      .Obsolete();
  // The plus sign is the .NET notation for a nested type, although SpecialNode is an ordinary
  // subclass in C++.
  RegisterClass<SpecialNode>("Quorvanta.Test.Node+Special", m, r)
      .Base<Node>()
      .Field("extra", &SpecialNode::extra);
  RegisterClass<Unrelated>("Quorvanta.Test.Unrelated", m, r).Field("n", &Unrelated::n);
  RegisterClass<PropertyData>("Quorvanta.UI.ResourceUI.PropertyData", m, r)
      .Field("key", &PropertyData::key);
  // This type and the two after it each have a field called data, of a different type, so the
  // field name alone cannot tell them apart in a list of PropertyData.
  RegisterClass<FloatPropertyData>("Quorvanta.UI.ResourceUI.FloatPropertyData", m, r)
      .Base<PropertyData>()
      .Field("data", &FloatPropertyData::data);
  RegisterClass<StringPropertyData>("Quorvanta.UI.ResourceUI.StringPropertyData", m, r)
      .Base<PropertyData>()
      .Field("data", &StringPropertyData::data);
  RegisterClass<ColorPropertyData>("Quorvanta.UI.ResourceUI.ColorPropertyData", m, r)
      .Base<PropertyData>()
      .Field("data", &ColorPropertyData::data);
  RegisterClass<UIData>("Quorvanta.UI.ResourceUI.UIData", m, r)
      .Field("id", &UIData::id)
      .Field("childrenIDs", &UIData::childrenIDs)
      .Field("propertyData", &UIData::propertyData);
  RegisterClass<Asset>("Quorvanta.Test.Asset", m, r).Field("label", &Asset::label);
  RegisterClass<AssetUser>("Quorvanta.Test.AssetUser", m, r)
      .Field("title", &AssetUser::title)
      .Field("first", &AssetUser::first)
      .Field("second", &AssetUser::second)
      .Field("all", &AssetUser::all);
  RegisterClass<Datum>("Quorvanta.WebPlatform.Datum", m, r)
      .Field("id", &Datum::id)
      .Field("created_at", &Datum::created_at);
  // Here cached is non-serialized, hiddenCount is non-public but carries SerializeField(), and
  // scratch is non-public without it. The property is computed from type, so type 3 gives 6. The
  // hooks raise beforeCount and afterCount, which are left unregistered.
  RegisterClass<Action>("Quorvanta.Electrical.EMSInitAction", m, r)
      .Base<Datum>()
      .Field("type", &Action::type)
      .Field("locale1", &Action::locale1)
      .Field("_locale1Guid", &Action::_locale1Guid)
      .Field("state", &Action::state)
      .Field("value", &Action::value)
      .Field("extra", &Action::extra)
      .Field("pair", &Action::pair)
      .Field("names", &Action::names)
      .Field("pairs", &Action::pairs)
      .Field("cached", &Action::cached)
      .NonSerialized()
      .Field("hiddenCount", &Action::hiddenCount)
      .NonPublic()
      .SerializeField()
      .Field("scratch", &Action::scratch)
      .NonPublic()
      .Property("property", &Action::property)
      .SerializationHooks(&Action::OnBeforeSerialize, &Action::OnAfterDeserialize);
  // Both other and items can point back at a Counted, so cycles are possible, and live shows
  // whether they were released.
  RegisterClass<Counted>("Quorvanta.Test.Counted", m, r)
      .Field("name", &Counted::name)
      .Field("other", &Counted::other)
      .Field("items", &Counted::items)
      .Field("value", &Counted::value);
  RegisterClass<ActionList>("Quorvanta.Electrical.EMSInit", m, r)
      .Field("actions", &ActionList::actions);
}

}  // namespace

const engine::Registry& Types() {
  // Initialising a local static runs once even with concurrent first calls, so nobody receives the
  // registry before Register() has finished.
  static engine::Registry* registry = [] {
    static engine::Registry r;
    Register(r);
    return &r;
  }();
  return *registry;
}

// Callers may adjust the result freely, since each call allocates another object; only the
// registry behind it is shared.
std::shared_ptr<engine::SerializerSettings> SceneSettings() {
  auto s = std::make_shared<engine::SerializerSettings>();
  s->registry = &Types();
  s->typeNameHandling = engine::TypeNameHandling::All;
  s->preserveReferences = true;
  s->nullValueHandling = engine::NullValueHandling::Ignore;
  s->maxDepth = 60;
  s->converters = engine::ValueConverters();
  return s;
}

}  // namespace serialtest
