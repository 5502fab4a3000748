#include "engine/physics/ColliderIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/PoseEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaySlab.h"
#include "engine/physics/SphereCollider.h"

namespace engine::detail {

namespace {

constexpr int32_t kLeafSize = 4;

// The collider kinds whose shape the index can follow from their settings.
enum class Kind : uint8_t { Unknown, Box, Sphere, Capsule, Other };

struct Entry {
  Collider* collider = nullptr;  // null once removed
  Kind kind = Kind::Unknown;
  uint64_t order = 0;  // creation order
  Vector3 min;         // world bounds, padded
  Vector3 max;
  uint64_t settings = 0;  // hash of the shape settings the bounds were made from
  int32_t leaf = -1;      // the node holding it; -1 while loose
  bool anywhere = false;  // a candidate of every query
  bool placed = false;    // bounds computed at least once
  bool queued = false;
  bool trigger = false;
  bool inLoose = false;  // listed in `loose` (it may also sit in a leaf, which skips it)
  bool waiting = false;  // had no living object when last looked at
};

struct Node {
  Vector3 min;
  Vector3 max;
  int32_t parent = -1;
  int32_t left = -1;  // children; -1 for a leaf
  int32_t right = -1;
  int32_t first = 0;  // a leaf's items in `items`
  int32_t count = 0;
};

struct Index {
  std::vector<Entry> entries;
  std::vector<Node> nodes;
  std::vector<int32_t> items;  // entry slots, by leaf
  std::vector<int32_t> loose;  // entry slots outside the hierarchy
  std::vector<int32_t> queue;  // entry slots whose bounds need computing again
  std::vector<Collider*> triggers;
  // Keyed by the collider as a component, so that a pose change finds the colliders among
  // an object's components without a dynamic cast per component.
  std::unordered_map<const Component*, int32_t> slots;
  uint64_t nextOrder = 1;
  uint64_t sweptEpoch = 0;  // ColliderSettingsEpoch() when the settings were last compared
  // Transforms whose subtree was queued since the last query.
  std::unordered_set<const Transform*> marked;
  bool triggersDirty = true;
  uint64_t version = 1;
  std::vector<const Collider*> switchedOff;  // sorted
  size_t live = 0;
  size_t dead = 0;
};

// Never freed: colliders of the last world are destroyed after static destructors run.
Index& Idx() {
  static auto* index = new Index();
  return *index;
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 Min(const Vector3& a, const Vector3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Max(const Vector3& a, const Vector3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Add(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  void Add(const Vector3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
};

Kind KindOf(const Collider& c) {
  const std::type_info& type = typeid(c);
  if (type == typeid(BoxCollider)) return Kind::Box;
  if (type == typeid(SphereCollider)) return Kind::Sphere;
  if (type == typeid(CapsuleCollider)) return Kind::Capsule;
  return Kind::Other;
}

// Every setting the collider's world shape is made from, and its trigger flag.
uint64_t SettingsOf(const Collider& c, Kind kind) {
  Hasher hash;
  hash.Add(c.isTrigger ? 1.0f : 0.0f);
  switch (kind) {
    case Kind::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      hash.Add(box.center);
      hash.Add(box.size);
      break;
    }
    case Kind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      hash.Add(sphere.center);
      hash.Add(sphere.radius);
      break;
    }
    case Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      hash.Add(capsule.center);
      hash.Add(capsule.radius);
      hash.Add(capsule.height);
      hash.Add(static_cast<float>(capsule.direction));
      break;
    }
    default:
      break;
  }
  return hash.h;
}

int32_t SlotOf(const Index& index, const Collider* collider) {
  const auto found = index.slots.find(static_cast<const Component*>(collider));
  return found == index.slots.end() ? -1 : found->second;
}

void Queue(Index& index, int32_t slot) {
  Entry& e = index.entries[static_cast<size_t>(slot)];
  if (e.queued || !e.collider) return;
  e.queued = true;
  index.queue.push_back(slot);
}

// Every collider under a moved transform needs its bounds again. A transform already
// marked since the last query had its subtree queued (a collider added under it since is
// queued by its own creation, a child moved in by its own move).
void OnPoseChanged(Transform& moved) {
  Index& index = Idx();
  if (index.live == 0 || index.marked.count(&moved) != 0) return;
  std::vector<Transform*> stack{&moved};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (!index.marked.insert(t).second) continue;
    const SceneObject* object = t->sceneObject();
    if (!object || !object->alive()) continue;
    for (const Component* c : object->components()) {
      if (const auto found = index.slots.find(c); found != index.slots.end()) {
        Queue(index, found->second);
        ++index.version;
      }
    }
    for (int32_t i = 0; i < t->childCount(); ++i)
      stack.push_back(t->GetChild(i));
  }
}

void FitLeaf(Index& index, Node& node) {
  node.min = Vector3(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
  node.max = Vector3(-Mathf::Infinity, -Mathf::Infinity, -Mathf::Infinity);
  for (int32_t i = node.first; i < node.first + node.count; ++i) {
    const Entry& e = index.entries[static_cast<size_t>(index.items[static_cast<size_t>(i)])];
    if (!e.collider) continue;
    node.min = Min(node.min, e.min);
    node.max = Max(node.max, e.max);
  }
}

// Grows the leaf and its ancestors to hold their items' current bounds (they never
// shrink until the next rebuild).
void Refit(Index& index, int32_t leaf) {
  FitLeaf(index, index.nodes[static_cast<size_t>(leaf)]);
  for (int32_t n = index.nodes[static_cast<size_t>(leaf)].parent; n >= 0;
       n = index.nodes[static_cast<size_t>(n)].parent) {
    Node& node = index.nodes[static_cast<size_t>(n)];
    const Node& l = index.nodes[static_cast<size_t>(node.left)];
    const Node& r = index.nodes[static_cast<size_t>(node.right)];
    node.min = Min(l.min, r.min);
    node.max = Max(l.max, r.max);
  }
}

// Computes an entry's bounds and trigger flag again from its collider.
void Refresh(Index& index, int32_t slot) {
  Entry& e = index.entries[static_cast<size_t>(slot)];
  e.queued = false;
  Collider* c = e.collider;
  if (!c) return;
  const bool wasTrigger = e.trigger;
  e.trigger = c->isTrigger;
  if (e.trigger != wasTrigger) index.triggersDirty = true;
  const SceneObject* object = c->sceneObject();
  e.waiting = !c->alive() || !object || !object->alive() || !c->transform();
  if (e.kind == Kind::Unknown && !e.waiting) e.kind = KindOf(*c);
  e.settings = SettingsOf(*c, e.kind);
  // Mesh colliders and the rest can change shape unseen: every query looks at them.
  bool anywhere = e.waiting || e.kind == Kind::Other || e.kind == Kind::Unknown;
  if (!anywhere) {
    const Bounds bounds = c->cachedShape().bounds;
    const Vector3 mn = bounds.min();
    const Vector3 mx = bounds.max();
    if (Finite(mn) && Finite(mx)) {
      // Pads the box so that rounding in the callers' own box arithmetic stays inside.
      const float reach = std::max({std::fabs(mn.x), std::fabs(mn.y), std::fabs(mn.z),
                                    std::fabs(mx.x), std::fabs(mx.y), std::fabs(mx.z)});
      const float pad = 1e-4f + reach * 1e-5f;
      e.min = mn - Vector3(pad, pad, pad);
      e.max = mx + Vector3(pad, pad, pad);
    } else {
      anywhere = true;
    }
  }
  e.placed = true;
  if (anywhere && !e.inLoose) {
    // Out of its leaf: the leaf keeps the slot but skips it by the flag.
    e.inLoose = true;
    index.loose.push_back(slot);
  }
  e.anywhere = anywhere;
  if (!anywhere && e.leaf >= 0) Refit(index, e.leaf);
}

void Rebuild(Index& index) {
  // Compacts the entries, keeping creation order.
  std::vector<Entry> entries;
  entries.reserve(index.live);
  for (Entry& e : index.entries) {
    if (!e.collider) continue;
    e.leaf = -1;
    e.inLoose = false;
    index.slots[static_cast<const Component*>(e.collider)] = static_cast<int32_t>(entries.size());
    entries.push_back(e);
  }
  index.entries = std::move(entries);
  index.dead = 0;
  index.nodes.clear();
  index.items.clear();
  index.loose.clear();
  for (size_t i = 0; i < index.entries.size(); ++i) {
    Entry& e = index.entries[i];
    if (e.anywhere || !e.placed || e.queued) {
      e.inLoose = true;
      index.loose.push_back(static_cast<int32_t>(i));
    } else
      index.items.push_back(static_cast<int32_t>(i));
  }
  if (index.items.empty()) return;
  struct Task {
    int32_t node;
    int32_t begin;
    int32_t end;
  };
  index.nodes.push_back(Node{});
  std::vector<Task> tasks{{0, 0, static_cast<int32_t>(index.items.size())}};
  auto centre = [&index](int32_t slot, int axis) {
    const Entry& e = index.entries[static_cast<size_t>(slot)];
    return e.min[axis] + e.max[axis];
  };
  while (!tasks.empty()) {
    const Task task = tasks.back();
    tasks.pop_back();
    if (task.end - task.begin <= kLeafSize) {
      Node& leaf = index.nodes[static_cast<size_t>(task.node)];
      leaf.first = task.begin;
      leaf.count = task.end - task.begin;
      for (int32_t i = task.begin; i < task.end; ++i)
        index.entries[static_cast<size_t>(index.items[static_cast<size_t>(i)])].leaf = task.node;
      continue;
    }
    // Splits at the median centre along the longest axis of the centres.
    Vector3 lo(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
    Vector3 hi = -lo;
    for (int32_t i = task.begin; i < task.end; ++i) {
      const Entry& e = index.entries[static_cast<size_t>(index.items[static_cast<size_t>(i)])];
      lo = Min(lo, e.min + e.max);
      hi = Max(hi, e.min + e.max);
    }
    const Vector3 extent = hi - lo;
    const int axis =
        extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const int32_t mid = task.begin + (task.end - task.begin) / 2;
    std::nth_element(index.items.begin() + task.begin, index.items.begin() + mid,
                     index.items.begin() + task.end,
                     [&](int32_t a, int32_t b) { return centre(a, axis) < centre(b, axis); });
    const auto left = static_cast<int32_t>(index.nodes.size());
    index.nodes.push_back(Node{});
    index.nodes.push_back(Node{});
    index.nodes[static_cast<size_t>(task.node)].left = left;
    index.nodes[static_cast<size_t>(task.node)].right = left + 1;
    index.nodes[static_cast<size_t>(left)].parent = task.node;
    index.nodes[static_cast<size_t>(left + 1)].parent = task.node;
    tasks.push_back({left, task.begin, mid});
    tasks.push_back({left + 1, mid, task.end});
  }
  // Boxes bottom up: children always come after their parent.
  for (size_t n = index.nodes.size(); n-- > 0;) {
    Node& node = index.nodes[n];
    if (node.left < 0) {
      FitLeaf(index, node);
    } else {
      node.min = Min(index.nodes[static_cast<size_t>(node.left)].min,
                     index.nodes[static_cast<size_t>(node.right)].min);
      node.max = Max(index.nodes[static_cast<size_t>(node.left)].max,
                     index.nodes[static_cast<size_t>(node.right)].max);
    }
  }
}

// Queues every collider whose settings differ from those its bounds were made from.
void Sweep(Index& index) {
  for (size_t i = 0; i < index.entries.size(); ++i) {
    const Entry& e = index.entries[i];
    if (!e.collider || e.queued || e.waiting) continue;
    if (SettingsOf(*e.collider, e.kind) != e.settings) Queue(index, static_cast<int32_t>(i));
  }
}

// Brings the index up to date with every change since the last query: poses as they
// were followed, settings by comparing them all once any was written.
void Sync() {
  Index& index = Idx();
  if (const uint64_t epoch = ColliderSettingsEpoch(); epoch != index.sweptEpoch) {
    Sweep(index);
    index.sweptEpoch = epoch;
  }
  // A collider waiting for its object is looked at again on every query.
  for (const int32_t slot : index.loose) {
    const Entry& e = index.entries[static_cast<size_t>(slot)];
    if (e.collider && e.waiting) Queue(index, slot);
  }
  // Refresh may append to `loose` but never to `queue`.
  for (const int32_t slot : index.queue)
    Refresh(index, slot);
  index.queue.clear();
  // Clearing a hash set wipes its whole bucket array, even when empty, and a frame makes
  // many queries.
  if (!index.marked.empty()) index.marked.clear();
  size_t outside = 0;
  for (const int32_t slot : index.loose)
    if (!index.entries[static_cast<size_t>(slot)].anywhere) ++outside;
  if (outside > 64 + index.live / 8 || index.dead > 64 + index.live / 2) Rebuild(index);
}

bool RayMeets(const Vector3& mn, const Vector3& mx, const Vector3& o, const Vector3& d,
              float maxDistance) {
  float tNear = 0.0f;
  float tFar = std::numeric_limits<float>::infinity();
  return RaySlab(o.x, d.x, mn.x, mx.x, tNear, tFar) && RaySlab(o.y, d.y, mn.y, mx.y, tNear, tFar) &&
         RaySlab(o.z, d.z, mn.z, mx.z, tNear, tFar) && tNear <= maxDistance;
}

bool BoxMeets(const Vector3& mn, const Vector3& mx, const Vector3& qmn, const Vector3& qmx) {
  return mn.x <= qmx.x && mx.x >= qmn.x && mn.y <= qmx.y && mx.y >= qmn.y && mn.z <= qmx.z &&
         mx.z >= qmn.z;
}

// Every live entry of the hierarchy whose box (grown by `grow`) passes `meets`, and the
// loose ones, in creation order.
template <class Meets>
void Collect(float grow, Meets&& meets, std::vector<Collider*>& out) {
  Sync();
  Index& index = Idx();
  std::vector<const Entry*> found;
  const Vector3 g(grow, grow, grow);
  auto take = [&](const Entry& e) {
    if (!e.collider) return;
    if (e.anywhere || !e.placed || meets(e.min - g, e.max + g)) found.push_back(&e);
  };
  for (const int32_t slot : index.loose)
    take(index.entries[static_cast<size_t>(slot)]);
  if (!index.nodes.empty()) {
    std::vector<int32_t> stack{0};
    while (!stack.empty()) {
      const Node& node = index.nodes[static_cast<size_t>(stack.back())];
      stack.pop_back();
      if (!meets(node.min - g, node.max + g)) continue;
      if (node.left >= 0) {
        stack.push_back(node.left);
        stack.push_back(node.right);
        continue;
      }
      for (int32_t i = node.first; i < node.first + node.count; ++i) {
        const Entry& e = index.entries[static_cast<size_t>(index.items[static_cast<size_t>(i)])];
        if (!e.inLoose) take(e);  // a listed one is taken from `loose`
      }
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Entry* a, const Entry* b) { return a->order < b->order; });
  out.clear();
  out.reserve(found.size());
  for (const Entry* e : found)
    out.push_back(e->collider);
}

}  // namespace

uint64_t& ColliderSettingsEpoch() {
  static uint64_t epoch = 1;
  return epoch;
}

void ColliderIndex::Add(Collider* collider) {
  Index& index = Idx();
  PoseChangeListener() = &OnPoseChanged;
  const auto slot = static_cast<int32_t>(index.entries.size());
  index.slots[static_cast<const Component*>(collider)] = slot;
  Entry e;
  e.collider = collider;
  e.order = index.nextOrder++;
  index.entries.push_back(e);
  index.loose.push_back(slot);
  index.queue.push_back(slot);
  index.entries.back().queued = true;
  index.entries.back().inLoose = true;
  ++index.live;
  ++index.version;
  // A copy of a collider that was off starts off.
  if (!collider->enabled()) Switched(collider, false);
}

void ColliderIndex::Remove(Collider* collider) {
  Index& index = Idx();
  const int32_t slot = SlotOf(index, collider);
  if (slot < 0 || static_cast<size_t>(slot) >= index.entries.size()) return;
  Entry& e = index.entries[static_cast<size_t>(slot)];
  if (e.collider != collider) return;
  if (e.trigger) index.triggersDirty = true;
  e.collider = nullptr;
  index.slots.erase(static_cast<const Component*>(collider));
  --index.live;
  ++index.dead;
  ++index.version;
  Switched(collider, true);
}

void ColliderIndex::RayCandidates(const Vector3& origin, const Vector3& direction, float grow,
                                  float maxDistance, std::vector<Collider*>& out) {
  // Slack for the callers' own rounding of the entry distance.
  const float limit = maxDistance + 1e-3f + std::fabs(maxDistance) * 1e-5f;
  Collect(
      grow * (1.0f + 1e-5f),
      [&](const Vector3& mn, const Vector3& mx) {
        return RayMeets(mn, mx, origin, direction, limit);
      },
      out);
}

void ColliderIndex::BoxCandidates(const Bounds& box, std::vector<Collider*>& out) {
  const Vector3 qmn = box.min();
  const Vector3 qmx = box.max();
  if (!Finite(qmn) || !Finite(qmx)) {
    // No box test is trustworthy here: every collider is a candidate.
    Collect(
        0.0f, [](const Vector3&, const Vector3&) { return true; }, out);
    return;
  }
  Collect(
      0.0f, [&](const Vector3& mn, const Vector3& mx) { return BoxMeets(mn, mx, qmn, qmx); }, out);
}

uint64_t ColliderIndex::Order(Collider& collider) {
  const Index& index = Idx();
  const int32_t slot = SlotOf(index, &collider);
  if (slot < 0 || static_cast<size_t>(slot) >= index.entries.size()) return 0;
  return index.entries[static_cast<size_t>(slot)].order;
}

void ColliderIndex::Triggers(std::vector<Collider*>& out) {
  Sync();
  Index& index = Idx();
  if (index.triggersDirty) {
    index.triggersDirty = false;
    index.triggers.clear();
    for (const Entry& e : index.entries)
      if (e.collider && e.trigger) index.triggers.push_back(e.collider);
  }
  out = index.triggers;
}

uint64_t ColliderIndex::Version() {
  return Idx().version;
}

void ColliderIndex::Switched(const Collider* collider, bool enabled) {
  std::vector<const Collider*>& off = Idx().switchedOff;
  const auto at = std::lower_bound(off.begin(), off.end(), collider);
  const bool listed = at != off.end() && *at == collider;
  if (!enabled && !listed) off.insert(at, collider);
  if (enabled && listed) off.erase(at);
}

const std::vector<const Collider*>& ColliderIndex::SwitchedOff() {
  return Idx().switchedOff;
}

bool ColliderIndex::Unfollowed(std::vector<Collider*>& out) {
  out.clear();
  for (const Entry& e : Idx().entries) {
    if (!e.collider) continue;
    if (e.waiting || e.queued || !e.placed) return false;
    if (e.anywhere) out.push_back(e.collider);
  }
  return true;
}

}  // namespace engine::detail
