// The CSV appender: numbered sibling files, the header check, lines written and synced or kept.
#include "shared/csv_appender.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "shared/durable_file.h"
#include "shared/text_lines.h"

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

// The file of `file`'s family that lines under `header_line` go to: the first that is absent or
// has that header.
std::filesystem::path target_in_family(const std::filesystem::path& file, const std::string& header_line) {
    for (int n = 1;; ++n) {
        const std::filesystem::path candidate = numbered_file(file, n);
        std::error_code error;
        const auto status = std::filesystem::status(candidate, error);
        if (status.type() == std::filesystem::file_type::not_found || error) return candidate;
        if (starts_with_header(candidate, header_line)) return candidate;
    }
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
    : file_(std::move(file)), header_line_(std::move(header_line)), writer_(std::move(writer)) {}

std::filesystem::path CsvAppender::target_file() const { return target_in_family(file_, header_line_); }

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
    const std::filesystem::path here = in_fallback_ ? *in_fallback_ / file_.filename() : file_;
    const std::size_t lines = pending_.size();
    if (write_pending(here)) {
        if (in_fallback_) fallback_lines_ += lines;
        return true;
    }
    // The other folder takes the lines: the fallback when the file's own failed, or the file's own
    // again when the fallback fails.
    std::optional<std::filesystem::path> other;
    if (!in_fallback_ && fallback_dir) other = fallback_dir();
    if (other && *other == file_.parent_path()) other.reset();
    const std::optional<std::filesystem::path> before = in_fallback_;
    in_fallback_ = other;
    written_to_.reset();
    if ((other || before) && write_pending(other ? *other / file_.filename() : file_)) {
        if (other) {
            fallback_used_ = other;
            fallback_lines_ += lines;
        }
        return true;
    }
    in_fallback_ = before;
    written_to_.reset();
    return false;
}

bool CsvAppender::write_pending(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path target = written_to_ ? *written_to_ : target_in_family(file, header_line_);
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
    const bool written = writer_ ? writer_(out, block) : write_and_sync(out, target, block);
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
