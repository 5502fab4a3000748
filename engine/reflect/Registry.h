#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine {

class MethodInfo;

// The type registry in place of reflection: every type that is created by name, written
// to or read from a document, or called by name is registered here with its full name and
// module. Only registered types can be created by name; anything else is an error value.
//
// Registration runs once at start-up, before any lookup (static registrars, see
// QV_REGISTER_TYPES, or registration functions the program calls); afterwards lookups
// may run on any thread.
class Registry {
 public:
  using RegistrationFn = void (*)(Registry& registry);

  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // The registry of the process (created on first use, so static registrars of any
  // translation unit may use it).
  static Registry& Instance();

  // By full name ("Ns.Type", "Ns.Outer+Inner"), by document type text "Ns.Type, Module"
  // (also with Version=, Culture=, PublicKeyToken= after the module), or by an alias.
  // When a module is named it must be the type's (compared ignoring case), unless the
  // spelling is an alias. Null for anything else, malformed text included.
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }

  // Another spelling of a registered full name: a bare name ("Outer.Inner") or a
  // "Name, Module" pair; either resolves to the target whatever module the text names
  // (for the bare form) or for exactly that module (for the pair form).
  void AddAlias(std::string alias, std::string fullName);

  // Every registered type, in registration order.
  const std::vector<const TypeInfo*>& types() const { return ordered_; }

  // Creating by name: registered class records only; an unknown, unregistered, abstract
  // or non-record name gives an empty result and a reason in `error`.
  AnyRecord CreateRecord(std::string_view name, std::string* error = nullptr) const;
  template <class T>
  std::shared_ptr<T> Create(std::string_view name, std::string* error = nullptr) const {
    AnyRecord record = CreateRecord(name, error);
    if (!record) return nullptr;
    std::shared_ptr<T> typed = record.As<T>();
    if (!typed && error)
      *error = "type '" + record.type->fullName() + "' is not the type asked for";
    return typed;
  }
  // A registered value record by name, in a box.
  std::any CreateValue(std::string_view name, std::string* error = nullptr) const;

  // Registration (used by the type builder). A second type with the same full name or the
  // same C++ type is refused: null is returned and the reason kept in registrationErrors().
  TypeInfo* Add(std::string fullName, std::string moduleName, std::type_index type,
                TypeCategory category);
  const std::vector<std::string>& registrationErrors() const { return errors_; }
  void ReportError(std::string error) { errors_.push_back(std::move(error)); }

  // Bumped by every registration change; caches of derived data compare it.
  uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
  void Changed() { generation_.fetch_add(1, std::memory_order_acq_rel); }

 private:
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NameMap = std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>>;

  std::vector<std::unique_ptr<TypeInfo>> owned_;
  std::vector<const TypeInfo*> ordered_;
  NameMap byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
  std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> aliases_;
  std::vector<std::string> errors_;
  std::atomic<uint64_t> generation_{1};
};

// Runs a registration function on the process registry during static initialisation.
class Registrar {
 public:
  explicit Registrar(Registry::RegistrationFn fn);
};

}  // namespace engine

// Registers types from any source file at start-up:
//   QV_REGISTER_TYPES(ElectricalSources) {
//     engine::RegisterClass<Source>("Quorvanta.Electrical.Source", "Assembly-CSharp", registry)
//         .Base<ElectricalComponent>()
//         .Field("voltage", &Source::voltage);
//   }
// The body receives `engine::Registry& registry`. The id only has to be unique within the
// file. A file linked from a static library must be kept by the link (see Registry.cpp).
#define QV_REGISTER_TYPES(id)                                        \
  static void QvRegisterTypes_##id(::engine::Registry& registry);    \
  namespace {                                                        \
  const ::engine::Registrar qvRegistrar_##id{&QvRegisterTypes_##id}; \
  }                                                                  \
  static void QvRegisterTypes_##id([[maybe_unused]] ::engine::Registry& registry)
