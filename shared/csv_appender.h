// Appending lines to a CSV file under its header, keeping those that could not be written.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Writes a block to an open file and makes it reach the disk; false when any of it failed.
using CsvWriter = std::function<bool(std::FILE*, const std::string&)>;

// The file and those of its numbered siblings (`<stem>.2<extension>`, `<stem>.3<extension>`, ...)
// that exist, in that order: every file that rows under one name may have gone to.
std::vector<std::filesystem::path> existing_numbered_files(const std::filesystem::path& file);

// Appends lines to a CSV file, writing the header first when the file is new or empty. Lines that
// cannot be written are kept and tried again at the next append or flush, in order, so a
// directory or disk that fails for a while loses nothing while the program runs. Each write
// reaches the disk before append returns. A file whose first line is another header is left
// alone: the lines go to the first of `<stem>.2.csv`, `<stem>.3.csv`, ... that is absent or
// has this header. A last line cut short (a crash) is ended first, so the next line stands
// on its own. With a fallback folder, lines that the file's folder cannot take go at once to the
// file of the same name there, and later lines follow them while that folder takes them.
class CsvAppender {
public:
    // Writes to file; header_line (with its line end) goes first when the file is new; writer
    // writes and syncs each block (tests pass one that fails).
    CsvAppender(std::filesystem::path file, std::string header_line, CsvWriter writer = nullptr);

    // Queues a line and tries to write everything queued.
    void append(std::string line);
    // Tries to write what is still queued; true when nothing is left.
    bool flush();
    // Writes what is still queued to the file of the same name in `dir` instead (its header
    // first when that file is new); true when nothing is left.
    bool flush_into(const std::filesystem::path& dir);
    // Lines not yet written.
    std::size_t pending() const { return pending_.size(); }
    // The folder that lines go to when the file's own cannot take them, if any; asked only when
    // it is needed, since asking may create it.
    std::function<std::optional<std::filesystem::path>()> fallback_dir;
    // The lines not yet written, oldest first, each with its line end.
    const std::vector<std::string>& pending_lines() const { return pending_; }
    // How many lines the fallback folder has taken.
    std::size_t fallback_lines() const { return fallback_lines_; }
    // The fallback folder once lines have gone there; nothing while none has.
    const std::optional<std::filesystem::path>& fallback_used() const { return fallback_used_; }
    // The path given, for loggers that report where their rows go.
    const std::filesystem::path& file() const { return file_; }
    // Where the next lines go: the file, or the first numbered sibling that is absent or has
    // this header.
    std::filesystem::path target_file() const;

private:
    // Writes what is queued to the family of `file` (the file or a numbered sibling); true when
    // it was written, and nothing is left queued.
    bool write_pending(const std::filesystem::path& file);

    // The file appended to.
    std::filesystem::path file_;
    // Written before the first line of a new file.
    std::string header_line_;
    // Writes and syncs one block; unset for write_and_sync through file_calls().
    CsvWriter writer_;
    // Lines queued and not yet written, oldest first.
    std::vector<std::string> pending_;
    // The file that the last flush wrote whole rows to: it has our header and ends with a full
    // line, so later flushes need not read it again.
    std::optional<std::filesystem::path> written_to_;
    // The fallback folder that took the latest lines, if they went there.
    std::optional<std::filesystem::path> in_fallback_;
    // The fallback folder once it has taken lines.
    std::optional<std::filesystem::path> fallback_used_;
    // Lines that the fallback folder took.
    std::size_t fallback_lines_ = 0;
};
