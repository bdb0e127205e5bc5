// The trial numbers of a session that the collector has met, kept as ranges: a whole session in
// order costs one range.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// A set of trial numbers, kept as ascending ranges [first, last].
class TrialSet {
public:
    // Whether the set holds trial.
    bool contains(int trial) const {
        const std::size_t at = first_not_below(trial);
        return at < ranges_.size() && ranges_[at].first <= trial;
    }

    // Adds trial, joining it to the ranges beside it.
    void insert(int trial) {
        const std::size_t at = first_not_below(trial);
        if (at < ranges_.size() && ranges_[at].first <= trial) return;
        const bool joins_before = at > 0 && ranges_[at - 1].second + 1 == trial;
        const bool joins_after = at < ranges_.size() && ranges_[at].first - 1 == trial;
        const auto position = ranges_.begin() + static_cast<std::ptrdiff_t>(at);
        if (joins_before && joins_after) {
            ranges_[at - 1].second = ranges_[at].second;
            ranges_.erase(position);
        } else if (joins_before) {
            ranges_[at - 1].second = trial;
        } else if (joins_after) {
            ranges_[at].first = trial;
        } else {
            ranges_.insert(position, {trial, trial});
        }
    }

    // Whether the set holds no number.
    bool empty() const { return ranges_.empty(); }
    // The highest number; the set must not be empty.
    int last() const { return ranges_.back().second; }

private:
    // The index of the first range that ends at or after trial.
    std::size_t first_not_below(int trial) const {
        const auto at = std::lower_bound(ranges_.begin(), ranges_.end(), trial,
                                         [](const std::pair<int, int>& range, int n) { return range.second < n; });
        return static_cast<std::size_t>(at - ranges_.begin());
    }

    // The ranges, ascending and apart, none touching the next.
    std::vector<std::pair<int, int>> ranges_;
};
