#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "electrical/network/KluSystem.h"
#include "electrical/network/SparseSystem.h"

namespace Quorvanta::Electrical::testing {
namespace {

// A nodal system: conductances between nodes 1..n-1 (node 0 is the reference) and one
// voltage source from node 1 to the reference, stamped as the circuit solve stamps them.
struct Circuit {
  struct Conductance {
    int32_t a, b;
    double g;
  };
  size_t nodes = 0;
  std::vector<Conductance> parts;
  double volts = 12.0;

  template <class System>
  void Stamp(System& s) const {
    const size_t potentials = nodes - 1;
    s.Reset(potentials + 1);
    for (const Conductance& c : parts) {
      const int32_t p = c.a - 1;
      const int32_t q = c.b - 1;
      if (p >= 0) s.Add(p, p, c.g);
      if (q >= 0) s.Add(q, q, c.g);
      if (p >= 0 && q >= 0) {
        s.Add(q, p, -c.g);
        s.Add(p, q, -c.g);
      }
    }
    s.Add(0, potentials, 1.0);
    s.Add(potentials, 0, 1.0);
    s.rhs(potentials) = volts;
  }
};

// A ladder (series 10 ohm, shunts 100 ohm) or a side x side mesh with a 1 ohm return.
Circuit Ladder(size_t nodes) {
  Circuit c;
  c.nodes = nodes;
  for (int32_t j = 1; j + 1 < static_cast<int32_t>(nodes); ++j) {
    c.parts.push_back({j, j + 1, 0.1});
    c.parts.push_back({j + 1, 0, 0.01});
  }
  return c;
}
Circuit Mesh(int32_t side) {
  Circuit c;
  c.nodes = static_cast<size_t>(side * side) + 1;
  for (int32_t r = 0; r < side; ++r) {
    for (int32_t k = 0; k < side; ++k) {
      const int32_t here = r * side + k + 1;
      if (k + 1 < side) c.parts.push_back({here, here + 1, 1.0 / (10.0 + here % 7)});
      if (r + 1 < side) c.parts.push_back({here, here + side, 1.0 / (20.0 + here % 5)});
    }
  }
  c.parts.push_back({side * side, 0, 1.0});
  return c;
}

// The same system by elimination with partial pivoting.
std::vector<double> PartialPivoting(const Circuit& c) {
  SparseSystem s;
  s.SetOrdered(c.nodes - 1);
  c.Stamp(s);
  for (size_t j = 0; j < s.size(); ++j) {
    if (!s.EliminateColumn(j)) return {};
  }
  s.Solve();
  return s.solution();
}

void ExpectClose(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  double scale = 0.0;
  for (const double v : expected)
    scale = std::max(scale, std::fabs(v));
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], expected[i], 1e-9 * scale) << "unknown " << i;
}

TEST(KluSystemTest, SolvesAsPartialPivotingDoes) {
  for (const Circuit& c : {Ladder(1000), Mesh(32)}) {
    KluSystem s;
    c.Stamp(s);
    ASSERT_TRUE(s.Solve());
    ExpectClose(s.solution(), PartialPivoting(c));
  }
}

TEST(KluSystemTest, NewValuesReuseTheAnalysisAndStayExact) {
  Circuit c = Mesh(20);
  KluSystem s;
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, c.parts.size() - 1);
  // Mild changes, then ones across many decades (a contact opening and closing).
  const double factors[] = {1.1, 0.9, 2.0, 1e-7, 1e7, 1e6, 1.0};
  for (const double factor : factors) {
    c.parts[pick(random)].g *= factor;
    c.Stamp(s);
    ASSERT_TRUE(s.Solve());
    ExpectClose(s.solution(), PartialPivoting(c));
  }
  EXPECT_EQ(s.analyses(), 1u);
  EXPECT_LT(s.factorisations(), std::size(factors));  // most were refactorisations

  c.parts.push_back({1, 3, 0.5});  // a new entry: a new pattern
  c.Stamp(s);
  ASSERT_TRUE(s.Solve());
  ExpectClose(s.solution(), PartialPivoting(c));
  EXPECT_EQ(s.analyses(), 2u);
}

TEST(KluSystemTest, ASingularSystemIsNotSolvedAndTheNextValuesAre) {
  KluSystem s;
  const auto stamp = [&s](double last) {
    s.Reset(2);
    s.Add(0, 0, 1.0);
    s.Add(0, 1, 1.0);
    s.Add(1, 0, 1.0);
    s.Add(1, 1, last);
    s.rhs(0) = 2.0;
    s.rhs(1) = 3.0;
  };
  stamp(2.0);
  ASSERT_TRUE(s.Solve());
  stamp(1.0);  // two equal rows
  EXPECT_FALSE(s.Solve());
  stamp(2.0);
  ASSERT_TRUE(s.Solve());
  EXPECT_DOUBLE_EQ(s.solution()[0], 1.0);
  EXPECT_DOUBLE_EQ(s.solution()[1], 1.0);
  s.Reset(2);  // an empty column
  s.Add(0, 1, 1.0);
  s.Add(1, 1, 1.0);
  EXPECT_FALSE(s.Solve());
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
