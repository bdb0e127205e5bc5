// The second step of reading a log: its lines as a table, the header naming the columns, each
// line's values handed to a row maker by the column's name, on several threads when asked.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "shared/csv.h"

// What a reader kept of one file: the rows it could read and the lines it had to skip.
template <typename Row>
struct LogRead {
    // The readable rows, in the file's order.
    std::vector<Row> rows;
    // Lines that were not rows: damaged, truncated or implausible.
    int skipped = 0;
    // Header names that the reader does not know; their values are not read.
    std::vector<std::string> unknown_columns;
};

// The values of one line, each reached by the name of its column.
class Fields {
public:
    // The values of a line, the i-th expected name's at position[i] of values; all three must
    // outlive the view.
    Fields(const std::vector<std::string>& names, const std::vector<int>& position,
           const std::vector<std::string_view>& values)
        : names_(names), position_(position), values_(values) {}

    // How many columns the table reads.
    std::size_t size() const { return names_.size(); }
    // The value of the table's i-th expected column.
    std::string_view at(std::size_t i) const { return values_[static_cast<std::size_t>(position_[i])]; }
    // The value in the named column; the name must be one of the table's expected names.
    std::string_view operator[](std::string_view name) const {
        const auto at = std::find(names_.begin(), names_.end(), name);
        if (at == names_.end()) throw std::logic_error("no column named " + std::string(name));
        return values_[static_cast<std::size_t>(position_[static_cast<std::size_t>(at - names_.begin())])];
    }

private:
    // The columns the table reads, by name.
    const std::vector<std::string>& names_;
    // Where each of them stands in the line.
    const std::vector<int>& position_;
    // The line's values, in the line's order.
    const std::vector<std::string_view>& values_;
};

// A header naming more columns than this is no header of these logs.
inline constexpr std::size_t MAX_HEADER_COLUMNS = 256;

// Reads a table line by line; its first line names its columns. Rows are read by those names, in
// whatever order the header gives them; when the first line lacks one of the expected names it is
// not a usable header, and every line is read in the expected order instead (so a damaged header
// costs one line, not the file). Each readable row goes to keep, which copies what it keeps: the
// row is read into the same object line after line, its strings keeping their storage; the
// counts go to `read`.
//
// With `parallel`, other threads read the rows, a batch of lines each, while this one splits the
// lines and hands the rows to keep in the table's order; finish() hands on the last. A batch's
// rows, once handed on, are read into again by a later batch, so no row's storage is made anew.
template <typename Row, typename Keep>
class TableReader {
public:
    // A reader of the expected columns that makes rows with make_row, counts in `read` and hands
    // rows to keep; every argument must outlive it.
    TableReader(const std::vector<std::string>& expected, bool (*make_row)(const Fields&, Row&), LogRead<Row>& read,
                Keep& keep, bool parallel = false)
        : expected_(expected), make_row_(make_row), read_(read), keep_(keep), position_(expected.size()),
          width_(expected.size()), batches_at_once_(parallel ? reading_threads() : 0) {
        for (std::size_t i = 0; i < expected.size(); ++i) position_[i] = static_cast<int>(i);
        header_line_ = csv_line(expected);
        header_line_.resize(header_line_.size() - 2);
    }

    // One line of the table, as LineSplitter hands it.
    void operator()(std::string_view line, bool complete, bool cut) {
        if (!header_seen_) {
            if (!cut && complete && line.empty()) return;
            header_seen_ = true;
            if (!cut && take_header(line)) return;
        }
        if (cut) {
            ++read_.skipped;
            return;
        }
        if (complete && line.empty()) return;
        // A second header, as when two files were joined, is not a row.
        if (complete && line == header_line_) return;
        if (!complete) {
            ++read_.skipped;
        } else if (batches_at_once_ > 0) {
            if (!batch_) batch_ = spare_batch();
            batch_->text.append(line);
            batch_->ends.push_back(batch_->text.size());
            if (batch_->ends.size() == BATCH_LINES) send_batch();
        } else if (read_row(line, values_, unquoted_, row_)) {
            keep_(std::as_const(row_));
        } else {
            ++read_.skipped;
        }
    }

    // The table has ended: hands on the rows still being read.
    void finish() {
        if (batch_) send_batch();
        while (!reading_.empty()) hand_on_batch();
    }

private:
    // Lines that a thread reads at a time.
    static constexpr std::size_t BATCH_LINES = 4096;

    // Lines, one after another in `text`, each ending where `ends` says, and the rows read from
    // them: the first `read` of `rows` (the other lines are none).
    struct Batch {
        // The lines' bytes, one after another.
        std::string text;
        // Where each line ends in `text`.
        std::vector<std::size_t> ends;
        // The rows read, kept from batch to batch for their storage.
        std::vector<Row> rows;
        // How many of `rows` this batch read.
        std::size_t read = 0;
    };

