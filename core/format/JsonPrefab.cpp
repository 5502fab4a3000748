/*
 * Records a scene subtree as a template and applies such a record onto another subtree. Applying
 * runs in a fixed order: objects are matched by identifier, their components are paired, and
 * references that point into the loaded copy are redirected to the target's own objects. The Pairs
 * table carries the pairing from MatchComponents to ResolveReferences, which has no other way to
 * find a counterpart. Reflection does the creating, copying and field walking, so a component type
 * has to be registered to take part. The loaded copy serves as the source throughout and is
 * destroyed once nothing more is read from it.
 */
#include "core/format/JsonPrefab.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <typeindex>
#include <utility>

#include "core/DBug.h"
#include "core/SystemModule.h"
#include "core/TransformExtension.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AttributeSet.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeInfo.h"
#include "platform/assets/AssetBundleReference.h"

namespace Quorvanta::Json::Prefabs {

QV_REGISTER_TYPES(JsonPrefab) {
  // Only the record's data is registered; the static recursion counters stay invisible to
  // reflection.
  engine::RegisterClass<JsonPrefab>("Quorvanta.Json.Prefabs.JsonPrefab", kSystemModule, registry)
      .Field("prefabId", &JsonPrefab::prefabId)
      .Field("gos", &JsonPrefab::gos)
      .Field("identifiers", &JsonPrefab::identifiers)
      .Field("components", &JsonPrefab::components);
}

namespace {

engine::Registry& Types() {
  return engine::Registry::Instance();
}

// typeid on the dereferenced object gives its dynamic type, so a component held through a base
// pointer yields its own class. Callers treat null as an unregistered type and skip the component.
const engine::TypeInfo* ExactType(const engine::Object* object) {
  return object == nullptr ? nullptr : Types().Find(std::type_index(typeid(*object)));
}

// The sort key of a component: its registered full name (the C++ name when unregistered).
std::string TypeKey(const engine::Component* component) {
  if (component == nullptr) return {};
  const engine::TypeInfo* type = ExactType(component);
  return type != nullptr ? type->fullName() : std::string(typeid(*component).name());
}

bool IsTransform(const engine::Component* c) {
  return dynamic_cast<const engine::Transform*>(c) != nullptr;
}
// Compares the exact type, while IsTransform above also accepts classes derived from Transform.
bool IsIdentifier(const engine::Component* c) {
  return c != nullptr && typeid(*c) == typeid(JsonObjectIdentifier);
}

// Sorted by type name, stable; empty places first.
void SortByType(std::vector<engine::Component*>& list) {
  // Stability matters when an object has several components of one type: they keep their attach
  // order, so the second one on the target lines up with the second one on the source.
  std::stable_sort(list.begin(), list.end(), [](engine::Component* a, engine::Component* b) {
    // Two empty places must compare as equal, false in both directions, because the sort needs a
    // strict weak ordering.
    if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
    return TypeKey(a) < TypeKey(b);
  });
}

// Null and dead components are dropped before sorting, so the list sizes that MatchComponents
// compares count live components only.
std::vector<engine::Component*> SortedComponents(engine::SceneObject* object) {
  std::vector<engine::Component*> list;
  for (engine::Component* c : object->components()) {
    if (c != nullptr && c->alive()) list.push_back(c);
  }
  SortByType(list);
  return list;
}

// A new component of the exact type of `like` on `object`; null when the type cannot be
// created by name.
engine::Component* AttachLike(engine::SceneObject* object, const engine::Component* like) {
  const engine::TypeInfo* type = ExactType(like);
  if (type == nullptr || type->componentFactory() == nullptr) return nullptr;
  // The first call fetches the factory and the second runs it; the scene object then attaches the
  // new component.
  return object->AttachComponent(type->componentFactory()());
}

// The root, then its active descendants, depth first.
void Walk(engine::SceneObject* object, std::vector<engine::SceneObject*>& out) {
  // The root is added whatever its own active state. The check is made child by child, so an
  // inactive child also hides its active descendants: with root, A (inactive) and B under A, the
  // result is just the root.
  out.push_back(object);
  engine::Transform* t = object->transform();
  for (int32_t i = 0; i < t->childCount(); ++i) {
    engine::SceneObject* child = t->GetChild(i)->sceneObject();
    if (child != nullptr && child->activeSelf()) Walk(child, out);
  }
}

// A registered class whose namespace lies outside the engine's own.
bool IsSystemRecord(const engine::TypeInfo* type) {
  if (type == nullptr) return false;
  const std::string_view ns = type->namespaceName();
  // The dot in the prefix keeps the test to whole namespace parts: "engine.ui" is turned down
  // while "engineering" passes. Types without a namespace are turned down too.
  return !ns.empty() && ns != "engine" && ns.rfind("engine.", 0) != 0;
}

bool IsSceneObjectType(std::type_index type) {
  return type == std::type_index(typeid(engine::SceneObject));
}
bool IsComponentType(std::type_index type) {
  const engine::TypeInfo* info = Types().Find(type);
  return info != nullptr && info->isComponent();
}

}  // namespace

std::vector<JsonObjectIdentifier*> CollectIdentifiers(engine::SceneObject* root) {
  std::vector<JsonObjectIdentifier*> result;
  if (root == nullptr) return result;
  std::vector<engine::SceneObject*> objects;
  Walk(root, objects);
  for (engine::SceneObject* o : objects) {
    // A skipped object shifts the entries behind it, so an index into this list is not an index
    // into the Walk order.
    if (auto* id = o->GetComponent<JsonObjectIdentifier>()) result.push_back(id);
  }
  return result;
}

// --- Building a record

JsonPrefab::JsonPrefab(engine::SceneObject* root) {
  // A null root leaves an empty record, which ApplyToRoot later refuses because it has no first
  // object.
  if (root == nullptr) return;
  auto* reference = root->GetComponent<JsonPrefabReference>();
  if (reference != nullptr) prefabId = reference->PrefabId;
  std::vector<engine::SceneObject*> objects;
  Walk(root, objects);
  for (engine::SceneObject* o : objects) {
    auto* id = o->GetComponent<JsonObjectIdentifier>();
    // Building a record can change the live scene, since a missing identifier is attached to the
    // object itself. Register fills in only an empty text, so recording the same subtree again
    // keeps its identifiers.
    if (id == nullptr) id = o->AddComponent<JsonObjectIdentifier>();
    id->Register();
    // Both lists grow together, so gos[i] and identifiers[i] belong to the same object.
    gos.emplace_back(o);
    identifiers.emplace_back(id);
  }
  if (reference != nullptr) components.emplace_back(reference);
  // This is a second pass because the first one may attach identifiers; no component list grows
  // while it is being iterated here.
  for (engine::SceneObject* o : objects) {
    for (engine::Component* c : o->components()) {
      // Transforms travel inside their objects' entries; an unregistered type cannot be
      // written.
      if (c == nullptr || IsTransform(c) || ExactType(c) == nullptr) continue;
      // The root's reference is already in the list, and references on descendants are left out. A
      // lone root with a transform, an identifier, a reference and one other registered component
      // gives two entries: the reference, then that component.
      if (typeid(*c) == typeid(JsonObjectIdentifier) || typeid(*c) == typeid(JsonPrefabReference))
        continue;
      components.emplace_back(c);
    }
  }
}

// --- Applying a record

bool JsonPrefab::ApplyToRoot(engine::SceneObject* target, bool hard, std::string* error) {
  // The first object of the record stands for the whole loaded copy. Both it and the target are
  // checked before anything is changed.
  engine::SceneObject* sourceRoot = gos.empty() ? nullptr : gos.front().get();
  if (target == nullptr || sourceRoot == nullptr) {
    if (error) *error = target == nullptr ? "no target object" : "the template has no objects";
    return false;
  }
  // The identifier has to exist before CollectIdentifiers runs, because objects without one are
  // skipped; this way the target itself is the first entry of targetIds.
  if (target->GetComponent<JsonObjectIdentifier>() == nullptr)
    target->AddComponent<JsonObjectIdentifier>();
  if (target->GetComponent<JsonPrefabReference>() == nullptr)
    target->AddComponent<JsonPrefabReference>();

  std::vector<JsonObjectIdentifier*> targetIds = CollectIdentifiers(target);
  const std::vector<JsonObjectIdentifier*> sourceIds = CollectIdentifiers(sourceRoot);
  // Taking over the template root's identifier lets MatchObjects recognise the two roots as the
  // same object instead of creating a second root.
  if (auto* sourceRootId = sourceRoot->GetComponent<JsonObjectIdentifier>()) {
    target->GetComponent<JsonObjectIdentifier>()->uniqueIdentifier = sourceRootId->uniqueIdentifier;
  }

  std::string matchError;
  if (!MatchObjects(targetIds, sourceIds, &matchError)) {
    engine::Log::Error(matchError);
    // The loaded copy is not left standing beside the half-matched target.
    engine::Object::Destroy(sourceRoot);
    if (error) *error = std::move(matchError);
    return false;
  }
  // All components must be in the table before references are resolved, since a field on the first
  // object may point to a component on the last one.
  Pairs pairs;
  MatchComponents(targetIds, sourceIds, hard, pairs);
  ResolveReferences(pairs);
  if (!targetIds.empty() && targetIds.front() != nullptr)
    ResurrectChildrenOf(targetIds.front()->sceneObject());
  ResurrectChildrenOf(target);
  engine::Object::Destroy(sourceRoot);
  return true;
}

// Works in two passes when the counts differ: first an object is made for each source identifier
// the target lacks, then objects are placed under their parents. Creating first means a parent can
// be found wherever it stands in the list. With source r, a, b and target r, a, an object b is
// made and then parented. With source r, a and target r, a, x, the object x has no source and the
// call fails.
bool JsonPrefab::MatchObjects(std::vector<JsonObjectIdentifier*>& target,
                              const std::vector<JsonObjectIdentifier*>& source,
                              std::string* error) {
  // With equal counts no object is created, moved or compared by identifier.
  if (target.size() == source.size()) return true;
  const auto findIn = [](const std::vector<JsonObjectIdentifier*>& list,
                         const std::string& text) -> JsonObjectIdentifier* {
    for (JsonObjectIdentifier* id : list) {
      // An empty identifier is never a match here, so a source object without an identifier text
      // gets a newly made object.
      if (id != nullptr && !id->uniqueIdentifier.empty() && id->uniqueIdentifier == text) return id;
    }
    return nullptr;
  };
  for (JsonObjectIdentifier* s : source) {
    if (findIn(target, s->uniqueIdentifier) != nullptr) continue;
    engine::SceneObject* made = engine::SceneObject::Create(s->sceneObject()->name());
    auto* id = made->AddComponent<JsonObjectIdentifier>();
    id->uniqueIdentifier = s->uniqueIdentifier;
    target.push_back(id);
  }
  for (JsonObjectIdentifier* t : target) {
    JsonObjectIdentifier* s = nullptr;
    for (JsonObjectIdentifier* candidate : source) {
      if (candidate->uniqueIdentifier == t->uniqueIdentifier) {
        s = candidate;
        break;
      }
    }
    if (s == nullptr) {
      if (error) *error = "No identifier found with id " + t->uniqueIdentifier;
      return false;
    }
    engine::Transform* sourceParent = s->transform()->parent();
    // A source object without a parent gives no placement, so its counterpart, normally the target
    // root, keeps its place in the scene.
    if (sourceParent == nullptr) continue;
    auto* parentId = sourceParent->sceneObject()->GetComponent<JsonObjectIdentifier>();
    const std::string parentText = parentId != nullptr ? parentId->uniqueIdentifier : std::string();
    JsonObjectIdentifier* targetParent = nullptr;
    for (JsonObjectIdentifier* candidate : target) {
      if (candidate->uniqueIdentifier == parentText) {
        targetParent = candidate;
        break;
      }
    }
    if (targetParent == nullptr) {
      if (error) *error = "No identifier found with id " + parentText;
      return false;
    }
    // An object never becomes its own ancestor, even with repeated identifiers.
    if (targetParent->transform()->IsChildOf(t->transform())) continue;
    // The transfer follows the parenting so that the template's transform values are the last ones
    // written.
    t->transform()->SetParent(targetParent->transform(), true);
    TransformExtensions::TransferTransform(t->transform(), s->transform());
  }
  return true;
}

void JsonPrefab::MatchComponents(const std::vector<JsonObjectIdentifier*>& target,
                                 const std::vector<JsonObjectIdentifier*>& source, bool hard,
                                 Pairs& pairs) {
  // Objects are paired by their position in the two lists, up to the end of the shorter one.
  for (size_t p = 0; p < target.size() && p < source.size(); ++p) {
    engine::SceneObject* targetObject = target[p]->sceneObject();
    engine::SceneObject* sourceObject = source[p]->sceneObject();
    const std::vector<engine::Component*> sourceList = SortedComponents(sourceObject);
    std::vector<engine::Component*> targetList = SortedComponents(targetObject);

    // Lists of equal size are paired by sorted position without a type check here; CopyValues and
    // ResolveReferences both ignore a pair whose exact types differ.
    if (targetList.size() != sourceList.size()) {
      // The lists differ: each source component pairs with the first unpaired target
      // component of its exact type, and one of that type, holding the source's values,
      // is created where there is none. Target components without a counterpart stay
      // on the object as they are, so that nothing the target holds is lost.
      std::vector<engine::Component*> paired(sourceList.size(), nullptr);
      // Marks target components already taken, so that no two source components share one. If the
      // source has types Light, Light, Mesh and the target Light, Mesh, the first Light takes
      // place 0, the second gets a new component, and Mesh takes place 1.
      std::vector<bool> used(targetList.size(), false);
      for (size_t i = 0; i < sourceList.size(); ++i) {
        const engine::Component* s = sourceList[i];
        for (size_t j = 0; j < targetList.size(); ++j) {
          if (!used[j] && typeid(*targetList[j]) == typeid(*s)) {
            used[j] = true;
            paired[i] = targetList[j];
            break;
          }
        }
        if (paired[i] != nullptr || IsTransform(s)) continue;
        try {
          engine::Component* made = AttachLike(targetObject, s);
          // A new component receives the template's values even without hard, as it has none of
          // its own worth keeping.
          if (made != nullptr) JsonComponentExtensions::CopyValues(made, s);
          paired[i] = made;
        } catch (const std::exception& e) {
          DBUG(LogWarning(std::string("JSON template: a component was not created: ") + e.what(),
                          Keys::JSON));
        }
      }
      // From here targetList runs parallel to sourceList: entry i is the counterpart of source i,
      // or null. Unpaired target components drop out of the list but not off the object.
      targetList = std::move(paired);
    }

    for (size_t i = 0; i < targetList.size() && i < sourceList.size(); ++i) {
      engine::Component* s = sourceList[i];
      // Identifiers are neither copied nor given a key in this loop.
      if (IsIdentifier(s)) continue;
      engine::Component* t = targetList[i];
      try {
        if (t != nullptr) {
          // Without hard an existing component keeps its plain values, but the pair is still
          // recorded below, so ResolveReferences will still set its public reference fields.
          if (hard) {
            if (IsTransform(t) && IsTransform(s)) {
              TransformExtensions::TransferTransform(static_cast<engine::Transform*>(t),
                                                     static_cast<const engine::Transform*>(s));
            } else {
              JsonComponentExtensions::CopyValues(t, s);
            }
          }
        } else if (!IsTransform(s)) {
          t = AttachLike(targetObject, s);
          if (t != nullptr) JsonComponentExtensions::CopyValues(t, s);
          targetList[i] = t;
        }
      } catch (const std::exception& e) {
        DBUG(LogWarning(std::string("JSON template: a component was not copied: ") + e.what(),
                        Keys::JSON));
      }
      // Keys run without gaps from 0 to count - 1, which ResolveReferences relies on; the third
      // pair gets key 2. A pair is recorded even when its target is null. Transforms get keys as
      // well, because a scene object's counterpart is found through its transform.
      const int32_t k = pairs.count++;
      pairs.sourceByKey[k] = s;
      pairs.targetByKey[k] = t;
      pairs.keyBySource.emplace(s, k);
    }
  }
}

// --- Reference resolution

namespace {

// The counterpart in the target of a source component, or null.
engine::Object* CounterpartOf(
    const engine::Object* sourceValue,
    const std::unordered_map<const engine::Component*, int32_t>& keys,
    const std::unordered_map<int32_t, engine::Ref<engine::Component>>& targets) {
  // Goes from component to key and from key to target. Null can mean that the value is not a
  // component, lies outside the template, or has a counterpart that was not created or no longer
  // exists.
  const auto* component = dynamic_cast<const engine::Component*>(sourceValue);
  if (component == nullptr) return nullptr;
  const auto key = keys.find(component);
  if (key == keys.end()) return nullptr;
  const auto target = targets.find(key->second);
  return target == targets.end() ? nullptr : target->second.get();
}

}  // namespace

void JsonPrefab::ResolveReferences(const Pairs& pairs) {
  for (int32_t k = 0; k < pairs.count; ++k) {
    const auto t = pairs.targetByKey.find(k);
    const auto s = pairs.sourceByKey.find(k);
    if (t == pairs.targetByKey.end() || s == pairs.sourceByKey.end()) continue;
    engine::Component* target = t->second.get();
    const engine::Component* source = s->second.get();
    if (target == nullptr || source == nullptr || IsTransform(target)) continue;
    // The fields of both sides are walked with a single type description, so the exact types have
    // to be equal.
    if (typeid(*target) != typeid(*source)) continue;
    const engine::TypeInfo* type = ExactType(target);
    if (type == nullptr) continue;
    // ResolveFields leaves the counter raised when it returns, and an exception may leave it
    // higher still, so every pair starts again from zero.
    recursion = 0;
    try {
      ResolveFields(type->FromObject(*target),
                    type->FromObject(const_cast<engine::Component&>(*source)), *type, pairs);
    } catch (const std::exception& e) {
      DBUG(LogWarning(std::string("JSON template: a reference was not resolved: ") + e.what(),
                      Keys::JSON));
    }
  }
}

// Walks the public fields of one object or record and sets the target's references from what the
// source's fields point to. The depth counter ends the walk when records refer to each other in a
// circle. With the limit at 16, the call entered at count 16 still runs and raises it to 17, and
// the next nested call returns at once.
void JsonPrefab::ResolveFields(void* obj, const void* sourceObj, const engine::TypeInfo& type,
                               const Pairs& pairs) {
  if (obj == nullptr || sourceObj == nullptr || recursion > recursionLimit) return;
  const int32_t level = ++recursion;

  const auto mapComponent = [&](const engine::Object* value) -> engine::Object* {
    return CounterpartOf(value, pairs.keyBySource, pairs.targetByKey);
  };
  // A scene object maps through its transform; null when it lies outside the template.
  const auto mapSceneObject = [&](const engine::Object* value) -> engine::Object* {
    const auto* object = dynamic_cast<const engine::SceneObject*>(value);
    if (object == nullptr) return nullptr;
    engine::Object* transform = mapComponent(object->transform());
    auto* counterpart = dynamic_cast<engine::Component*>(transform);
    return counterpart != nullptr ? counterpart->sceneObject() : nullptr;
  };
  const auto deeper = [&](const engine::DynamicRecord& value, const engine::DynamicRecord& from) {
    if (!value.object || !from.object || value.type != from.type) return;
    const engine::TypeInfo* recordType = Types().Find(value.type);
    if (!IsSystemRecord(recordType)) return;
    ResolveFields(value.object.get(), from.object.get(), *recordType, pairs);
    // Puts the depth back after a nested record, so sibling fields start from the same level
    // instead of adding up.
    recursion = level;
  };

  for (const engine::MemberInfo* member : type.members()) {
    if (!member->isField() || !member->isPublic()) continue;
    // An inherited field is addressed relative to the base that declares it, and that part may lie
    // at another address than the whole object, so both pointers are converted first.
    void* self = member->isStatic() ? nullptr : type.UpcastTo(obj, member->declaringType());
    const void* sourceSelf =
        member->isStatic() ? nullptr : type.UpcastTo(sourceObj, member->declaringType());
    if (!member->isStatic() && (self == nullptr || sourceSelf == nullptr)) continue;
    void* field = member->Address(self);
    const void* sourceField = member->Address(sourceSelf);
    if (field == nullptr || sourceField == nullptr) continue;
    const engine::TypeDesc& desc = member->type();

    switch (desc.kind()) {
      case engine::TypeKind::ObjectRef: {
        const engine::Object* value = desc.GetObject(sourceField);
        if (IsSceneObjectType(desc.targetType())) {
          if (value == nullptr) {
            desc.SetObject(field, nullptr);
          } else if (engine::Object* mapped = mapSceneObject(value)) {
            desc.SetObject(field, mapped);
          }
          // A scene object outside the template: the field keeps its value.
        } else if (IsComponentType(desc.targetType())) {
          // A component reference without a counterpart becomes null, unlike a scene object
          // reference, which keeps its value.
          desc.SetObject(field, value == nullptr ? nullptr : mapComponent(value));
        }
        break;
      }
      case engine::TypeKind::List: {
        const engine::TypeDesc* element = desc.element();
        if (element == nullptr) break;
        if (element->kind() == engine::TypeKind::ObjectRef &&
            (IsComponentType(element->targetType()) || IsSceneObjectType(element->targetType()))) {
          const bool objects = IsSceneObjectType(element->targetType());
          std::vector<const engine::Object*> sourceValues;
          engine::ForEachElement(desc, sourceField, [&](const void* e) {
            sourceValues.push_back(element->GetObject(e));
          });
          // An empty target list first takes the source's elements to gain its length; the loop
          // below then replaces those that have counterparts.
          if (desc.Size(field) == 0 && !sourceValues.empty()) desc.Copy(field, sourceField);
          std::vector<engine::Object*> current;
          engine::ForEachElement(desc, field,
                                 [&](const void* e) { current.push_back(element->GetObject(e)); });
          // The old elements were gathered in current beforehand, because the list is emptied and
          // rebuilt. Its length stays that of current: with two elements in the target and three
          // in the source, two come back, mapped from the source's first two.
          desc.Clear(field);
          for (size_t i = 0; i < current.size(); ++i) {
            engine::Object* next = nullptr;
            if (objects) {
              // A scene object element falls back to its present value when the source's has no
              // counterpart.
              next = current[i];
              if (i < sourceValues.size()) {
                if (engine::Object* mapped = mapSceneObject(sourceValues[i])) next = mapped;
              }
            } else if (i < sourceValues.size()) {
              next = mapComponent(sourceValues[i]);
            }
            engine::AppendElement(desc, field, [&](void* e) {
              element->SetObject(e, next);
              return true;
            });
          }
        } else if (element->kind() == engine::TypeKind::SharedRecord) {
          std::vector<engine::DynamicRecord> records;
          engine::ForEachElement(desc, field,
                                 [&](const void* e) { records.push_back(element->GetRecord(e)); });
          for (const engine::DynamicRecord& record : records)
            deeper(record, record);
        }
        // Lists of plain values are left as they are.
        break;
      }
      case engine::TypeKind::SharedRecord:
        deeper(desc.GetRecord(field), desc.GetRecord(sourceField));
        break;
      default:
        // Values of structure type, texts, numbers, enumerations: nothing to resolve.
        break;
    }
  }
}

// --- Helpers

void JsonPrefab::ResurrectChildrenOf(engine::SceneObject* go) {
  if (go == nullptr) return;
  for (WebPlatform::AssetBundleReference* reference :
       go->GetComponentsInChildren<WebPlatform::AssetBundleReference>()) {
    reference->Resurrect();
  }
}

void JsonPrefab::DestroyObject(engine::Object* object) {
  if (object == nullptr || dynamic_cast<engine::Transform*>(object) != nullptr) return;
  engine::Object::Destroy(object);
}

bool JsonPrefab::FindDeprecatedMethod(const engine::TypeInfo& type) {
  // declaredMethods lists one level only, so the walk over the hierarchy is what makes an
  // inherited deprecated method count. The first mark found ends the search.
  for (const engine::TypeInfo* level : type.hierarchy()) {
    for (const engine::MethodInfo* method : level->declaredMethods()) {
      if (method->attributes().Has(engine::attributes::kDeprecated)) return true;
    }
  }
  return false;
}

engine::Component* JsonPrefab::FindComponentWithIdentifier(
    const std::string& identifier, const std::vector<engine::Component*>& components,
    std::string* error) {
  for (engine::Component* c : components) {
    if (c == nullptr || c->sceneObject() == nullptr) continue;
    auto* id = c->sceneObject()->GetComponent<JsonObjectIdentifier>();
    // With repeated identifiers the earliest component in the list wins. An empty identifier
    // matches an object whose own text is empty.
    if (id != nullptr && id->uniqueIdentifier == identifier) return c;
  }
  if (error) *error = "No component found with id " + identifier;
  return nullptr;
}

engine::SceneObject* JsonPrefab::Instantiate(const std::string&) {
  return nullptr;
}

// --- Copying values

engine::Component* JsonComponentExtensions::CopyValues(engine::Component* comp,
                                                       const engine::Component* other) {
  if (comp == nullptr || other == nullptr || typeid(*comp) != typeid(*other)) return nullptr;
  const engine::TypeInfo* type = ExactType(comp);
  if (type == nullptr) return nullptr;
  void* destination = type->FromObject(*comp);
  const void* source = type->FromObject(const_cast<engine::Component&>(*other));
  if (destination == nullptr || source == nullptr) return nullptr;
  // Fields are copied shallowly, so a copied component reference still points into the source
  // until ResolveReferences redirects it. Properties go through their getter and setter, which may
  // run code of the component.
  for (const engine::MemberInfo* member : type->declaredMembers()) {
    if (member->isStatic() || !member->canWrite() || !member->canRead()) continue;
    // Each member has its own try block, so one that throws is logged and the rest are still
    // copied; the component is returned either way.
    try {
      if (member->isField()) {
        member->type().Copy(member->Address(destination), member->Address(source));
      } else {
        member->Set(destination, member->Get(source));
      }
    } catch (const std::exception& e) {
      DBUG(LogWarning("JSON template: " + member->name() + " was not copied: " + e.what(),
                      Keys::JSON));
    }
  }
  return comp;
}

}  // namespace Quorvanta::Json::Prefabs
