#include "shared/shared_session_logger.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "shared/log_files.h"
#include "shared/program_dir.h"

std::string LocalDateTime::iso() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return text;
}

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

std::FILE* open_file(const std::filesystem::path& file, const char* mode) {
#ifdef _WIN32
    // The wide-character name reaches every folder, whatever the user's name or code page.
    const std::string narrow(mode);
    return _wfopen(file.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
#else
    return std::fopen(file.c_str(), mode);
#endif
}

}  // namespace

std::string csv_field(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

std::string csv_line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csv_field(fields[i]);
    }
    return line + "\r\n";
}

CsvAppender::CsvAppender(std::filesystem::path file, std::string header_line)
    : file_(std::move(file)), header_line_(std::move(header_line)) {}

void CsvAppender::append(std::string line) {
    pending_.push_back(std::move(line));
    flush();
}

bool CsvAppender::flush() {
    if (pending_.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    const bool is_new = !std::filesystem::exists(file_, error);
    const std::uintmax_t size_before = is_new ? 0 : std::filesystem::file_size(file_, error);
    // Binary mode: the CR LF line ends are written as they are on every platform.
    std::FILE* out = open_file(file_, "ab");
    if (out == nullptr) return false;
    std::string block = is_new ? header_line_ : std::string();
    for (const std::string& line : pending_) block += line;
    const bool written = std::fwrite(block.data(), 1, block.size(), out) == block.size();
    const bool closed = std::fclose(out) == 0;
    if (written && closed) {
        pending_.clear();
        return true;
    }
    // Take back a half-written block so that the retry does not leave a broken line; the
    // bytes that were there before are kept as they were.
    if (!error) std::filesystem::resize_file(file_, size_before, error);
    return false;
}

bool can_write_files_in(const std::filesystem::path& dir) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::exists(dir, error) ? dir : dir.parent_path();
    if (!std::filesystem::is_directory(target, error)) return false;
    const std::filesystem::path probe =
        target / (".write-check-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::FILE* out = open_file(probe, "wb");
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
    static const std::filesystem::path chosen =
        log_dir_for(program_directory(), [&names] { return user_data_directory(names); });
    return chosen;
#endif
}

const std::vector<std::string>& SessionLogger::COLUMNS() {
    static const std::vector<std::string> columns{
        "game",           "status",          "started_at",    "ended_at",
        "duration_seconds", "language",      "levels_cleared", "correct_actions",
        "wrong_actions",  "hints_used",      "restarts",      "score"};
    return columns;
}

SessionLogger::SessionLogger(std::string key, std::filesystem::path dir,
                             std::shared_ptr<SessionClock> clock)
    : game_key(std::move(key)),
      log_dir(std::move(dir)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemSessionClock>()),
      appender_(log_dir / session_log_file_name(game_key), csv_line(COLUMNS())) {}

SessionLogger::~SessionLogger() { flush_pending(); }

std::filesystem::path SessionLogger::session_file() const { return appender_.file(); }

void SessionLogger::start(const std::string& language) {
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    active = true;
    started_at = clock_->local_now();
    started_monotonic_ = clock_->monotonic_now();
    metrics = {{"levels_cleared", 0}, {"correct_actions", 0}, {"wrong_actions", 0},
               {"hints_used", 0},     {"restarts", 0},        {"score", 0}};
    metadata = {{"language", language}};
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

void SessionLogger::finish(const std::string& status) {
    if (!active || !started_at) return;
    const LocalDateTime ended_at = clock_->local_now();
    // The duration comes from the monotonic clock, so a wall-clock jump cannot make it negative.
    const auto elapsed = clock_->monotonic_now() - started_monotonic_;
    const long long duration =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());

    auto language = std::find_if(metadata.begin(), metadata.end(),
                                 [](const auto& m) { return m.first == "language"; });
    std::vector<std::string> row{game_key,
                                 status,
                                 started_at->iso(),
                                 ended_at.iso(),
                                 std::to_string(duration),
                                 language != metadata.end() ? language->second : "ko"};
    for (const char* counter :
         {"levels_cleared", "correct_actions", "wrong_actions", "hints_used", "restarts", "score"}) {
        row.push_back(std::to_string(metric(counter)));
    }
    appender_.append(csv_line(row));

    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();
}

bool SessionLogger::flush_pending() { return appender_.flush(); }
