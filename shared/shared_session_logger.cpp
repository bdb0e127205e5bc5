#include "shared/shared_session_logger.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "shared/durable_file.h"
#include "shared/log_files.h"
#include "shared/program_dir.h"
#include "shared/session_journal.h"
#include "shared/text_lines.h"

LocalDateTime SystemSessionClock::local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
            parts.tm_sec};
}

std::chrono::steady_clock::time_point SystemSessionClock::monotonic_now() {
    return std::chrono::steady_clock::now();
}

namespace {

// The n-th file of `file`'s family: the file itself for 1, `<stem>.<n><extension>` after.
std::filesystem::path numbered_file(const std::filesystem::path& file, int n) {
    if (n <= 1) return file;
    std::filesystem::path name = file.stem();
    name += ".";
    name += std::to_string(n);
    name += file.extension();
    return file.parent_path() / name;
}

// Whether `file` starts with `header_line` (its line end may be LF alone, a UTF-8 byte-order
// mark may lead); an empty file counts as having it, since the header is written into it first.
bool starts_with_header(const std::filesystem::path& file, const std::string& header_line) {
    const auto start = read_file_bytes(file, header_line.size() + 8);
    if (!start) return false;
    if (start->empty()) return true;
    const std::string_view text = without_byte_order_mark(*start);
    if (text.find('\n') == std::string_view::npos) return false;
    const std::string first = split_lines(text).front();
    std::string wanted = header_line;
    while (!wanted.empty() && (wanted.back() == '\n' || wanted.back() == '\r')) wanted.pop_back();
    return first == wanted;
}

// What ends a last line that a crash cut short: nothing after a full line or in an empty file.
std::string end_of_cut_line(const std::filesystem::path& file) {
    std::FILE* in = open_file(file, "rb");
    if (in == nullptr) return {};
    char last = '\n';
    if (std::fseek(in, -1, SEEK_END) == 0 && std::fread(&last, 1, 1, in) != 1) last = '\n';
    std::fclose(in);
    if (last == '\n') return {};
    return last == '\r' ? "\n" : "\r\n";
}

}  // namespace

std::vector<std::filesystem::path> existing_numbered_files(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> files;
    for (int n = 1;; ++n) {
        const std::filesystem::path candidate = numbered_file(file, n);
        std::error_code error;
        if (!std::filesystem::exists(candidate, error)) {
            // The file itself may be missing while a sibling made earlier is there.
            if (n == 1) continue;
            return files;
        }
        files.push_back(candidate);
    }
}

CsvAppender::CsvAppender(std::filesystem::path file, std::string header_line, CsvWriter writer)
    : file_(std::move(file)), header_line_(std::move(header_line)), writer_(writer ? std::move(writer) : write_and_sync) {}

std::filesystem::path CsvAppender::target_file() const {
    for (int n = 1;; ++n) {
        const std::filesystem::path candidate = numbered_file(file_, n);
        std::error_code error;
        const auto status = std::filesystem::status(candidate, error);
        if (status.type() == std::filesystem::file_type::not_found || error) return candidate;
        if (starts_with_header(candidate, header_line_)) return candidate;
    }
}

bool CsvAppender::flush_into(const std::filesystem::path& dir) {
    if (pending_.empty()) return true;
    CsvAppender elsewhere(dir / file_.filename(), header_line_, writer_);
    elsewhere.pending_ = pending_;
    if (!elsewhere.flush()) return false;
    pending_.clear();
    return true;
}

void CsvAppender::append(std::string line) {
    pending_.push_back(std::move(line));
    flush();
}

