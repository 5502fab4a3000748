/*
 * Checks Delegate, a callable that can be compared and bound to an object's member, and Signal, a
 * list of delegates raised together. A delegate bound to an engine object or a shared record does
 * not keep its target alive and stops calling once the target is gone. Signal rests on delegate
 * equality for removal and on a snapshot for raising, so a change to the list made by a listener
 * counts from the next raise. Listeners can also end through a Connection or with an owner object.
 */
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Signal.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

class SignalTest : public EngineTest {};

// A listener object that is an engine object.
class Listener : public Behaviour {
 public:
  void OnValue(int v) { received.push_back(v); }
  // Stores the value negated, so received shows which member was called.
  void OnOther(int v) { received.push_back(-v); }
  void OnText(const std::string& s) { texts.push_back(s); }
  std::vector<int> received;
  std::vector<std::string> texts;
};

// A listener that is a plain shared record.
struct Record {
  void OnValue(int v) { sum += v; }
  int sum = 0;
};

// Bound delegates are equal when object and member match, even if made separately. A lambda offers
// nothing to compare, so a delegate made from one equals its copy but not a delegate made from
// another lambda with the same text.
TEST_F(SignalTest, DelegateEqualityFollowsObjectAndMember) {
  auto* a = SceneObject::Create("a")->AddComponent<Listener>();
  auto* b = SceneObject::Create("b")->AddComponent<Listener>();
  auto lambda = Delegate<int>([](int) {});
  const Delegate<int> copy = lambda;
  const struct Case {
    const char* what;
    Delegate<int> left, right;
    bool equal;
  } cases[] = {
      {"same object and member", Bind(a, &Listener::OnValue), Bind(a, &Listener::OnValue), true},
      {"other member", Bind(a, &Listener::OnValue), Bind(a, &Listener::OnOther), false},
      {"other object", Bind(a, &Listener::OnValue), Bind(b, &Listener::OnValue), false},
      {"lambda and its copy", lambda, copy, true},
      {"two equal-looking lambdas", Delegate<int>([](int) {}), Delegate<int>([](int) {}), false},
      {"lambda and a bound member", lambda, Bind(a, &Listener::OnValue), false},
      {"two empty delegates", Delegate<int>(), Delegate<int>(), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

TEST_F(SignalTest, DelegateOfDestroyedObjectIsSkippedAndEmptyDoesNothing) {
  auto* a = SceneObject::Create("a")->AddComponent<Listener>();
  Delegate<int> d = Bind(a, &Listener::OnValue);
  d(1);
  EXPECT_EQ(a->received, std::vector<int>{1});
  Object::DestroyImmediate(a->sceneObject());
  EXPECT_FALSE(d.valid());
  d(2);  // a's memory lives to the end of the frame, so a call would show here
  EXPECT_EQ(a->received, std::vector<int>{1});
  Delegate<int>().InvokeIfNotNull(3);

  auto record = std::make_shared<Record>();
  Delegate<int> r = Bind(record, &Record::OnValue);
  r(4);
  EXPECT_EQ(record->sum, 4);
  // This was the only shared_ptr, so the record is freed here; the delegate must notice that
  // without having kept it alive.
  record.reset();
  EXPECT_FALSE(r.valid());
  r(5);  // the record is gone: nothing is called
}

TEST_F(SignalTest, SignalRemovesEveryEqualRegistration) {
  auto* a = SceneObject::Create("a")->AddComponent<Listener>();
  Signal<int> signal;
  signal.Add(Bind(a, &Listener::OnValue));
  signal.Add(Bind(a, &Listener::OnValue));
  signal.Add(Bind(a, &Listener::OnOther));
  signal.Raise(1);
  EXPECT_EQ(a->received, (std::vector<int>{1, 1, -1}));
  // One call drops both OnValue registrations, so the 2 arrives once, through OnOther, as -2.
  signal.Remove(Bind(a, &Listener::OnValue));  // a fresh, equal delegate
  signal.Raise(2);
  EXPECT_EQ(a->received, (std::vector<int>{1, 1, -1, -2}));
  EXPECT_EQ(signal.count(), 1u);
}

TEST_F(SignalTest, SignalAcceptsListenersWithCompatibleParameters) {
  auto* a = SceneObject::Create("a")->AddComponent<Listener>();
  Signal<std::string> signal;
  signal += Bind(a, &Listener::OnText);  // const std::string& listener
  signal.Raise("hello");
  // Bind makes a new delegate, which is converted to the signal's parameter type again; it has to
  // equal the one added or "again" would be heard too.
  signal -= Bind(a, &Listener::OnText);
  signal.Raise("again");
  EXPECT_EQ(a->texts, std::vector<std::string>{"hello"});
}

// Changes made during a raise count from the next raise.
TEST_F(SignalTest, SignalRaisesASnapshot) {
  Signal<> signal;
  std::vector<std::string> calls;
  // Kept as named delegates because Remove needs a copy of the one added; writing the lambda out
  // again would match nothing.
  Delegate<> second = [&] { calls.push_back("second"); };
  Delegate<> added = [&] { calls.push_back("added"); };
  Delegate<> first = [&] {
    calls.push_back("first");
    signal.Remove(second);
    signal.Add(added);
  };
  signal.Add(first);
  signal.Add(second);
  signal.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  signal.Remove(first);
  signal.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
  signal.Clear();
}

TEST_F(SignalTest, ANestedRaiseSeesTheChangesOfTheOuterListenersAndTheOuterItsSnapshot) {
  Signal<int> signal;
  std::vector<std::string> calls;
  Delegate<int> second = [&](int depth) { calls.push_back("second" + std::to_string(depth)); };
  Delegate<int> first = [&](int depth) {
    calls.push_back("first" + std::to_string(depth));
    if (depth == 0) {
      // The nested raise runs before the removal and so calls both listeners with 1. Only then is
      // second removed, yet the outer raise still calls it with 0 from its own snapshot.
      signal.Raise(1);
      signal.Remove(second);
    }
  };
  signal.Add(first);
  signal.Add(second);
  signal.Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first0", "first1", "second1", "second0"}));
  calls.clear();
  signal.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first2"}));
}

TEST_F(SignalTest, ConnectionsAndOwnersEndListeners) {
  Signal<int> signal;
  int scoped = 0;
  int owned = 0;
  {
    // The Connection ends its listener when it leaves the scope, so the 10 raised below is not
    // added and scoped stays 1.
    Connection c = signal.Connect([&](int v) { scoped += v; });
    EXPECT_TRUE(c.connected());
    signal.Raise(1);
  }
  signal.Raise(10);
  EXPECT_EQ(scoped, 1);

  SceneObject* owner = SceneObject::Create("owner");
  // Ties the listener to an engine object that the lambda itself never uses. After the owner is
  // destroyed the 20 is not delivered, and the signal counts as empty.
  signal.Add(owner, [&](int v) { owned += v; });
  signal.Raise(2);
  Object::DestroyImmediate(owner);
  signal.Raise(20);
  EXPECT_EQ(owned, 2);
  EXPECT_TRUE(signal.empty());

  // A connection that outlives its signal is harmless.
  Connection late;
  {
    Signal<int> shortLived;
    late = shortLived.Connect([](int) {});
  }
  EXPECT_FALSE(late.connected());
}

TEST_F(SignalTest, ListenerExceptionIsLoggedAndTheRaiseGoesOn) {
  Signal<> signal;
  int after = 0;
  // Added first, so after can reach 1 only if the raise catches the exception and carries on.
  signal.Add([] { throw std::runtime_error("listener failed"); });
  signal.Add([&] { ++after; });
  signal.Raise();
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "listener failed"));
}

TEST_F(SignalTest, ListenerMayDestroyTheSignalsOwner) {
  auto signal = std::make_unique<Signal<>>();
  int after = 0;
  // Frees the signal while its Raise is still on the stack, so Raise cannot rely on the signal's
  // own members once a listener has run.
  signal->Add([&] { signal.reset(); });
  signal->Add([&] { ++after; });
  signal->Raise();  // the signal goes during its own raise; the snapshot finishes
  EXPECT_EQ(after, 1);
}

// A copy owns its callable, whether it is kept inline or on the heap: a mutable counter
// counts per copy, a move empties its source, and the last copy releases the captures.
template <size_t Padding>
void ExpectCopiesOwnTheirCallable() {
  // The use count tells how many callables are alive: one for this variable and one for each
  // delegate holding a copy of the lambda.
  auto token = std::make_shared<int>(0);
  std::vector<int> calls;
  {
    // n is the counter each copy must own. pad only sets the size of the capture, 1 byte for
    // Padding 0 and 65 for Padding 64; it is zero-filled, so pad[0] adds nothing to the count.
    Delegate<std::vector<int>&> d =
        [token, n = 0, pad = std::array<char, Padding + 1>{}](std::vector<int>& out) mutable {
          out.push_back(++n + pad[0]);
        };
    Delegate<std::vector<int>&> copy = d;
    EXPECT_EQ(token.use_count(), 3);
    d(calls);
    d(calls);
    copy(calls);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    // Equality ignores the state inside the callable: the counters stand at 2 and 1 here.
    EXPECT_TRUE(d == copy);
    Delegate<std::vector<int>&> moved = std::move(d);
    EXPECT_TRUE(d.empty());  // NOLINT(bugprone-use-after-move)
    // moved carries on from d's counter at 2 and writes 3. copy then gives up its own callable for
    // a copy of that one and writes 4.
    moved(calls);
    copy = moved;
    copy(calls);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 3, 4}));
    EXPECT_EQ(token.use_count(), 3);
  }
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(SignalTest, DelegatesCopyMoveAndReleaseSmallAndLargeCallables) {
  ExpectCopiesOwnTheirCallable<0>();
  ExpectCopiesOwnTheirCallable<64>();
}

