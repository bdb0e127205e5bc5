// The last step of reading the logs: the session files' rows gathered, the trial rows summed by
// the collector, each session joined to its row and its device.
#include "report/logs/report_data.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <utility>

#include "report/logs/session_collector.h"

namespace {

// Joins each session to a row of the session file with its start time, from a device that held
// the session's rows. Sessions of one run started in the same second share a start time: prefer
// the row whose answer count is this session's, then the first one not yet taken.
void join_session_rows(std::vector<CollectedSession>& sessions, const std::vector<SessionRow>& rows,
                       const std::vector<int>& row_device) {
    // The keys are views into the rows' own strings, so rows must stay unchanged while this map is
    // in use. Each list keeps the rows' order.
    std::map<std::string_view, std::vector<std::size_t>> by_start;
    for (std::size_t i = 0; i < rows.size(); ++i) by_start[rows[i].started_at].push_back(i);
    // Marks rows already given away, so that one row never joins two sessions.
    std::vector<bool> used(rows.size(), false);
    for (CollectedSession& session : sessions) {
        const auto same = by_start.find(session.summary.started_at);
        if (same == by_start.end()) continue;
        std::optional<std::size_t> match;
        for (const std::size_t i : same->second) {
            if (used[i]) continue;
            // row_device runs parallel to rows; a row with the right start time from a device that
            // did not hold the session is no candidate.
            if (std::find(session.devices.begin(), session.devices.end(), row_device[i]) == session.devices.end()) {
                continue;
            }
            // An exact count ends the search. With rows of 10 and 24 answers at one start time, a
            // session of 24 cards first notes the 10 as a fallback, then takes the 24 and leaves
            // the 10 for its own session.
            if (rows[i].correct_actions + rows[i].wrong_actions == static_cast<long long>(session.summary.cards)) {
                match = i;
                break;
            }
            if (!match) match = i;
        }
        if (match) {
            used[*match] = true;
            session.summary.session_row = rows[*match];
        }
    }
}

// Reads the session files and the trial logs of the sources; devices names each device and lists
// its folders, device_of_folder gives each folder's device. Sessions that start after now_iso
// (empty: none) go apart.
ReportData read_logs(const LogSources& sources, const std::vector<int>& device_of_folder,
                     std::vector<DeviceSummary> devices, const std::string& now_iso) {
    ReportData data;
    // A session row met again in another folder of the same device is a copy of the same row.
    std::vector<int> row_device;
    // Maps a device and a row's whole text to the folder where that row was first met.
    std::map<std::pair<int, std::string>, int> first_folder_of_row;
    for (const LogSource& source : sources.sessions) {
        const int device = place_of(source, device_of_folder).device;
        const auto keep_session = [&](const SessionRow& row) {
            std::string whole = row.status + ',' + row.started_at + ',' + row.ended_at + ',' +
                                std::to_string(row.duration_seconds) + ',' + std::to_string(row.correct_actions) + ',' +
                                std::to_string(row.wrong_actions);
            // try_emplace leaves an earlier entry as it is, so the first folder stays the
            // reference. A row twice in folder 0 and once in folder 1 of the same device is kept
            // twice: repeats within the first folder stay, the copy from the other folder goes.
            const auto [at, added] = first_folder_of_row.try_emplace({device, std::move(whole)}, source.folder);
            if (!added && at->second != source.folder) return;
            // These two pushes must stay together, since join_session_rows looks up a row's device
            // by the row's index.
            data.session_read.rows.push_back(row);
            row_device.push_back(device);
        };
        // One source at a time, because keep_session needs the folder and device of the source its
        // rows come from.
        read_sources(std::span(&source, 1), false, data.session_read, keep_session);
    }
    LogRead<TrialRecord> trial_read;
    SessionCollector collector(device_of_folder, now_iso);
    // Found from the session rows before any trial row is read. Rows without answers or dated
    // after now_iso do not count; the fixed date form makes text order the same as time order.
    std::string newest_start;
    for (const SessionRow& row : data.session_read.rows) {
        if (row.correct_actions + row.wrong_actions > 0 && (now_iso.empty() || row.started_at <= now_iso)) {
            newest_start = std::max(newest_start, row.started_at);
        }
    }
    collector.expect_newest_start(std::move(newest_start));
    collector.read(sources.trials, trial_read);
    std::vector<CollectedSession> collected = collector.finish(sources.trials, data);
    // Added rather than assigned, so that a count finish may have left in data is not lost.
    data.trial_skipped += trial_read.skipped;
    data.trial_unknown_columns = std::move(trial_read.unknown_columns);
    // Must come before the loop below, which moves the summaries out of collected.
    join_session_rows(collected, data.session_read.rows, row_device);
    for (CollectedSession& c : collected) {
        const bool future = !now_iso.empty() && c.summary.started_at > now_iso;
        // The first device index of a session picks the one device it is counted for; the index
        // refers to the same list as device_of_folder.
        DeviceSummary& device = devices[static_cast<std::size_t>(c.devices.front())];
        c.summary.device = device.device;
        ++device.sessions;
        // A future session has already raised the device's session count, but it must not pass for
        // the last time played. Empty text sorts before a date, so the first session sets the
        // value.
        if (!future) device.last_played = std::max(device.last_played, c.summary.started_at);
        (future ? data.future_sessions : data.sessions).push_back(std::move(c.summary));
    }
    data.devices = std::move(devices);
    return data;
}

}  // namespace

