/*
 * Decides member by member what the serializer writes and reads. The base contract checks
 * visibility, static, the ignore marker and access; the filter contract adds exclusion rules
 * collected by chained Exclude calls, each returning the same object. A member passes the filter
 * when the base accepts it and no rule matches, so rules can narrow the default but never widen
 * it.
 */
#include "engine/serial/MemberContract.h"

#include <utility>

#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeName.h"

namespace engine {

bool MemberContract::DefaultIncludes(const MemberInfo& member) const {
  return member.isPublic() && !member.isStatic() && !member.jsonIgnore();
}

bool MemberContract::ShouldWrite(const MemberInfo& member, const TypeInfo&) const {
  return DefaultIncludes(member) && member.canRead();
}

bool MemberContract::ShouldRead(const MemberInfo& member, const TypeInfo&) const {
  return DefaultIncludes(member) && member.canWrite();
}

MemberFilterContract& MemberFilterContract::ExcludeName(std::string name, bool ignoreCase) {
  names_.push_back({std::move(name), ignoreCase});
  return *this;
}

MemberFilterContract& MemberFilterContract::ExcludeDeclaringType(std::string fullName) {
  typeNames_.push_back(std::move(fullName));
  return *this;
}

MemberFilterContract& MemberFilterContract::ExcludeDeclaringType(std::type_index type) {
  types_.push_back(type);
  return *this;
}

MemberFilterContract& MemberFilterContract::ExcludeAttribute(std::string attribute) {
  attributes_.push_back(std::move(attribute));
  return *this;
}

MemberFilterContract& MemberFilterContract::ExcludeWhere(Predicate predicate) {
  predicates_.push_back(std::move(predicate));
  return *this;
}

// The rules are joined by "or" and the first match ends the search, so predicates run only when no
// fixed rule hit. Type rules look at the declaring type: excluding a derived type leaves the
// members it inherits from a base in place.
bool MemberFilterContract::Excludes(const MemberInfo& member, const TypeInfo& objectType) const {
  for (const NameRule& rule : names_) {
    if (rule.ignoreCase ? EqualsIgnoreCase(rule.name, member.name()) : rule.name == member.name()) {
      return true;
    }
  }
  const TypeInfo& declaring = member.declaringType();
  for (const std::string& name : typeNames_) {
    if (declaring.fullName() == name) return true;
  }
  for (const std::type_index& type : types_) {
    if (declaring.cppType() == type) return true;
  }
  for (const std::string& attribute : attributes_) {
    if (member.HasAttribute(attribute)) return true;
  }
  for (const Predicate& predicate : predicates_) {
    if (predicate(member, objectType)) return true;
  }
  return false;
}

bool MemberFilterContract::ShouldWrite(const MemberInfo& member, const TypeInfo& objectType) const {
  // The qualified call runs the base version directly; an unqualified one would call this override
  // again without end. Rules are asked only about members the base accepts.
  return MemberContract::ShouldWrite(member, objectType) && !Excludes(member, objectType);
}

bool MemberFilterContract::ShouldRead(const MemberInfo& member, const TypeInfo& objectType) const {
  return MemberContract::ShouldRead(member, objectType) && !Excludes(member, objectType);
}

}  // namespace engine