bool CsvAppender::flush() {
    if (pending_.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    const std::filesystem::path target = written_to_ ? *written_to_ : target_file();
    const std::uintmax_t size_before =
        std::filesystem::exists(target, error) ? std::filesystem::file_size(target, error) : 0;
    // An empty file (one that a power cut left before its first write reached the disk) is new:
    // its header comes first.
    const bool is_new = !error && size_before == 0;
    std::string block = is_new ? header_line_ : written_to_ ? std::string() : end_of_cut_line(target);
    // Binary mode: the CR LF line ends are written as they are on every platform.
    std::FILE* out = open_file(target, "ab");
    if (out == nullptr) return false;
    for (const std::string& line : pending_) block += line;
    const bool written = writer_(out, block);
    const bool closed = std::fclose(out) == 0;
    if (written && closed) {
        if (is_new) sync_directory(target.parent_path());
        pending_.clear();
        written_to_ = target;
        return true;
    }
    if (is_new) {
        // A file this write made goes again, so that the retry finds no file and writes the
        // header.
        std::filesystem::remove(target, error);
    } else if (!error) {
        // Take back a half-written block so that the retry does not leave a broken line; the
        // bytes that were there before are kept as they were.
        std::filesystem::resize_file(target, size_before, error);
    }
    return false;
}

bool can_write_files_in(const std::filesystem::path& dir) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::exists(dir, error) ? dir : dir.parent_path();
    if (!std::filesystem::is_directory(target, error)) return false;
    const std::filesystem::path probe =
        target / (".write-check-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Made new, so a link planted under the name is never written through.
    std::FILE* out = create_new_file(probe);
    if (out == nullptr) return false;
    std::fclose(out);
    std::filesystem::remove(probe, error);
    return true;
}

std::filesystem::path log_dir_for(const std::filesystem::path& program_dir,
                                  const std::function<std::optional<std::filesystem::path>()>& user_data_dir) {
    const std::filesystem::path beside = program_dir / "session_logs";
    if (can_write_files_in(beside)) return beside;
    if (const auto data_dir = user_data_dir()) return *data_dir / "session_logs";
    return beside;
}

std::filesystem::path default_log_dir([[maybe_unused]] const UserDataNames& names) {
#ifdef __EMSCRIPTEN__
    // The browser build's directory is its own persistent storage, mounted at this path.
    return program_directory() / "session_logs";
#else
    return log_dir_for(program_directory(), [&names] { return user_data_directory(names); });
#endif
}

const std::vector<std::string>& SessionLogger::COLUMNS() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> all{"game", "status", "started_at", "ended_at", "duration_seconds", "language"};
        all.insert(all.end(), COUNTERS().begin(), COUNTERS().end());
        return all;
    }();
    return columns;
}

const std::vector<std::string>& SessionLogger::COUNTERS() {
    static const std::vector<std::string> counters{"levels_cleared", "correct_actions", "wrong_actions",
                                                   "hints_used",     "restarts",        "score"};
    return counters;
}

SessionLogger::SessionLogger(std::string key, std::filesystem::path dir,
                             std::shared_ptr<SessionClock> clock)
    : game_key(std::move(key)),
      log_dir(std::move(dir)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemSessionClock>()),
      appender_(log_dir / session_log_file_name(game_key), csv_line(COLUMNS())) {}

SessionLogger::~SessionLogger() { flush_pending(); }

std::filesystem::path SessionLogger::session_file() const { return appender_.file(); }

std::filesystem::path SessionLogger::journal_file() const { return log_dir / session_journal_file_name(game_key); }

void SessionLogger::start(const std::string& language) {
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    active = true;
    started_at = clock_->local_now();
    started_monotonic_ = clock_->monotonic_now();
    metrics.clear();
    for (const std::string& counter : COUNTERS()) metrics.emplace_back(counter, 0);
    metadata = {{"language", language}};
    save_journal();
}

void SessionLogger::increment(const std::string& key, long long amount) {
    if (!active) return;
    set_metric(key, metric(key) + amount);
}

void SessionLogger::set_metric(const std::string& key, long long value) {
    if (!active) return;
    auto it = std::find_if(metrics.begin(), metrics.end(), [&](const auto& m) { return m.first == key; });
    if (it != metrics.end()) {
        it->second = value;
    } else {
        metrics.emplace_back(key, value);
    }
}

