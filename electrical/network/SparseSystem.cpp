/*
 * Solves a square sparse system by collecting written entries, gathering them into sorted rows on
 * first use, factorising column by column and substituting through the factors. Reset starts a
 * system, Add records entries, and the first EliminateColumn or at call runs Assemble, which also
 * chooses the elimination order. Each elimination moves entries out of the active rows into the
 * lower factor, the diagonal and the upper factor, which Solve then reads. Inside, rows and
 * columns are numbered by elimination position, and positionOf and ordering_ translate from and to
 * the caller's variables.
 */
#include "electrical/network/SparseSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>

namespace Quorvanta::Electrical {

namespace {

// A column list names a row once, so replacing the first match is enough; the list itself is not
// kept in row order.
void Replace(std::vector<uint32_t>& list, size_t from, size_t to) {
  const auto it = std::find(list.begin(), list.end(), static_cast<uint32_t>(from));
  if (it != list.end()) *it = static_cast<uint32_t>(to);
}

}  // namespace

// Per-row storage only grows, and the lists inside are cleared rather than freed, so their
// capacity serves the next system. ordering_ and orderedPattern_ are left alone, which lets the
// next Assemble reuse them when the same pattern is written again.
void SparseSystem::Reset(size_t n) {
  n_ = n;
  assembled_ = false;
  stored_ = 0;
  exceeded_ = false;
  written_.clear();
  if (rows_.size() < n) {
    rows_.resize(n);
    columnRows_.resize(n);
    upper_.resize(n);
  }
  for (size_t j = 0; j < n; ++j) {
    rows_[j].active.clear();
    rows_[j].lower.clear();
    columnRows_[j].clear();
    upper_[j].clear();
  }
  diagonal_.assign(n, 0.0);
  b_.assign(n, 0.0);
  y_.assign(n, 0.0);
  perm_.resize(n);
  for (size_t j = 0; j < n; ++j)
    perm_[j] = j;
  where_.assign(n, 0);
}

// Before assembly a value is only logged, duplicates included. Afterwards it goes straight into
// the sorted row, so the indices must first be turned into elimination positions, and a new entry
// must also enter its column list, or the pivot search would miss its row.
void SparseSystem::Add(size_t row, size_t column, double value) {
  if (assembled_) {
    row = positionOf(row);
    column = positionOf(column);
    Row& r = rows_[row];
    if (Entry* e = Find(r, column)) {
      e->value += value;
    } else {
      const auto at =
          std::lower_bound(r.active.begin(), r.active.end(), column,
                           [](const Entry& entry, size_t c) { return entry.column < c; });
      // Adding to 0.0 turns a negative zero into a positive one, just as summing onto a zeroed
      // dense matrix would.
      r.active.insert(at, {static_cast<uint32_t>(column), 0.0 + value});
      columnRows_[column].push_back(static_cast<uint32_t>(row));
      ++stored_;
    }
    return;
  }
  written_.push_back({static_cast<uint32_t>(row), static_cast<uint32_t>(column), value});
}

// Runs while written_ still holds the caller's numbering, because Assemble renumbers it right
// after. The pattern is compared in writing order, so the same entries written in another sequence
// are ordered anew.
void SparseSystem::UpdateOrdering() {
  const size_t n = n_;
  const size_t count = std::min(orderedCount_, n);
  if (count == 0) {
    ordering_.clear();
    position_.clear();
    orderedPattern_.clear();
    return;
  }
  bool same =
      ordering_.size() == n && orderedFor_ == count && orderedPattern_.size() == written_.size();
  for (size_t i = 0; same && i < written_.size(); ++i) {
    same = orderedPattern_[i] == (uint64_t{written_[i].row} << 32 | written_[i].column);
  }
  if (same) return;
  orderedFor_ = count;
  orderedPattern_.resize(written_.size());
  for (size_t i = 0; i < written_.size(); ++i)
    orderedPattern_[i] = uint64_t{written_[i].row} << 32 | written_[i].column;

  // The symmetric pattern without the diagonal.
  std::vector<std::vector<uint32_t>> adjacent(n);
  // Both directions are recorded, so each list names exactly the variables coupled to its owner,
  // even when only one of the two entries was written.
  for (const Written& w : written_) {
    if (w.row == w.column) continue;
    adjacent[w.row].push_back(w.column);
    adjacent[w.column].push_back(w.row);
  }
  for (std::vector<uint32_t>& list : adjacent) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  // Minimum degree on the elimination graph: the lowest degree first, the lowest index
  // on a tie; eliminating a variable joins its neighbours into one clique.
  using Candidate = std::pair<size_t, uint32_t>;
  // The queue has no way to change a degree in place. A variable is pushed again whenever its list
  // is rebuilt, and candidates with an outdated degree are dropped when they surface.
  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue;
  for (size_t v = 0; v < count; ++v)
    queue.push({adjacent[v].size(), static_cast<uint32_t>(v)});
  std::vector<uint8_t> done(n, 0);
  ordering_.clear();
  std::vector<uint32_t> joined;
  while (!queue.empty()) {
    const auto [degree, v] = queue.top();
    queue.pop();
    if (done[v] != 0 || degree != adjacent[v].size()) continue;
    done[v] = 1;
    ordering_.push_back(v);
    const std::vector<uint32_t> neighbours = std::move(adjacent[v]);
    adjacent[v].clear();
    for (const uint32_t u : neighbours) {
      std::vector<uint32_t>& list = adjacent[u];
      joined.clear();
      std::set_union(list.begin(), list.end(), neighbours.begin(), neighbours.end(),
                     std::back_inserter(joined));
      // The union brings in u itself and still holds v. With v = 0, neighbours {1, 2} and u = 1
      // holding {0, 4}, the union {0, 1, 2, 4} shrinks to {2, 4}.
      std::erase_if(joined, [u, v](uint32_t w) { return w == u || w == v; });
      list.swap(joined);
      // Variables from count on still take part in the degrees and gain neighbours, but they are
      // never candidates; they are appended after the loop.
      if (u < count) queue.push({list.size(), u});
    }
  }
  for (size_t v = count; v < n; ++v)
    ordering_.push_back(static_cast<uint32_t>(v));
  position_.resize(n);
  for (size_t step = 0; step < n; ++step)
    position_[ordering_[step]] = static_cast<uint32_t>(step);
}

void SparseSystem::Assemble() {
  if (assembled_) return;
  assembled_ = true;
  UpdateOrdering();
  if (!position_.empty()) {
    for (Written& w : written_) {
      w.row = position_[w.row];
      w.column = position_[w.column];
    }
  }
  // Rows in order, each entry summed in the order its values were written.
  order_.assign(n_ + 1, 0);
  // Counting sort by row. Rows 1, 0, 1 written for n = 2 give order_ = {0, 1, 3} and byRow = {1,
  // 0, 2}. It is stable, which matters because floating-point sums depend on the order of their
  // terms.
  for (const Written& w : written_)
    ++order_[w.row + 1];
  for (size_t r = 0; r < n_; ++r)
    order_[r + 1] += order_[r];
  std::vector<uint32_t>& byRow = byRow_;
  byRow.resize(written_.size());
  next_.assign(order_.begin(), order_.end() - 1);
  for (size_t i = 0; i < written_.size(); ++i)
    byRow[next_[written_[i].row]++] = static_cast<uint32_t>(i);
  for (size_t r = 0; r < n_; ++r) {
    Row& row = rows_[r];
    for (uint32_t k = order_[r]; k < order_[r + 1]; ++k) {
      const Written& w = written_[byRow[k]];
      // Holds the index in row.active plus one, so it is valid only until the sort below. It is
      // zeroed through the row's own entries, which costs the row's length rather than n.
      uint32_t& at = where_[w.column];
      if (at == 0) {
        row.active.push_back({w.column, 0.0 + w.value});
        at = static_cast<uint32_t>(row.active.size());
        columnRows_[w.column].push_back(static_cast<uint32_t>(r));
      } else {
        row.active[at - 1].value += w.value;
      }
    }
    for (const Entry& e : row.active)
      where_[e.column] = 0;
    std::sort(row.active.begin(), row.active.end(),
              [](const Entry& a, const Entry& b) { return a.column < b.column; });
    stored_ += row.active.size();
  }
  written_.clear();
}

// Needs active sorted by column. The pointer returned is void once an entry is inserted into or
// erased from that row.
SparseSystem::Entry* SparseSystem::Find(Row& row, size_t column) {
  const auto at = std::lower_bound(row.active.begin(), row.active.end(), column,
                                   [](const Entry& entry, size_t c) { return entry.column < c; });
  return at != row.active.end() && at->column == column ? &*at : nullptr;
}

// Looks in the active part, then the factors, so after eliminations it returns what is stored at
// that position now, not the value first written. A diagonal not yet eliminated and not stored
// reads as the 0.0 set by Reset.
double SparseSystem::at(size_t row, size_t column) {
  Assemble();
  row = positionOf(row);
  column = positionOf(column);
  Row& r = rows_[row];
  if (const Entry* e = Find(r, column)) return e->value;
  for (const Entry& e : r.lower) {
    if (e.column == column) return e.value;
  }
  if (column == row) return diagonal_[row];
  for (const Entry& e : upper_[row]) {
    if (e.column == column) return e.value;
  }
  return 0.0;
}

// The whole Row is exchanged, so the lower factors already computed travel with their row. That is
// what lets Solve apply all interchanges to the right side before substituting.
void SparseSystem::SwapRows(size_t j, size_t p) {
  std::swap(rows_[j], rows_[p]);
  // The column lists of the columns still to eliminate follow the rows: a column held
  // by one of the two rows only changes its row number.
  for (const Entry& e : rows_[p].active)
    where_[e.column] = 1;
  for (const Entry& e : rows_[j].active) {
    if (where_[e.column] == 1) {
      where_[e.column] = 2;  // in both rows
    } else {
      Replace(columnRows_[e.column], p, j);  // came from row p
    }
  }
  for (const Entry& e : rows_[p].active) {
    if (where_[e.column] == 1) Replace(columnRows_[e.column], j, p);  // came from row j
  }
  for (const Entry& e : rows_[p].active)
    where_[e.column] = 0;
  for (const Entry& e : rows_[j].active)
    where_[e.column] = 0;
}

bool SparseSystem::EliminateColumn(size_t j) {
  Assemble();
  if (exceeded_) return false;
  size_t pivot = n_;
  double largest = 0.0;
  for (const uint32_t r : columnRows_[j]) {
    if (r < j) continue;
    const Entry* e = Find(rows_[r], j);
    if (e == nullptr) continue;
    const double magnitude = std::fabs(e->value);
    // Column lists are not in row order, so a tie is settled by the row number. Requiring a pivot
    // already chosen keeps a row holding 0 from tying with the initial 0.0.
    if (magnitude > largest || (magnitude == largest && pivot != n_ && r < pivot)) {
      largest = magnitude;
      pivot = r;
    }
  }
  if (pivot == n_) return false;
  if (pivot != j) {
    SwapRows(j, pivot);
    perm_[j] = pivot;
  }
  // The pivot row becomes the upper factor: its entries right of the diagonal that are
  // not zero, divided by the diagonal.
  Row& pj = rows_[j];
  double diagonal = 0.0;
  std::vector<Entry>& upper = upper_[j];
  upper.clear();
  for (const Entry& e : pj.active) {
    if (e.column == j) {
      diagonal = e.value;
    } else if (e.value != 0.0) {
      upper.push_back(e);
    }
  }
  // The upper factor gets a unit diagonal while the lower one keeps its raw values: a pivot row of
  // 4 and 8 stores diagonal 4 and upper entry 2. Solve therefore divides by the diagonal in the
  // forward pass only.
  for (Entry& e : upper)
    e.value /= diagonal;
  diagonal_[j] = diagonal;
  pj.active.clear();

  // Fill-in below appends to the lists of upper-factor columns, never to that of column j, so this
  // iteration stays valid.
  for (const uint32_t i : columnRows_[j]) {
    if (i <= j) continue;
    Row& ri = rows_[i];
    // Column j leaves the row: its value is the row's factor. Only the zeros of columns
    // that found no pivot can come before it.
    std::vector<Entry>& active = ri.active;
    const Entry* held = Find(ri, j);
    if (held == nullptr) continue;
    const auto at = static_cast<size_t>(held - active.data());
    const double factor = held->value;
    // With nothing to subtract the entry is just removed, but a nonzero factor is still recorded
    // because forward substitution needs it.
    if (factor == 0.0 || upper.empty()) {
      if (factor != 0.0) ri.lower.push_back({static_cast<uint32_t>(j), factor});
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(at));
      continue;
    }
    ri.lower.push_back({static_cast<uint32_t>(j), factor});
    // Fill-in: at most one new entry per upper factor entry.
    if (entryLimit_ != 0 && stored_ + upper.size() > entryLimit_) {
      // The test assumes every upper entry fills in: with 10 stored, 3 upper entries and a limit
      // of 12 it stops, even if fewer would be new. Rows before this one are already reduced, so
      // the system stays unusable until Reset, and later calls return false at once.
      exceeded_ = true;
      return false;
    }
    // The rest of the row merged with the upper factor, both by ascending column.
    merged_.assign(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(at));
    // Starting past the entry of column j leaves it out of the merged row. With factor 2 and an
    // upper entry 0.5, a stored 4 in that column becomes 3, while a missing one becomes a new
    // entry of -1.
    size_t k = at + 1;
    for (const Entry& u : upper) {
      while (k < active.size() && active[k].column < u.column)
        merged_.push_back(active[k++]);
      if (k < active.size() && active[k].column == u.column) {
        Entry e = active[k++];
        e.value -= factor * u.value;
        merged_.push_back(e);
      } else {
        merged_.push_back({u.column, 0.0 - factor * u.value});
        columnRows_[u.column].push_back(i);
        ++stored_;
      }
    }
    merged_.insert(merged_.end(), active.begin() + static_cast<std::ptrdiff_t>(k), active.end());
    // The row's former storage becomes the scratch buffer for the next merge.
    active.swap(merged_);
  }
  return true;
}