ReportData read_report_data(const LogSources& sources) {
    DeviceSummary device{".", {"."}, 0, {}};
    // Outside a tree a source's folder is 0, which this one-entry list maps to the single device;
    // the empty time turns off the test for future sessions.
    ReportData data = read_logs(sources, {0}, {device}, {});
    for (const std::vector<LogSource>* list : {&sources.sessions, &sources.trials}) {
        for (const LogSource& source : *list) {
            if (!source.file.empty()) data.files.push_back(source.file.string());
        }
    }
    return data;
}

// Folders with the same device id are merged into one device before reading: folders of devices A,
// B, A give device_of_folder 0, 1, 0.
ReportData read_report_tree(const LogTree& tree, const LocalDateTime& now) {
    std::vector<DeviceSummary> devices;
    std::vector<int> device_of_folder;
    for (const LogFolder& folder : tree.folders) {
        auto same = std::find_if(devices.begin(), devices.end(),
                                 [&](const DeviceSummary& d) { return d.device == folder.device; });
        // insert returns a fresh iterator, needed because growing the vector may invalidate the
        // old one. Adding only at the end keeps earlier device indexes valid.
        if (same == devices.end()) same = devices.insert(devices.end(), DeviceSummary{folder.device, {}, 0, {}});
        same->folders.push_back(folder.relative);
        device_of_folder.push_back(static_cast<int>(same - devices.begin()));
    }
    ReportData data = read_logs(tree.sources, device_of_folder, std::move(devices), now.iso());
    // The sources hold all session files before all trial logs; going folder by folder lists a
    // folder's files together instead, its session files first.
    for (std::size_t f = 0; f < tree.folders.size(); ++f) {
        for (const std::vector<LogSource>* list : {&tree.sources.sessions, &tree.sources.trials}) {
            for (const LogSource& source : *list) {
                if (static_cast<std::size_t>(source.folder) != f) continue;
                const std::string name = source.file.filename().string();
                data.files.push_back(tree.folders[f].relative == "." ? name : tree.folders[f].relative + "/" + name);
            }
        }
    }
    data.conflict_copies = tree.conflict_copies;
    data.unread_folders = tree.unread_folders;
    data.skipped_zip_entries = tree.skipped_zip_entries;
    return data;
}

int for_each_trial_row(const std::vector<LogSource>& sources,
                       const std::function<void(const TrialRecord& row, int version)>& keep) {
    LogRead<TrialRecord> read;
    for (const LogSource& source : sources) {
        // Passes each row straight on without storing it, so memory does not grow with the logs. A
        // reader call per source lets the row carry that source's version, while the shared read
        // adds up the skipped lines.
        const auto keep_row = [&](const TrialRecord& row) { keep(row, source.version); };
        read_sources(std::vector<LogSource>{source}, true, read, keep_row);
    }
    return read.skipped;
}

std::string read_summary_line(const ReportData& data) {
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // A set counts a code once however many sessions it has; sessions without a code add no
    // player.
    std::set<std::string> players;
    for (const std::vector<SessionSummary>* list : {&data.sessions, &data.future_sessions}) {
        for (const SessionSummary& s : *list) {
            if (!s.player.empty()) players.insert(s.player);
        }
    }
    std::string line = count(players.size(), "player", "players") + ", " +
                       count(data.sessions.size() + data.future_sessions.size(), "session", "sessions") + ", " +
                       count(data.devices.size(), "device", "devices") + ", " +
                       count(data.files.size(), "file", "files") + " read";
    if (data.conflict_copies > 0) {
        line += " (" + count(static_cast<std::size_t>(data.conflict_copies), "conflict copy", "conflict copies") +
                " skipped)";
    }
    // Adds nothing for a zero count, so a reading without losses ends at "read".
    const auto unread = [&](int n, const char* one, const char* many, const char* what) {
        if (n > 0) line += ", " + count(static_cast<std::size_t>(n), one, many) + " " + what;
    };
    // Both kinds of log share one figure: 2 lines skipped in session files and 49 in trial logs
    // give "51 damaged lines skipped".
    unread(data.session_read.skipped + data.trial_skipped, "damaged line", "damaged lines", "skipped");
    unread(data.unread_folders, "folder", "folders", "not entered");
    unread(data.skipped_zip_entries, "zip entry", "zip entries", "skipped");
    return line;
}