void SessionLogger::set_metadata(const std::string& key, const std::string& value) {
    if (!active) return;
    auto it = std::find_if(metadata.begin(), metadata.end(), [&](const auto& m) { return m.first == key; });
    if (it != metadata.end()) {
        it->second = value;
    } else {
        metadata.emplace_back(key, value);
    }
}

long long SessionLogger::metric(const std::string& key) const {
    auto it = std::find_if(metrics.begin(), metrics.end(), [&](const auto& m) { return m.first == key; });
    return it != metrics.end() ? it->second : 0;
}

SessionJournal SessionLogger::snapshot() const {
    // The duration comes from the monotonic clock, so a wall-clock jump cannot make it negative.
    return {started_at.value_or(LocalDateTime{}), clock_->local_now(),
            std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(elapsed()).count()), metadata,
            metrics};
}

void SessionLogger::append_row(const std::string& status, const SessionJournal& session) {
    auto language = std::find_if(session.metadata.begin(), session.metadata.end(),
                                 [](const auto& m) { return m.first == "language"; });
    std::vector<std::string> row{game_key,
                                 status,
                                 session.started_at.iso(),
                                 session.updated_at.iso(),
                                 std::to_string(session.duration_seconds),
                                 language != session.metadata.end() ? language->second : "ko"};
    for (const std::string& counter : COUNTERS()) {
        auto it = std::find_if(session.metrics.begin(), session.metrics.end(),
                               [&](const auto& m) { return m.first == counter; });
        row.push_back(std::to_string(it != session.metrics.end() ? it->second : 0));
    }
    appender_.append(csv_line(row));
}

void SessionLogger::finish(const std::string& status) {
    if (!active || !started_at) return;
    append_row(status, snapshot());
    // The journal goes once the row is on disk; while the row waits in memory, the journal
    // still gives the session a row if the program is killed.
    std::error_code error;
    if (appender_.pending() == 0) std::filesystem::remove(journal_file(), error);

    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();
}

void SessionLogger::save_journal() {
    if (!active || !started_at) return;
    write_journal(journal_file(), snapshot());
}

bool SessionLogger::recover_journal(const std::function<void(SessionJournal&)>& amend) {
    auto journal = read_journal(journal_file());
    if (!journal) return false;
    const std::string started = journal->started_at.iso();
    // A session whose row went to the fallback directory at close has its row there.
    bool missing = !has_row_started_at(log_dir, started);
    if (missing && fallback_dir) {
        if (const auto elsewhere = fallback_dir(); elsewhere && *elsewhere != log_dir) {
            missing = !has_row_started_at(*elsewhere, started);
        }
    }
    if (missing) {
        if (amend) amend(*journal);
        append_row("stopped", *journal);
    }
    std::error_code error;
    if (appender_.pending() == 0) std::filesystem::remove(journal_file(), error);
    return missing;
}

bool SessionLogger::has_row_started_at(const std::filesystem::path& dir, const std::string& started_at_text) const {
    for (const std::filesystem::path& file : existing_numbered_files(dir / appender_.file().filename())) {
        const auto text = read_file_bytes(file);
        if (!text) continue;
        // started_at is a row's third field, and never its last.
        for (const std::string& line : split_lines(*text)) {
            // A last line cut between its CR and its LF still counts.
            std::string_view row = line;
            if (row.ends_with('\r')) row.remove_suffix(1);
            const auto fields = parse_csv_line(row);
            if (fields && fields->size() > 3 && (*fields)[2] == started_at_text) return true;
        }
    }
    return false;
}

bool SessionLogger::flush_pending() { return appender_.flush(); }

bool SessionLogger::flush_pending_into(const std::filesystem::path& dir) { return appender_.flush_into(dir); }
