#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorvanta::Electrical {

// A square linear system A y = b in double precision, stored sparse (each row keeps its
// written entries) and factorised by Gaussian elimination with partial pivoting (row
// interchanges), column by column.
//
// Only written entries exist: a pivot search visits the rows holding the column, a row
// reduction the entries of the two rows, the substitutions the factors' entries. Time and
// memory follow the entries written and filled in, not the square of the size; the
// storage is kept from solve to solve, so a solve of the same shape allocates little.
//
// With SetOrdered(count) the first `count` unknowns are eliminated in a fill-reducing
// order (minimum degree on the symmetric pattern) and the rest after them in their own
// order; the order is computed when the written pattern changes and reused while it stays
// the same, and EliminateColumn(step) eliminates variableAt(step). Without it (count 0)
// the order is the natural one and the results equal the plain dense elimination's bit
// for bit.
class SparseSystem {
 public:
  // n x n zeros and a zero right side; the factorisation state starts afresh.
  void Reset(size_t n);
  size_t size() const { return n_; }

  // Adds `value` to entry (row, column).
  void Add(size_t row, size_t column, double value);
  // The entry's present value (0 when never written).
  double at(size_t row, size_t column);
  double& rhs(size_t row) { return b_[row]; }

  // Eliminates column j (the columns before it eliminated already): takes the row at or
  // below j with the largest absolute value in column j as the pivot (the first on a
  // tie), swaps it into row j, divides row j right of the diagonal by the pivot and
  // reduces the rows below. False, with nothing changed, when the column has no pivot
  // (every candidate is 0).
  bool EliminateColumn(size_t j);
  // Eliminate the first `count` unknowns in a fill-reducing order (0: natural order).
  void SetOrdered(size_t count) { orderedCount_ = count; }
  // The variable eliminated by step `step` (itself without ordering).
  size_t variableAt(size_t step) const { return ordering_.empty() ? step : ordering_[step]; }
  // Solves with the factors of a complete elimination; the result is solution().
  void Solve();
  const std::vector<double>& solution() const { return y_; }

  // The entries stored now (written, filled in and factors).
  size_t entryCount() const;
  // A bound on the entries the factorisation may hold (fill-in included): an elimination
  // that would pass it stops and returns false with exceeded() set. 0: no bound.
  void SetEntryLimit(size_t limit) { entryLimit_ = limit; }
  bool exceeded() const { return exceeded_; }
  // The bytes one stored entry takes, about (its record and its place in a column list).
  static constexpr size_t kBytesPerEntry = 2 * sizeof(uint32_t) + sizeof(double) + sizeof(uint32_t);
  // About the bytes one solve of `variables` unknowns and `entries` written entries
  // takes before fill-in.
  static size_t EstimatedBytes(size_t variables, size_t entries);

 private:
  struct Entry {
    uint32_t column;
    double value;
  };
  struct Row {
    // Entries at columns not yet eliminated, by ascending column.
    std::vector<Entry> active;
    // The lower factor, by ascending column.
    std::vector<Entry> lower;
  };
  struct Written {
    uint32_t row;
    uint32_t column;
    double value;
  };

  // Gathers the written entries into the rows (sums in the order written).
  void Assemble();
  // Orders the unknowns by minimum degree when the written pattern is not the last one.
  void UpdateOrdering();
  size_t positionOf(size_t variable) const {
    return position_.empty() ? variable : position_[variable];
  }
  Entry* Find(Row& row, size_t column);
  void SwapRows(size_t j, size_t p);

  size_t n_ = 0;
  bool assembled_ = false;
  size_t entryLimit_ = 0;
  size_t stored_ = 0;
  bool exceeded_ = false;
  std::vector<Written> written_;
  std::vector<Row> rows_;
  // By column: the rows holding an entry in it (kept through row interchanges for the
  // columns not yet eliminated).
  std::vector<std::vector<uint32_t>> columnRows_;
  // By pivot row: the diagonal and the upper factor (right of it, ascending).
  std::vector<double> diagonal_;
  std::vector<std::vector<Entry>> upper_;
  std::vector<double> b_;
  std::vector<double> y_;
  std::vector<size_t> perm_;
  // Scratch by column: position in the row being worked on (+1), 0 for none.
  std::vector<uint32_t> where_;
  std::vector<uint32_t> order_;
  std::vector<Entry> merged_;
  std::vector<uint32_t> byRow_;
  std::vector<uint32_t> next_;
  // The fill-reducing order: the variable of each step and the step of each variable
  // (both empty without ordering), and the pattern they were computed for.
  size_t orderedCount_ = 0;
  size_t orderedFor_ = 0;
  std::vector<uint32_t> ordering_;
  std::vector<uint32_t> position_;
  std::vector<uint64_t> orderedPattern_;
  std::vector<double> permuted_;
};

}  // namespace Quorvanta::Electrical
