// Log texts that the tests of the report's reading share: headers, good rows, rows of each
// version, and the writing of a file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/local_date_time.h"

// The first version's trial header, with its line end.
extern const std::string TRIAL_HEADER;
// The session file's header, with its line end.
extern const std::string SESSION_HEADER;
// The start and run number that open each row of session A, and of session B.
extern const std::string A, B;
// Session A: six answers, the rule changes on the sixth. Session B: three answers, the rule
// changes on the third. First-version rows with CRLF line ends.
extern const std::vector<std::string> GOOD_TRIALS;

// The names of the session file and of the trial logs of versions 1, 3 and 4.
extern const std::string SESSIONS, TRIALS_V1, TRIALS_V3, TRIALS_V4;
// The trial headers of versions 1, 3 and 4, with their line ends.
extern const std::string V1_HEADER, V3_HEADER, V4_HEADER;
// Four session starts, a day apart.
extern const std::string S1, S2, S3, S4;
// The "now" that the tree tests read against: after every start above.
extern const LocalDateTime NOW;

// The lines one after another.
std::string joined(const std::vector<std::string>& lines);
// How many times part begins in text, overlaps counted.
std::size_t count_of(const std::string& text, const std::string& part);
// Writes bytes to file, making its folders.
void write_bytes(const std::filesystem::path& file, const std::string& bytes);

// The session ids of the fixtures: random ids that differ in their last digit.
std::string session_id(int n);
// Answers first..last of a session, right on colour, as version 1 rows (no session_id).
std::string v1_rows(const std::string& start, int first, int last);
// A whole first level of a session as version 1 rows: five cards on colour, then five on shape,
// every one answered on colour (so the last four are perseverative errors).
std::string level_one_rows(const std::string& start);
// Answer n of the session with the given id, as a version 3 row.
std::string v3_row(const std::string& start, int id, int n);
// Answers first..last of a session as version 3 rows.
std::string v3_rows(const std::string& start, int id, int first, int last);
// Answers first..last of a player's session as version 4 rows.
std::string v4_rows(const std::string& start, int id, int first, int last, const std::string& player);
// A session file's row of a session that started at `start` with `answers` answers.
std::string session_row(const std::string& status, const std::string& start, int answers);
