/*
 * Answers queries about a registered type. Setup calls record what the type declares; the base
 * pointer, the base chain and the member tables with inherited entries are worked out on request
 * and cached until the registry's generation changes. Method, attribute and hook searches climb
 * the bases one by one instead, and casts climb the same chain, converting the pointer at each
 * step. Setup must be over before other threads query, because the declared lists carry no lock.
 */
#include "engine/reflect/TypeInfo.h"

#include <cctype>
#include <charconv>
#include <exception>

#include "engine/reflect/Registry.h"

namespace engine {

namespace {

std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

}  // namespace

const char* TypeCategoryName(TypeCategory category) {
  switch (category) {
    case TypeCategory::ClassRecord:
      return "class record";
    case TypeCategory::ValueRecord:
      return "value record";
    case TypeCategory::Enum:
      return "enum";
    case TypeCategory::Component:
      return "component";
    case TypeCategory::Object:
      return "engine object";
  }
  return "?";
}

namespace detail {

// The target must itself be registered, even when it is the record's own type, because UpcastTo
// compares TypeInfo objects. The error text is written only on failure and may be null.
void* UpcastRecord(const TypeInfo& type, void* object, std::type_index target, std::string* error) {
  const TypeInfo* target_info = type.registry().Find(target);
  void* base = target_info ? type.UpcastTo(object, *target_info) : nullptr;
  if (base == nullptr && error) {
    *error = "'" + type.fullName() + "' is not a " +
             (target_info ? "'" + target_info->fullName() + "'" : "registered base of it");
  }
  return base;
}

}  // namespace detail

TypeInfo::TypeInfo(Registry& registry, std::string fullName, std::string moduleName,
                   std::type_index type, TypeCategory category)
    : registry_(&registry),
      fullName_(std::move(fullName)),
      moduleName_(std::move(moduleName)),
      cppType_(type),
      category_(category) {}

TypeInfo::~TypeInfo() = default;

std::string_view TypeInfo::namespaceName() const {
  std::string_view full = fullName_;
  // Cutting at the first plus means dots in a nested part are ignored: "Ns.Outer+Inner" becomes
  // "Ns.Outer", whose last dot then gives "Ns".
  std::string_view outer = full.substr(0, full.find('+'));
  const size_t dot = outer.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : outer.substr(0, dot);
}

std::string_view TypeInfo::name() const {
  std::string_view full = fullName_;
  const size_t sep = full.find_last_of("+.");
  return sep == std::string_view::npos ? full : full.substr(sep + 1);
}

std::string TypeInfo::qualifiedName() const {
  return moduleName_.empty() ? fullName_ : fullName_ + ", " + moduleName_;
}

// The first check takes no lock; the second, under the lock, keeps threads that waited from
// building again. Resolving calls into the base, which takes its own lock, so a base chain must
// never loop back. A rebuild replaces the contents behind references returned earlier, so don't
// keep them across registration.
const TypeInfo::Resolved& TypeInfo::resolved() const {
  const uint64_t generation = registry_->generation();
  if (resolvedGeneration_.load(std::memory_order_acquire) == generation) return resolved_;
  std::lock_guard<std::mutex> lock(resolveMutex_);
  if (resolvedGeneration_.load(std::memory_order_relaxed) == generation) return resolved_;
  Resolved r;
  r.base = baseCpp_ ? registry_->Find(*baseCpp_) : nullptr;
  if (r.base != nullptr) {
    r.hierarchy = r.base->hierarchy();
    r.members = r.base->members();
  }
  r.hierarchy.push_back(this);
  r.members.insert(r.members.end(), declaredMembers_.begin(), declaredMembers_.end());
  // Base members come first, so a derived member of the same name takes over the entry, while the
  // members list keeps both. Names differing only in case share one folded entry, and the last one
  // wins.
  for (const MemberInfo* m : r.members) {
    r.byName.insert_or_assign(std::string_view(m->name()), m);
    r.byFoldedName.insert_or_assign(Fold(m->name()), m);
  }
  resolved_ = std::move(r);
  // Must follow the assignment: a reader that sees the new generation through the acquire load
  // then also sees the finished tables.
  resolvedGeneration_.store(generation, std::memory_order_release);
  return resolved_;
}

const TypeInfo* TypeInfo::baseType() const {
  return resolved().base;
}

const std::vector<const TypeInfo*>& TypeInfo::hierarchy() const {
  return resolved().hierarchy;
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
  for (const TypeInfo* t = baseType(); t != nullptr; t = t->baseType()) {
    if (t == &other) return true;
  }
  return false;
}

bool TypeInfo::HasAttributeInherited(std::string_view name) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->baseType()) {
    if (t->HasAttribute(name)) return true;
  }
  return false;
}

const std::vector<const MemberInfo*>& TypeInfo::members() const {
  return resolved().members;
}

const MemberInfo* TypeInfo::FindMember(std::string_view name) const {
  const Resolved& r = resolved();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const MemberInfo* TypeInfo::FindMemberIgnoreCase(std::string_view name) const {
  if (const MemberInfo* exact = FindMember(name)) return exact;
  const Resolved& r = resolved();
  auto it = r.byFoldedName.find(Fold(name));
  return it == r.byFoldedName.end() ? nullptr : it->second;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->baseType()) {
    for (const MethodInfo* m : t->declaredMethods_) {
      if (m->name() == name) return m;
    }
  }
  return nullptr;
}

