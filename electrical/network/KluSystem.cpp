/*
 * Solves A y = b through KLU and repeats only the work that the changes since the last solve call
 * for. Solve compares the positions gathered by Add with the analysed pattern and, when they
 * differ, has Analyse rebuild the compressed columns and the symbolic object. It then sums the
 * values into those columns and tries a refactorisation on the kept pivots, turning to Factor when
 * that fails or its condition estimate has dropped too far. The symbolic and numeric objects are
 * freed through common_, so common_ is deleted last.
 */
#include "electrical/network/KluSystem.h"

#include <klu.h>

#include <algorithm>
#include <cmath>

namespace Quorvanta::Electrical {

namespace {

// A refactorisation whose condition estimate falls below this share of the last fresh
// factorisation's gets fresh pivots.
constexpr double kConditionDrop = 1e-6;
// Below this condition estimate a solve is refined once.
constexpr double kRefineBelow = 1e-3;

// The column fills the high half, so ascending keys run column by column and by row within one:
// row 2, column 1 gives 2^32 + 2.
uint64_t Position(const KluSystem::Entry& e) {
  return uint64_t{e.column} << 32 | e.row;
}

}  // namespace

KluSystem::KluSystem() : common_(new klu_common) {
  klu_defaults(common_);
}

KluSystem::~KluSystem() {
  FreeNumeric();
  if (symbolic_ != nullptr) {
    auto* symbolic = static_cast<klu_symbolic*>(symbolic_);
    klu_free_symbolic(&symbolic, common_);
  }
  delete common_;
}

// Pattern and factors stay, so writing the same positions in the same order again reuses them.
void KluSystem::Reset(size_t n) {
  n_ = n;
  entries_.clear();
  b_.assign(n, 0.0);
}

void KluSystem::FreeNumeric() {
  if (numeric_ == nullptr) return;
  auto* numeric = static_cast<klu_numeric*>(numeric_);
  klu_free_numeric(&numeric, common_);
  numeric_ = nullptr;
}

// The writing order counts too, because slot_ finds an entry's place by its index in entries_.
bool KluSystem::SamePattern() const {
  if (patternSize_ != n_ || pattern_.size() != entries_.size()) return false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (pattern_[i] != Position(entries_[i])) return false;
  }
  return true;
}

// The factors belong to the old symbolic object and go with it, which makes the next Solve
// factorise afresh.
void KluSystem::Analyse() {
  FreeNumeric();
  if (symbolic_ != nullptr) {
    auto* symbolic = static_cast<klu_symbolic*>(symbolic_);
    klu_free_symbolic(&symbolic, common_);
    symbolic_ = nullptr;
  }
  ++analyses_;
  patternSize_ = n_;
  pattern_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i)
    pattern_[i] = Position(entries_[i]);
  // The written entries by column, then row; repeated positions share one place.
  order_.resize(entries_.size());
  for (size_t i = 0; i < order_.size(); ++i)
    order_[i] = static_cast<uint32_t>(i);
  std::sort(order_.begin(), order_.end(),
            [this](uint32_t a, uint32_t b) { return pattern_[a] < pattern_[b]; });
  slot_.assign(entries_.size(), 0);
  columnStart_.assign(n_ + 1, 0);
  rowIndex_.clear();
  // Counts are stored one place up so that the running sum below turns them into starts: two
  // distinct rows in column 0 and one in column 1 give 0, 2, 3.
  for (size_t k = 0; k < order_.size(); ++k) {
    const uint32_t i = order_[k];
    if (k == 0 || pattern_[i] != pattern_[order_[k - 1]]) {
      rowIndex_.push_back(static_cast<int>(entries_[i].row));
      ++columnStart_[entries_[i].column + 1];
    }
    slot_[i] = static_cast<int>(rowIndex_.size() - 1);
  }
  for (size_t j = 0; j < n_; ++j)
    columnStart_[j + 1] += columnStart_[j];
  values_.assign(rowIndex_.size(), 0.0);
  if (n_ == 0) return;
  symbolic_ = klu_analyze(static_cast<int>(n_), columnStart_.data(), rowIndex_.data(), common_);
}

bool KluSystem::Factor() {
  FreeNumeric();
  ++factorisations_;
  numeric_ = klu_factor(columnStart_.data(), rowIndex_.data(), values_.data(),
                        static_cast<klu_symbolic*>(symbolic_), common_);
  if (numeric_ == nullptr || common_->status != KLU_OK) {
    FreeNumeric();
    return false;
  }
  klu_rcond(static_cast<klu_symbolic*>(symbolic_), static_cast<klu_numeric*>(numeric_), common_);
  // Kept as the yardstick for later refactorisations on these pivots.
  factoredCondition_ = common_->rcond;
  return true;
}

bool KluSystem::Solve() {
  if (!SamePattern()) Analyse();
  y_.assign(b_.begin(), b_.end());
  if (n_ == 0) return true;
  if (symbolic_ == nullptr) return false;
  std::fill(values_.begin(), values_.end(), 0.0);
  for (size_t i = 0; i < entries_.size(); ++i)
    values_[static_cast<size_t>(slot_[i])] += entries_[i].value;
  auto* symbolic = static_cast<klu_symbolic*>(symbolic_);
  bool factored = false;
  if (numeric_ != nullptr) {
    auto* numeric = static_cast<klu_numeric*>(numeric_);
    factored = klu_refactor(columnStart_.data(), rowIndex_.data(), values_.data(), symbolic,
                            numeric, common_) != 0 &&
               common_->status == KLU_OK;
    if (factored) {
      klu_rcond(symbolic, numeric, common_);
      // The test against 0 matters when the kept estimate is itself 0, since the second test would
      // then accept 0.
      factored = common_->rcond > 0.0 && common_->rcond >= kConditionDrop * factoredCondition_;
    }
  }
  if (!factored && !Factor()) return false;
  // Read again because Factor may have replaced the object.
  auto* numeric = static_cast<klu_numeric*>(numeric_);
  // The library overwrites the right side with the solution, so it works on the copy in y_ and b_
  // stays for the residual.
  klu_solve(symbolic, numeric, static_cast<int>(n_), 1, y_.data(), common_);
  if (common_->status != KLU_OK) return false;
  // Poorly conditioned (conductances many decades apart), the threshold pivots lose digits
  // that elimination with partial pivoting keeps: one step of refinement on the residual.
  if (common_->rcond >= kRefineBelow) return true;
  residual_.assign(b_.begin(), b_.end());
  for (size_t j = 0; j < n_; ++j) {
    for (int k = columnStart_[j]; k < columnStart_[j + 1]; ++k)
      residual_[static_cast<size_t>(rowIndex_[static_cast<size_t>(k)])] -=
          values_[static_cast<size_t>(k)] * y_[j];
  }
  klu_solve(symbolic, numeric, static_cast<int>(n_), 1, residual_.data(), common_);
  for (size_t i = 0; i < n_; ++i)
    y_[i] += residual_[i];
  return common_->status == KLU_OK;
}

}  // namespace Quorvanta::Electrical
