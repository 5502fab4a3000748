#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class MemberInfo;
class TypeInfo;

// Which members of an object the object serializer writes and reads. The default takes
// public instance members without the JSON-ignore marker; reading also needs a writable
// member. A member the contract excludes is neither written nor read; a document key
// naming it is ignored.
class MemberContract {
 public:
  virtual ~MemberContract() = default;
  // `objectType` is the type of the object being written or read (the member may be
  // declared by one of its bases).
  virtual bool ShouldWrite(const MemberInfo& member, const TypeInfo& objectType) const;
  virtual bool ShouldRead(const MemberInfo& member, const TypeInfo& objectType) const;

 protected:
  bool DefaultIncludes(const MemberInfo& member) const;
};

// The default contract with exclusion rules, applied to writing and reading alike.
class MemberFilterContract : public MemberContract {
 public:
  using Predicate = std::function<bool(const MemberInfo& member, const TypeInfo& objectType)>;

  // Members with this name (ASCII case ignored unless `ignoreCase` is false).
  MemberFilterContract& ExcludeName(std::string name, bool ignoreCase = true);
  // Members declared by this type (by its full name or its C++ type).
  MemberFilterContract& ExcludeDeclaringType(std::string fullName);
  MemberFilterContract& ExcludeDeclaringType(std::type_index type);
  // Members carrying this attribute.
  MemberFilterContract& ExcludeAttribute(std::string attribute);
  // Members for which the predicate holds.
  MemberFilterContract& ExcludeWhere(Predicate predicate);

  bool ShouldWrite(const MemberInfo& member, const TypeInfo& objectType) const override;
  bool ShouldRead(const MemberInfo& member, const TypeInfo& objectType) const override;

  bool Excludes(const MemberInfo& member, const TypeInfo& objectType) const;

 private:
  struct NameRule {
    std::string name;
    bool ignoreCase;
  };
  std::vector<NameRule> names_;
  std::vector<std::string> typeNames_;
  std::vector<std::type_index> types_;
  std::vector<std::string> attributes_;
  std::vector<Predicate> predicates_;
};

}  // namespace engine
