#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorvanta::Electrical {

// A dense square linear system A y = b in double precision, stored row-major in one
// block and factorised in place by Gaussian elimination with partial pivoting (row
// interchanges).
//
// Circuit matrices are mostly zeros, so the system also keeps which entries were ever
// written (structural non-zeros, by column, and the non-zero columns of each factor
// row). Pivot searches, row reductions and the substitutions visit only those entries;
// everything skipped is an exact zero, so the results are the ones the full dense loops
// give. The storage grows to the largest size asked for and is reused: a solve of the
// same or a smaller size allocates nothing.
class DenseSystem {
 public:
  // n x n zeros and a zero right side; the factorisation state starts afresh.
  void Reset(size_t n);
  size_t size() const { return n_; }

  // Adds `value` to entry (row, column).
  void Add(size_t row, size_t column, double value);
  double at(size_t row, size_t column) const { return a_[row * n_ + column]; }
  double& rhs(size_t row) { return b_[row]; }

  // Eliminates column j (the columns before it eliminated already): takes the row at or
  // below j with the largest absolute value in column j as the pivot (the first on a
  // tie), swaps it into row j, divides row j right of the diagonal by the pivot and
  // reduces the rows below. False, with nothing changed, when the column has no pivot
  // (every candidate is 0).
  bool EliminateColumn(size_t j);
  // Solves with the factors of a complete elimination; the result is solution().
  void Solve();
  const std::vector<double>& solution() const { return y_; }

 private:
  void Mark(size_t row, size_t column);
  void SwapRows(size_t j, size_t p);

  size_t n_ = 0;
  std::vector<double> a_;
  std::vector<double> b_;
  std::vector<double> y_;
  std::vector<size_t> perm_;
  // Whether entry (row, column) was ever written in this solve.
  std::vector<uint8_t> present_;
  // By column: the rows holding a written entry in it (kept for the columns not yet
  // eliminated, through row interchanges).
  std::vector<std::vector<uint32_t>> columnRows_;
  // By row: the non-zero columns left of the diagonal (lower factor) and right of it
  // (upper factor, recorded when the row is the pivot row), ascending.
  std::vector<std::vector<uint32_t>> lowerColumns_;
  std::vector<std::vector<uint32_t>> upperColumns_;
};

}  // namespace Quorvanta::Electrical
