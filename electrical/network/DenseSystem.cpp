/*
 * Solves a dense linear system by factoring a_ in place with row pivoting and then substituting in
 * both directions. Call Reset, then Add for the entries, then EliminateColumn for columns 0 to n -
 * 1 in order; Solve turns b_ into y_ once all of them have succeeded. Lists of occupied rows and
 * columns let the steps skip zeros.
 */
#include "electrical/network/DenseSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quorvanta::Electrical {

namespace {

void Replace(std::vector<uint32_t>& list, size_t from, size_t to) {
  const auto it = std::find(list.begin(), list.end(), static_cast<uint32_t>(from));
  if (it != list.end()) *it = static_cast<uint32_t>(to);
}

}  // namespace

void DenseSystem::Reset(size_t n) {
  n_ = n;
  a_.assign(n * n, 0.0);
  present_.assign(n * n, 0);
  b_.assign(n, 0.0);
  y_.assign(n, 0.0);
  perm_.resize(n);
  if (columnRows_.size() < n) {
    columnRows_.resize(n);
    lowerColumns_.resize(n);
    upperColumns_.resize(n);
  }
  for (size_t j = 0; j < n; ++j) {
    perm_[j] = j;
    columnRows_[j].clear();
    lowerColumns_[j].clear();
    upperColumns_[j].clear();
  }
}

void DenseSystem::Mark(size_t row, size_t column) {
  uint8_t& seen = present_[row * n_ + column];
  if (seen) return;
  seen = 1;
  columnRows_[column].push_back(static_cast<uint32_t>(row));
}

void DenseSystem::Add(size_t row, size_t column, double value) {
  a_[row * n_ + column] += value;
  Mark(row, column);
}

void DenseSystem::SwapRows(size_t j, size_t p) {
  const size_t n = n_;
  std::swap_ranges(&a_[j * n], &a_[j * n] + n, &a_[p * n]);
  std::swap_ranges(&present_[j * n], &present_[j * n] + n, &present_[p * n]);
  // Multipliers of finished columns move with their rows, so the lists of their columns must too.
  std::swap(lowerColumns_[j], lowerColumns_[p]);
  // The column lists of the columns still to eliminate follow the rows.
  for (size_t c = j; c < n; ++c) {
    const bool nowAtJ = present_[j * n + c] != 0;  // came from row p
    const bool nowAtP = present_[p * n + c] != 0;  // came from row j
    if (nowAtJ == nowAtP) continue;
    if (nowAtJ) {
      Replace(columnRows_[c], p, j);
    } else {
      Replace(columnRows_[c], j, p);
    }
  }
}

bool DenseSystem::EliminateColumn(size_t j) {
  const size_t n = n_;
  size_t pivot = n;
  double largest = 0.0;
  for (const uint32_t r : columnRows_[j]) {
    if (r < j) continue;
    const double magnitude = std::fabs(a_[r * n + j]);
    // On equal size the smaller row wins, so the pivot does not depend on the list's order. A
    // column of zeros leaves pivot at n.
    if (magnitude > largest || (magnitude == largest && pivot != n && r < pivot)) {
      largest = magnitude;
      pivot = r;
    }
  }
  if (pivot == n) return false;
  if (pivot != j) {
    SwapRows(j, pivot);
    perm_[j] = pivot;
  }
  double* const pj = &a_[j * n];
  const double diagonal = pj[j];
  std::vector<uint32_t>& upper = upperColumns_[j];
  upper.clear();
  // Dividing the pivot row gives the upper factor a diagonal of ones; the pivot itself stays in
  // the lower factor for Solve.
  for (size_t c = j + 1; c < n; ++c) {
    if (pj[c] != 0.0) {
      pj[c] /= diagonal;
      upper.push_back(static_cast<uint32_t>(c));
    }
  }
  if (upper.empty()) {
    for (const uint32_t i : columnRows_[j]) {
      if (i > j && a_[i * n + j] != 0.0) lowerColumns_[i].push_back(static_cast<uint32_t>(j));
    }
    return true;
  }
  const uint32_t* const cols = upper.data();
  const size_t count = upper.size();
  // With n 10 and j 3 there are 6 columns to the right: 4 entries take the plain loop, 3 the
  // indexed one.
  const bool denseRow = count * 2 > n - j - 1;
  for (const uint32_t i : columnRows_[j]) {
    if (i <= j) continue;
    double* const pi = &a_[i * n];
    const double factor = pi[j];
    if (factor == 0.0) continue;
    lowerColumns_[i].push_back(static_cast<uint32_t>(j));
    if (denseRow) {
      for (size_t c = j + 1; c < n; ++c)
        pi[c] -= factor * pj[c];
    } else {
      for (size_t k = 0; k < count; ++k)
        pi[cols[k]] -= factor * pj[cols[k]];
    }
    // The subtraction can fill empty places, and later pivot searches and swaps must see them.
    for (size_t k = 0; k < count; ++k)
      Mark(i, cols[k]);
  }
  return true;
}

void DenseSystem::Solve() {
  const size_t n = n_;
  if (n == 0) return;
  // Replays the swaps in the order they were made: perm_ of 2, 2, 2 turns b0, b1, b2 into b2, b0,
  // b1.
  for (size_t j = 0; j < n; ++j) {
    if (perm_[j] != j) std::swap(b_[j], b_[perm_[j]]);
  }
  for (size_t i = 0; i < n; ++i) {
    const double* const row = &a_[i * n];
    double sum = b_[i];
    for (const uint32_t c : lowerColumns_[i])
      sum -= row[c] * y_[c];
    y_[i] = sum / row[i];
  }
  // The last row is already final, as the upper factor's diagonal is one, so this starts at n - 2.
  for (size_t i = n - 1; i-- > 0;) {
    const double* const row = &a_[i * n];
    double sum = y_[i];
    for (const uint32_t c : upperColumns_[i])
      sum -= row[c] * y_[c];
    y_[i] = sum;
  }
}

}  // namespace Quorvanta::Electrical