const std::string* TypeInfo::EnumName(int64_t value) const {
  for (const auto& [name, v] : enumerators_) {
    if (v == value) return &name;
  }
  return nullptr;
}

std::optional<int64_t> TypeInfo::EnumValue(std::string_view name) const {
  for (const auto& [n, v] : enumerators_) {
    if (n == name) return v;
  }
  return std::nullopt;
}

std::string TypeInfo::FormatEnum(int64_t value) const {
  if (const std::string* name = EnumName(value)) return *name;
  if (flags_ && value > 0) {
    std::string text;
    int64_t rest = value;
    for (const auto& [n, v] : enumerators_) {
      // A name is used when all its bits are in value and at least one is not yet covered. With
      // A=1, B=2, AB=3 and C=4, value 7 gives "A, B, C", as AB adds nothing after A and B. Value 9
      // leaves 8 over and is printed as "9".
      if (v != 0 && (value & v) == v && (rest & v) != 0) {
        if (!text.empty()) text += ", ";
        text += n;
        rest &= ~v;
      }
    }
    if (rest == 0) return text;
  }
  return std::to_string(value);
}

std::optional<int64_t> TypeInfo::ParseEnum(std::string_view text) const {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (auto v = EnumValue(text)) return v;
  const char first = text.front();
  // A leading digit or sign commits to a number that must use up the whole text, so "12x" and "1,
  // 2" fail. from_chars takes no leading plus, so it is cut off first.
  if (first == '-' || first == '+' || std::isdigit(static_cast<unsigned char>(first))) {
    int64_t value = 0;
    std::string_view digits = first == '+' ? text.substr(1) : text;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
  }
  if (text.find(',') == std::string_view::npos) return std::nullopt;
  int64_t value = 0;
  while (true) {
    const size_t comma = text.find(',');
    // Without a further comma, substr takes the rest. One unknown name rejects the whole text;
    // with A=1 and C=4, "A, C" gives 5.
    auto part = EnumValue(Trim(text.substr(0, comma)));
    if (!part) return std::nullopt;
    value |= *part;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return value;
}

AnyRecord TypeInfo::CreateRecord(std::string* error) const {
  if (!recordFactory_) {
    if (error) {
      *error = isClassRecord() ? "'" + fullName_ + "' is abstract and cannot be created"
                               : "'" + fullName_ + "' is a " + TypeCategoryName(category_) +
                                     ", not a class record";
    }
    return {};
  }
  // Only exceptions derived from std::exception become an error text and an empty result; others
  // reach the caller.
  try {
    return AnyRecord{recordFactory_(), this};
  } catch (const std::exception& e) {
    if (error) *error = "creating '" + fullName_ + "' failed: " + e.what();
  }
  return {};
}

std::any TypeInfo::CreateValue(std::string* error) const {
  if (!valueFactory_) {
    if (error) *error = "'" + fullName_ + "' is not a value record";
    return {};
  }
  try {
    return valueFactory_();
  } catch (const std::exception& e) {
    if (error) *error = "creating '" + fullName_ + "' failed: " + e.what();
  }
  return {};
}

// Converts one level at a time, because a base part may lie at an offset and each upcast_ expects
// a pointer to its own type. A null self gives null.
void* TypeInfo::UpcastTo(void* self, const TypeInfo& target) const {
  const TypeInfo* t = this;
  void* p = self;
  while (t != nullptr && p != nullptr) {
    if (t == &target) return p;
    const TypeInfo* base = t->baseType();
    if (base == nullptr || t->upcast_ == nullptr) return nullptr;
    p = t->upcast_(p);
    t = base;
  }
  return nullptr;
}

void TypeInfo::RunBeforeSerialize(void* self) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->baseType()) {
    // Only the nearest hook runs, so a derived hook replaces its base's. It expects a pointer to
    // the type that declared it, hence the upcast.
    if (t->beforeSerialize_) {
      t->beforeSerialize_(UpcastTo(self, *t));
      return;
    }
  }
}

void TypeInfo::RunAfterDeserialize(void* self) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->baseType()) {
    if (t->afterDeserialize_) {
      t->afterDeserialize_(UpcastTo(self, *t));
      return;
    }
  }
}

// Keeps the base as a type_index that is looked up on resolving, so the base need not be
// registered yet. Until it is found, this type counts as a root.
void TypeInfo::SetBase(std::type_index base, UpcastFn upcast) {
  baseCpp_ = base;
  upcast_ = upcast;
  registry_->Changed();
}

MemberInfo& TypeInfo::AddMember(std::unique_ptr<MemberInfo> member) {
  MemberInfo& m = *member;
  // The store owns the member on the heap, so the returned reference and the pointer in
  // declaredMembers_ stay valid as the vectors grow.
  memberStore_.push_back(std::move(member));
  declaredMembers_.push_back(&m);
  registry_->Changed();
  return m;
}

// Methods are not part of the cached tables and FindMethod reads the declared lists directly, so
// no Changed() call is needed.
MethodInfo& TypeInfo::AddMethod(std::unique_ptr<MethodInfo> method) {
  MethodInfo& m = *method;
  methodStore_.push_back(std::move(method));
  declaredMethods_.push_back(&m);
  return m;
}

void TypeInfo::AddEnumerator(std::string name, int64_t value) {
  enumerators_.emplace_back(std::move(name), value);
}

void TypeInfo::SetHooks(Hook beforeSerialize, Hook afterDeserialize) {
  beforeSerialize_ = std::move(beforeSerialize);
  afterDeserialize_ = std::move(afterDeserialize);
}

}  // namespace engine
