/*
 * Tests a sparse linear solver against a dense elimination written out here, against its own
 * natural-order run and against an entry limit. A caller sizes the system with Reset, adds
 * coefficients and right-hand sides, eliminates the columns in ascending order and calls Solve
 * once they have succeeded. Column ordering and the entry limit are set before the Reset that
 * precedes their use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "electrical/network/SparseSystem.h"

namespace Quorvanta::Electrical::testing {
namespace {

// The plain dense elimination the system must equal: full pivot scans, full row
// reductions, full substitutions.
struct Reference {
  size_t n;
  std::vector<double> a, b;
  // perm[j] is the row swapped with row j in step j. It starts as the identity, so steps without a
  // swap change nothing in Solve.
  std::vector<size_t> perm;

  // The column from the diagonal down keeps the lower factor with the pivots, and the pivot row is
  // divided so that the upper factor has an implied diagonal of 1. The strict comparison keeps the
  // topmost row on a tie. If pivot stays n, the column has no usable entry from row j down and the
  // matrix is left as it was.
  bool Eliminate(size_t j) {
    size_t pivot = n;
    double largest = 0.0;
    for (size_t r = j; r < n; ++r) {
      if (std::fabs(a[r * n + j]) > largest) {
        largest = std::fabs(a[r * n + j]);
        pivot = r;
      }
    }
    if (pivot == n) return false;
    if (pivot != j) {
      // Whole rows are swapped, including the factors already stored on the left, so that Solve
      // can apply the swaps to b up front.
      for (size_t c = 0; c < n; ++c)
        std::swap(a[j * n + c], a[pivot * n + c]);
      perm[j] = pivot;
    }
    for (size_t c = j + 1; c < n; ++c)
      a[j * n + c] /= a[j * n + j];
    for (size_t i = j + 1; i < n; ++i) {
      for (size_t c = j + 1; c < n; ++c)
        a[i * n + c] -= a[i * n + j] * a[j * n + c];
    }
    return true;
  }
  std::vector<double> Solve() {
    for (size_t j = 0; j < n; ++j)
      std::swap(b[j], b[perm[j]]);
    std::vector<double> y(n);
    for (size_t i = 0; i < n; ++i) {
      double sum = b[i];
      for (size_t c = 0; c < i; ++c)
        sum -= a[i * n + c] * y[c];
      y[i] = sum / a[i * n + i];
    }
    // Starts at row n - 2, since the last unknown has nothing to subtract, and needs no division
    // because of the unit diagonal. For n = 1 the loop does not run.
    for (size_t i = n - 1; i-- > 0;) {
      for (size_t c = i + 1; c < n; ++c)
        y[i] -= a[i * n + c] * y[c];
    }
    return y;
  }
};

TEST(SparseSystemTest, EqualsThePlainDenseEliminationBitForBit) {
  std::mt19937 random(20240611);
  int solved = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const size_t n = 1 + random() % 24;
    const double fill = 0.05 + 0.5 * (random() % 100) / 100.0;
    SparseSystem system;
    system.Reset(n + 3);  // a larger first sizing, then the real one
    system.Reset(n);
    Reference reference{n, std::vector<double>(n * n, 0.0), std::vector<double>(n, 0.0), {}};
    for (size_t j = 0; j < n; ++j)
      reference.perm.push_back(j);
    for (size_t r = 0; r < n; ++r) {
      for (size_t c = 0; c < n; ++c) {
        if ((random() % 1000) / 1000.0 >= fill) continue;
        // Small integers make ties and exact cancellations common.
        const double v = static_cast<double>(static_cast<int>(random() % 7) - 3);
        system.Add(r, c, v);
        reference.a[r * n + c] += v;
      }
      const double rhs = static_cast<double>(random() % 11) - 5.0;
      system.rhs(r) += rhs;
      reference.b[r] += rhs;
    }
    // Both sides go on after a failed column, so the complete lists can be compared; singular
    // systems are not solved.
    std::vector<size_t> failedColumns, referenceFailed;
    for (size_t j = 0; j < n; ++j) {
      if (!system.EliminateColumn(j)) failedColumns.push_back(j);
      if (!reference.Eliminate(j)) referenceFailed.push_back(j);
    }
    ASSERT_EQ(failedColumns, referenceFailed) << "trial " << trial;
    if (!failedColumns.empty()) continue;
    ++solved;
    system.Solve();
    const std::vector<double> expected = reference.Solve();
    for (size_t i = 0; i < n; ++i) {
      // The comparison is exact: subtracting the same terms in another order could round
      // differently and fail here.
      ASSERT_EQ(system.solution()[i], expected[i]) << "trial " << trial << ", row " << i;
    }
  }
  EXPECT_GT(solved, 50);  // the cases mix singular and regular systems
}

// A side x side grid of conductances with a source between its first node and ground, in
// the nodal form: the potentials, then the source current (a zero diagonal).
void StampGrid(SparseSystem& system, size_t side, double scale) {
  const size_t potentials = side * side;
  system.Reset(potentials + 1);
  for (size_t r = 0; r < side; ++r) {
    for (size_t c = 0; c < side; ++c) {
      const size_t v = r * side + c;
      system.Add(v, v, 0.01 * scale);  // a leak to ground
      // Looks right and down, so each edge is stamped once; at the border the neighbour is
      // replaced by v and skipped. For side 12, node 11 has no right neighbour and links just to
      // node 23.
      for (const size_t w : {c + 1 < side ? v + 1 : v, r + 1 < side ? v + side : v}) {
        if (w == v) continue;
        const double g = scale * (1.0 + 0.1 * static_cast<double>((v * 7 + w) % 5));
        system.Add(v, v, g);
        system.Add(w, w, g);
        system.Add(v, w, -g);
        system.Add(w, v, -g);
      }
    }
  }
  // The extra unknown is the source current: it enters the equation of node 0, and the last row
  // fixes the potential of node 0 at 12.
  system.Add(0, potentials, 1.0);
  system.Add(potentials, 0, 1.0);
  system.rhs(potentials) += 12.0;
}

TEST(SparseSystemTest, AFillReducingOrderSolvesAsTheNaturalOrderWithLessFillIn) {
  constexpr size_t kSide = 12;
  constexpr size_t kPotentials = kSide * kSide;
  SparseSystem natural, ordered;
  ordered.SetOrdered(kPotentials);
  std::vector<size_t> firstOrder;
  for (const double scale : {1.0, 3.5}) {  // the second solve changes only the values
    SCOPED_TRACE(scale);
    StampGrid(natural, kSide, scale);
    StampGrid(ordered, kSide, scale);
    for (size_t step = 0; step <= kPotentials; ++step) {
      ASSERT_TRUE(natural.EliminateColumn(step));
      ASSERT_TRUE(ordered.EliminateColumn(step));
    }
    EXPECT_LT(ordered.entryCount(), natural.entryCount());
    EXPECT_EQ(ordered.variableAt(kPotentials), kPotentials);  // the source current last
    std::vector<size_t> order;
    for (size_t step = 0; step <= kPotentials; ++step)
      order.push_back(ordered.variableAt(step));
    if (firstOrder.empty()) {
      firstOrder = order;
      EXPECT_NE(order[1], 1u);  // reordered
    }
    EXPECT_EQ(order, firstOrder);
    natural.Solve();
    ordered.Solve();
    for (size_t v = 0; v <= kPotentials; ++v) {
      const double expected = natural.solution()[v];
      // Another elimination order rounds differently, hence the relative tolerance. Solutions are
      // indexed by variable, not by step.
      EXPECT_NEAR(ordered.solution()[v], expected, 1e-9 * std::fabs(expected)) << v;
    }
  }
}

// The system starts with 30 diagonal and 58 border entries, 88 together and below the limit of
// 200. Eliminating column 0 couples the remaining rows, heading for 900 entries, so the limit is
// hit during elimination and not while adding. A limit of 0 means none.
TEST(SparseSystemTest, AnEliminationPastTheEntryLimitStops) {
  // A full 30 x 30 system: eliminating it fills every entry in.
  constexpr size_t kN = 30;
  SparseSystem system;
  for (const size_t limit : {size_t{0}, size_t{200}}) {
    SCOPED_TRACE(limit);
    system.SetEntryLimit(limit);
    system.Reset(kN);
    for (size_t r = 0; r < kN; ++r) {
      system.Add(r, r, 4.0);
      if (r > 0) system.Add(r, 0, 1.0), system.Add(0, r, 1.0);
    }
    bool all = true;
    for (size_t j = 0; j < kN && all; ++j)
      all = system.EliminateColumn(j);
    EXPECT_EQ(all, limit == 0);
    EXPECT_EQ(system.exceeded(), limit != 0);
  }
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