TEST_F(SignalTest, AnEmptyFunctionMakesAnEmptyDelegate) {
  // A null std::function or function pointer has to become an empty delegate; wrapped as an
  // ordinary callable, the first would throw std::bad_function_call when called.
  const std::function<void(int)> none;
  void (*nothing)(int) = nullptr;
  const Delegate<int> cases[] = {Delegate<int>(none), Delegate<int>(nothing)};
  for (const Delegate<int>& d : cases) {
    EXPECT_TRUE(d.empty());
    d(1);
    Signal<int> signal;
    signal.Add(d);
    EXPECT_EQ(signal.count(), 0u);
    signal.Raise(2);
  }
}

// A listener that grows the list during a raise keeps running on its own captures; the
// added listeners count from the next raise.
TEST_F(SignalTest, AListenerThatGrowsTheListRunsOnUndisturbed) {
  Signal<> signal;
  int heard = 0;
  const std::string text = "kept";
  std::vector<std::string> seen;
  signal.Add([&signal, &heard, &seen, &text] {
    // Adding this many can move the list's storage. The reference to text is read afterwards from
    // the running lambda's captures, which would be gone if the raise ran the callable in place in
    // that storage.
    for (int i = 0; i < 50; ++i)
      signal.Add([&heard] { ++heard; });
    seen.push_back(text);
  });
  signal.Raise();
  EXPECT_EQ(seen, std::vector<std::string>{"kept"});
  EXPECT_EQ(heard, 0);
  signal.Raise();
  EXPECT_EQ(heard, 50);
  EXPECT_EQ(seen.size(), 2u);
  // The second raise ran the growing listener again: 1 + 50 + 50 registrations, of which only the
  // first 50 counters were heard.
  EXPECT_EQ(signal.count(), 101u);
}

// A connection ended during a raise still hears that raise, and none after it.
TEST_F(SignalTest, AConnectionEndedDuringARaiseHearsOnlyThatRaise) {
  Signal<int> signal;
  std::vector<int> heard;
  // Declared first because the listener below captures it, but assigned after that listener is
  // added, so the disconnecting listener runs ahead of the one it ends.
  Connection later;
  signal.Add([&](int v) {
    if (v == 1) later.Disconnect();
  });
  later = signal.Connect([&](int v) { heard.push_back(v); });
  signal.Raise(1);
  signal.Raise(2);
  EXPECT_EQ(heard, std::vector<int>{1});
  EXPECT_FALSE(later.connected());
}

}  // namespace
}  // namespace engine::testing
