// The fourth step of reading the logs: the trial rows summed session by session as they come,
// keeping sums rather than rows, and the sessions whose rows came out of order read again.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/log_format/trial_record.h"
#include "report/card_sorting_measures.h"
#include "report/logs/log_sources.h"
#include "report/logs/report_data.h"
#include "report/logs/table_reader.h"
#include "report/logs/trial_set.h"

// The trial rows of one session, as summaries are keyed, oldest first: the start time, the number
// in its run and the session_id; for rows without a session_id also the device, so that two
// devices' sessions of the same second stay apart (-1 where the session_id tells them apart).
using SessionKey = std::tuple<std::string, int, std::string, int>;

// Where the rows being read come from.
struct RowPlace {
    // The folder, as an index of the tree's folders.
    int folder = 0;
    // The device that the folder belongs to.
    int device = 0;
};

// The source's folder and that folder's device by device_of_folder (device 0 past its end).
RowPlace place_of(const LogSource& source, const std::vector<int>& device_of_folder);

// What is kept of one session while the trial logs are read.
struct SessionSums {
    // Takes the session's answers while its rows keep coming in order; gone once closed.
    std::optional<SessionMeasurer> measurer;
    // The measures, once closed.
    SessionMeasures measures;
    // Answers taken.
    std::size_t cards = 0;
    // The card mode of the first answer.
    std::string card_mode = "words";
    // The player code of the first answer.
    std::string player;
    // The level the session started at, as the first answer says.
    int start_level = 1;
    // The trial numbers taken.
    TrialSet taken;
    // The trial numbers of each folder's rows: a number met again in another folder is a copy of
    // the same answer, met again in the same folder a damaged line.
    std::map<int, TrialSet> seen;
    // Rows whose trial number their folder had already given.
    int duplicates = 0;
    // A row came out of order: the session is read again at the end.
    bool reread = false;
    // The devices whose folders held its rows, the first first.
    std::vector<int> devices;
};

// A session as the collector hands it on: its summary and the devices that held its rows.
struct CollectedSession {
    // Its summary, without a session row yet.
    SessionSummary summary;
    // The devices whose folders held its rows, the first first.
    std::vector<int> devices;
};

// Sums the trial rows session by session as they come. A session's rows usually come together and
// in order; one that comes back after another session's rows, or out of order, is marked to be
// read again rather than kept row by row.
class SessionCollector {
public:
    // device_of_folder maps each folder to its device; sessions that start after now_iso (empty:
    // none) are never taken for the newest.
    SessionCollector(const std::vector<int>& device_of_folder, const std::string& now_iso)
        : device_of_folder_(device_of_folder), after_now_{now_iso + '\x01', 0, {}, 0}, has_now_(!now_iso.empty()) {}

    // The newest start among the session file's rows with answers (that do not start after now):
    // only a session starting then or later keeps its rows as they are read. Without one, every
    // session that is the newest when read keeps them.
    void expect_newest_start(std::string start) { newest_start_ = std::move(start); }

    // Reads the trial logs, each with its folder known, counting their damaged lines in `read`.
    void read(std::span<const LogSource> sources, LogRead<TrialRecord>& read);

    // Takes one trial row of the source being read.
    void operator()(const TrialRecord& t);

    // The sessions, oldest first, with the rows of those read again put in order; the newest
    // session's answers go to data.latest_trials.
    std::vector<CollectedSession> finish(std::span<const LogSource> trial_sources, ReportData& data);

private:
    // Reads the trial sources one by one, with place_ telling keep where each row comes from
    // (every row of a source is handed on before the next is read); `parallel` as read_sources.
    template <typename Keep>
    void read_placed(std::span<const LogSource> sources, LogRead<TrialRecord>& read, Keep& keep,
                     bool parallel = false);

    // The newest session that does not start after now; null when there is none.
    std::pair<const SessionKey, SessionSums>* newest();

    // Closes the session whose rows came last: its measures are taken from its measurer.
    void close_current();

    // Each folder's device.
    const std::vector<int>& device_of_folder_;
    // A key after every session that starts at now or before, and before every later one: the
    // start times all have one length, and now with a byte added sorts between.
    SessionKey after_now_;
    // Whether sessions after now are told apart at all.
    bool has_now_;
    // Where the rows being read come from.
    RowPlace place_;
    // Every session met, oldest first.
    std::map<SessionKey, SessionSums> sessions_;
    // The session whose rows came last; its measurer is the only one open.
    std::pair<const SessionKey, SessionSums>* current_ = nullptr;
    // Whether current_'s rows are kept: it is the newest session that does not start after now,
    // and none of the session file's rows with answers starts after it.
    bool keep_current_rows_ = false;
    // The start of the newest session row with answers that does not start after now.
    std::string newest_start_;
    // The session whose rows latest_trials_ holds.
    std::optional<SessionKey> latest_key_;
    // The newest session's rows: the first latest_count_ of latest_trials_.
    std::vector<TrialRecord> latest_trials_;
    // How many of latest_trials_ are the newest session's.
    std::size_t latest_count_ = 0;
};