    // How many batches are read at once: one a core, eight at most; none (everything on this
    // thread) where there is one core or, in the browser, no threads.
    static std::size_t reading_threads() {
#ifdef __EMSCRIPTEN__
        return 0;
#else
        const unsigned cores = std::thread::hardware_concurrency();
        return cores > 1 ? std::min<std::size_t>(cores, 8) : 0;
#endif
    }

    // One row by the header; false when the line is not one. A line of more fields than the
    // header's is not split past them, so that a line of nothing but commas costs no storage.
    bool read_row(std::string_view line, std::vector<std::string_view>& values, std::string& unquoted,
                  Row& row) const {
        return split_csv_fields(line, values, unquoted, width_) && values.size() == width_ &&
               make_row_(Fields(expected_, position_, values), row);
    }

    // A batch whose rows were handed on, emptied, or a new one.
    std::unique_ptr<Batch> spare_batch() {
        if (spare_.empty()) return std::make_unique<Batch>();
        std::unique_ptr<Batch> batch = std::move(spare_.back());
        spare_.pop_back();
        batch->text.clear();
        batch->ends.clear();
        batch->read = 0;
        return batch;
    }

    // Has a thread read the gathered lines, first handing on the oldest batch when enough are
    // being read. Every row of a batch comes from this table's lines, so a row read into again
    // only ever changes the columns that the table has.
    void send_batch() {
        // Never called in the browser (reading_threads() is 0 there), which has no threads to link.
#ifndef __EMSCRIPTEN__
        while (reading_.size() >= batches_at_once_) hand_on_batch();
        reading_.push_back(std::async(std::launch::async, [this, batch = std::move(batch_)]() mutable {
            std::vector<std::string_view> values;
            std::string unquoted;
            if (batch->rows.size() < batch->ends.size()) batch->rows.resize(batch->ends.size());
            std::size_t start = 0;
            for (const std::size_t end : batch->ends) {
                const std::string_view line = std::string_view(batch->text).substr(start, end - start);
                if (read_row(line, values, unquoted, batch->rows[batch->read])) ++batch->read;
                start = end;
            }
            return std::move(batch);
        }));
#endif
        batch_.reset();
    }

    // Hands the oldest batch's rows to keep, keeping the batch to read into again.
    void hand_on_batch() {
        std::unique_ptr<Batch> batch = reading_.front().get();
        reading_.pop_front();
        for (std::size_t i = 0; i < batch->read; ++i) keep_(std::as_const(batch->rows[i]));
        read_.skipped += static_cast<int>(batch->ends.size() - batch->read);
        spare_.push_back(std::move(batch));
    }

    // Takes the first line as the header when it names every expected column.
    bool take_header(std::string_view line) {
        std::vector<std::string_view> names;
        std::string unquoted;
        if (!split_csv_fields(line, names, unquoted, MAX_HEADER_COLUMNS)) return false;
        std::vector<int> found(expected_.size(), -1);
        for (std::size_t i = 0; i < expected_.size(); ++i) {
            const auto at = std::find(names.begin(), names.end(), expected_[i]);
            if (at == names.end()) return false;
            found[i] = static_cast<int>(at - names.begin());
        }
        position_ = found;
        width_ = names.size();
        for (const std::string_view name : names) {
            if (std::find(expected_.begin(), expected_.end(), name) == expected_.end()) {
                read_.unknown_columns.emplace_back(name);
            }
        }
        return true;
    }

    // The columns the rows need, by name.
    const std::vector<std::string>& expected_;
    // Reads one line's values into a row; false when they are not one.
    bool (*make_row_)(const Fields&, Row&);
    // The counts of skipped lines and unknown columns.
    LogRead<Row>& read_;
    // Where the readable rows go, in the table's order.
    Keep& keep_;
    // Where each expected column stands in a line.
    std::vector<int> position_;
    // How many fields a line has.
    std::size_t width_;
    // The expected header as a line, to pass over when it comes again.
    std::string header_line_;
    // Whether the first line, header or not, has been read.
    bool header_seen_ = false;
    // The values of the line being read: views into it, or into unquoted_.
    std::vector<std::string_view> values_;
    std::string unquoted_;
    // The row being read.
    Row row_{};
    // With rows read by other threads: how many batches at most at once, the lines gathered for
    // the next one, the batches being read (oldest first), and those to read into again.
    std::size_t batches_at_once_;
    std::unique_ptr<Batch> batch_;
    std::deque<std::future<std::unique_ptr<Batch>>> reading_;
    std::vector<std::unique_ptr<Batch>> spare_;
};
