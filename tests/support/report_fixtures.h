// Small logs that the report's tests read: the first version's trial rows of two sessions, the
// session file's header, and a counter of marks on a page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The first trial-log version's header.
extern const std::string TRIAL_HEADER;
// The session file's header.
extern const std::string SESSION_HEADER;

// The leading columns of session A's rows (2024-03-05T09:30:05) and of session B's (2024-03-06T10:00:00).
extern const std::string A;
extern const std::string B;

// Session A: six answers, the rule changes on the sixth. Session B: three answers, the rule
// changes on the third.
extern const std::vector<std::string> GOOD_TRIALS;

// The lines as one text.
std::string joined(const std::vector<std::string>& lines);

// How many times `part` stands in `text`, overlaps counted.
std::size_t count_of(const std::string& text, const std::string& part);