// Every column must have been eliminated, since each diagonal is a divisor. The right side is
// reordered in place, so it has to be written again before another solve.
void SparseSystem::Solve() {
  const size_t n = n_;
  if (n == 0) return;
  const bool ordered = !ordering_.empty();
  if (ordered) {
    // The right side into elimination order; the solution back at the end.
    permuted_.resize(n);
    for (size_t step = 0; step < n; ++step)
      permuted_[step] = b_[ordering_[step]];
    b_.swap(permuted_);
  }
  for (size_t j = 0; j < n; ++j) {
    if (perm_[j] != j) std::swap(b_[j], b_[perm_[j]]);
  }
  for (size_t i = 0; i < n; ++i) {
    double sum = b_[i];
    for (const Entry& e : rows_[i].lower)
      sum -= e.value * y_[e.column];
    y_[i] = sum / diagonal_[i];
  }
  // The last unknown is final after the forward pass, so this starts at n - 2; for n = 1 the body
  // does not run.
  for (size_t i = n - 1; i-- > 0;) {
    double sum = y_[i];
    for (const Entry& e : upper_[i])
      sum -= e.value * y_[e.column];
    y_[i] = sum;
  }
  if (ordered) {
    permuted_.assign(y_.begin(), y_.end());
    for (size_t step = 0; step < n; ++step)
      y_[ordering_[step]] = permuted_[step];
  }
}

// The extra one per row is its diagonal, so an empty system of size 3 counts 3.
size_t SparseSystem::entryCount() const {
  size_t count = written_.size();
  for (size_t i = 0; i < n_; ++i)
    count += rows_[i].active.size() + rows_[i].lower.size() + upper_[i].size() + 1;
  return count;
}

size_t SparseSystem::EstimatedBytes(size_t variables, size_t entries) {
  // Per variable: a row, a column list, the factors' heads, right side, solution,
  // permutation and scratch; per entry: the written record, its stored entry and its
  // place in a column list.
  return variables * (sizeof(Row) + 3 * sizeof(std::vector<uint32_t>) + 4 * sizeof(double) +
                      sizeof(size_t) + 2 * sizeof(uint32_t)) +
         entries * (sizeof(Written) + sizeof(Entry) + sizeof(uint32_t));
}

}  // namespace Quorvanta::Electrical
