// The first step of reading a log: its text, from a file a piece at a time or from memory, cut
// into lines of bounded length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "report/logs/log_snapshot.h"
#include "report/logs/log_sources.h"
#include "shared/regular_file.h"
#include "shared/text_lines.h"

// The longest line a reader takes, far beyond any real row; a longer one is cut off there and
// counted as damaged, so a damaged file cannot fill the memory.
inline constexpr std::size_t MAX_LOG_LINE_BYTES = 64 * 1024;

// Cuts text handed in pieces into lines, each without its line end, and hands each to take(line,
// complete, cut): complete when it had its line end (only a file's last line can lack one), cut
// when it ran past MAX_LOG_LINE_BYTES and was dropped there. Only a line split between two pieces
// is copied.
template <typename Take>
class LineSplitter {
public:
    // A splitter that hands its lines to take, which must outlive it.
    explicit LineSplitter(Take& take) : take_(take) {}

    // The next piece of the text.
    void feed(std::string_view piece) {
        // A byte-order mark left by an editor is not part of the first line, even when the
        // pieces cut it; bytes that only began like one are text.
        while (mark_bytes_ < BYTE_ORDER_MARK.size() && !piece.empty()) {
            if (piece.front() != BYTE_ORDER_MARK[mark_bytes_]) {
                split(BYTE_ORDER_MARK.substr(0, mark_bytes_));
                mark_bytes_ = BYTE_ORDER_MARK.size();
                break;
            }
            ++mark_bytes_;
            piece.remove_prefix(1);
        }
        split(piece);
    }

    // The text has ended: the last line, if it lacked its line end.
    void finish() {
        if (mark_bytes_ < BYTE_ORDER_MARK.size()) split(BYTE_ORDER_MARK.substr(0, mark_bytes_));
        mark_bytes_ = BYTE_ORDER_MARK.size();
        if (cut_) {
            take_(std::string_view(), false, true);
        } else if (!pending_.empty()) {
            take_(std::string_view(pending_), false, false);
        }
        pending_.clear();
        cut_ = false;
    }

private:
    // UTF-8's byte-order mark.
    static constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

    // Cuts a piece of the text after the byte-order mark into lines.
    void split(std::string_view piece) {
        while (!piece.empty()) {
            const std::size_t end = piece.find('\n');
            const std::string_view part = piece.substr(0, end);
            if (!cut_) {
                if (pending_.size() + part.size() > MAX_LOG_LINE_BYTES) {
                    cut_ = true;
                    std::string().swap(pending_);
                } else if (end == std::string_view::npos) {
                    pending_.append(part);
                } else if (pending_.empty()) {
                    complete_line(part);
                } else {
                    pending_.append(part);
                    complete_line(pending_);
                    pending_.clear();
                }
            }
            if (end == std::string_view::npos) return;
            if (cut_) {
                take_(std::string_view(), true, true);
                cut_ = false;
            }
            piece.remove_prefix(end + 1);
        }
    }

    // Hands on a line that had its line end, without a carriage return before it.
    void complete_line(std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        take_(line, true, false);
    }

    // Where the lines go.
    Take& take_;
    // The start of a line split between two pieces.
    std::string pending_;
    // How many bytes of a byte-order mark the text has begun with; BYTE_ORDER_MARK's size once
    // the text is past where one can be.
    std::size_t mark_bytes_ = 0;
    // Whether the line being read ran past MAX_LOG_LINE_BYTES.
    bool cut_ = false;
};

// Hands every line of a source to take, reading a file a piece at a time: its snapshot when it
// has one, else the file opened now; a file that cannot be opened, or is not a regular file (a
// FIFO, a device), gives no lines and is never waited on.
template <typename Take>
void for_each_line(const LogSource& source, Take& take) {
    LineSplitter<Take> splitter(take);
    const LogSnapshot* snapshot = source.snapshot.get();
    std::optional<RegularFile> opened;
    if (snapshot == nullptr && !source.file.empty()) opened = RegularFile::open(source.file);
    const RegularFile* file = snapshot != nullptr && snapshot->file ? &*snapshot->file : opened ? &*opened : nullptr;
    if (file != nullptr) {
        std::string buffer(1 << 20, '\0');
        std::uint64_t offset = 0;
        while (const std::size_t got = file->read_at(offset, buffer.data(), buffer.size())) {
            splitter.feed(std::string_view(buffer.data(), got));
            offset += got;
        }
    } else if (snapshot != nullptr) {
        splitter.feed(snapshot->bytes);
    } else if (source.file.empty()) {
        splitter.feed(source.text);
    }
    splitter.finish();
}
