// Sums the trial rows session by session: one pass over the logs, a second for the sessions
// whose rows came out of order.
#include "report/logs/session_collector.h"

#include <algorithm>
#include <iterator>

#include "report/logs/row_readers.h"

namespace {

// The key of the session that a row read from device belongs to.
SessionKey key_of(const TrialRecord& t, int device) {
    return {t.session_started_at, t.session_seq, t.session_id, t.session_id.empty() ? device : -1};
}

// Whether a row read from device belongs to the session of key; compares the cheap parts first.
bool has_key(const SessionKey& key, const TrialRecord& t, int device) {
    return std::get<1>(key) == t.session_seq && std::get<0>(key) == t.session_started_at &&
           std::get<2>(key) == t.session_id && std::get<3>(key) == (t.session_id.empty() ? device : -1);
}

}  // namespace

RowPlace place_of(const LogSource& source, const std::vector<int>& device_of_folder) {
    const auto folder = static_cast<std::size_t>(source.folder);
    return {source.folder, folder < device_of_folder.size() ? device_of_folder[folder] : 0};
}

template <typename Keep>
void SessionCollector::read_placed(std::span<const LogSource> sources, LogRead<TrialRecord>& read, Keep& keep,
                                   bool parallel) {
    for (const LogSource& source : sources) {
        place_ = place_of(source, device_of_folder_);
        read_sources(std::span(&source, 1), true, read, keep, parallel);
    }
}

void SessionCollector::read(std::span<const LogSource> sources, LogRead<TrialRecord>& read) {
    read_placed(sources, read, *this, true);
}

void SessionCollector::operator()(const TrialRecord& t) {
    if (current_ == nullptr || !has_key(current_->first, t, place_.device)) {
        close_current();
        const auto [at, added] = sessions_.try_emplace(key_of(t, place_.device));
        if (added) at->second.measurer.emplace();
        current_ = &*at;
        // Sessions are added only here, so which one is the newest holds until the next change.
        // One that starts before the newest session row with answers will not stay the newest.
        keep_current_rows_ = current_ == newest() && std::get<0>(current_->first) >= newest_start_;
        if (keep_current_rows_ && latest_key_ != current_->first) {
            latest_count_ = 0;
            latest_key_ = current_->first;
        }
    }
    SessionSums& s = current_->second;
    if (std::find(s.devices.begin(), s.devices.end(), place_.device) == s.devices.end()) {
        s.devices.push_back(place_.device);
    }
    TrialSet& seen = s.seen[place_.folder];
    if (seen.contains(t.trial)) {
        ++s.duplicates;
        return;
    }
    seen.insert(t.trial);
    if (s.taken.contains(t.trial)) return;
    if (s.reread || !s.measurer || (!s.taken.empty() && t.trial < s.taken.last())) {
        s.reread = true;
        return;
    }
    if (s.taken.empty()) {
        s.card_mode = t.card_mode;
        s.player = t.player;
        s.start_level = t.start_level;
    }
    s.taken.insert(t.trial);
    ++s.cards;
    s.measurer->add(t);
    // Only the newest session's rows are kept, for its card-by-card strip. Read in time
    // order, each session is the newest while it is read: its rows go over those of the one
    // before, in records that keep their strings' storage.
    if (keep_current_rows_) {
        if (latest_count_ < latest_trials_.size()) latest_trials_[latest_count_] = t;
        else latest_trials_.push_back(t);
        ++latest_count_;
    }
}

std::vector<CollectedSession> SessionCollector::finish(std::span<const LogSource> trial_sources, ReportData& data) {
    close_current();
    // The rows of each session read again, each with its folder; so are the newest session's
    // when it started before the session file said (its rows were not kept).
    std::map<SessionKey, std::vector<std::pair<int, TrialRecord>>> again;
    for (auto& [key, s] : sessions_) {
        if (s.reread) again[key];
    }
    const auto* newest_entry = newest();
    if (newest_entry != nullptr && latest_key_ != newest_entry->first) again[newest_entry->first];
    if (!again.empty()) {
        LogRead<TrialRecord> ignored;
        const auto keep = [&](const TrialRecord& t) {
            const auto at = again.find(key_of(t, place_.device));
            if (at != again.end()) at->second.emplace_back(place_.folder, t);
        };
        read_placed(trial_sources, ignored, keep);
    }
    if (newest_entry != nullptr && latest_key_ == newest_entry->first) {
        latest_trials_.resize(latest_count_);
        data.latest_trials = std::move(latest_trials_);
    }
    for (auto& [key, placed] : again) {
        SessionSums& s = sessions_.at(key);
        std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
            return std::tie(a.second.trial, a.first) < std::tie(b.second.trial, b.first);
        });
        // A trial number twice from one folder is a damaged line; from two, one answer copied.
        std::vector<TrialRecord> rows;
        s.duplicates = 0;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (i > 0 && placed[i].second.trial == placed[i - 1].second.trial) {
                if (placed[i].first == placed[i - 1].first) ++s.duplicates;
                continue;
            }
            rows.push_back(std::move(placed[i].second));
        }
        s.cards = rows.size();
        s.card_mode = rows.empty() ? "words" : rows.front().card_mode;
        s.player = rows.empty() ? "" : rows.front().player;
        s.start_level = rows.empty() ? 1 : rows.front().start_level;
        s.measures = measure_session(rows);
        if (newest_entry != nullptr && key == newest_entry->first) data.latest_trials = std::move(rows);
    }
    std::vector<CollectedSession> collected;
    for (auto& [key, s] : sessions_) {
        data.trial_skipped += s.duplicates;
        CollectedSession c;
        c.summary.started_at = std::get<0>(key);
        c.summary.session_seq = std::get<1>(key);
        c.summary.session_id = std::get<2>(key);
        c.summary.cards = s.cards;
        c.summary.measures = s.measures;
        c.summary.card_mode = s.card_mode;
        c.summary.player = s.player;
        c.summary.start_level = s.start_level;
        c.devices = s.devices;
        collected.push_back(std::move(c));
    }
    return collected;
}

std::pair<const SessionKey, SessionSums>* SessionCollector::newest() {
    const auto end = has_now_ ? sessions_.lower_bound(after_now_) : sessions_.end();
    return end == sessions_.begin() ? nullptr : &*std::prev(end);
}

void SessionCollector::close_current() {
    if (current_ == nullptr) return;
    SessionSums& s = current_->second;
    if (s.measurer) {
        s.measures = s.measurer->finish();
        s.measurer.reset();
    }
    current_ = nullptr;
}
