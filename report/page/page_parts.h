// What every part of the results page shares: the session labels, the page's frame and heading.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "report/logs/report_data.h"
#include "report/report_charts.h"

// The tables show this many of the newest sessions one by one; older ones are summed by month.
inline constexpr std::size_t TABLE_SESSIONS = 50;

// The sessions that the tables show one by one: the newest TABLE_SESSIONS.
std::size_t table_start(const std::vector<SessionSummary>& sessions);

// "2024-03-05 09:30" from "2024-03-05T09:30:05".
std::string short_time(const std::string& iso);

// How a session ended, as the page names it; "no row" without its session-file row.
const char* status_name(const std::optional<SessionRow>& row);

// How many sessions began at each start time.
using StartCounts = std::map<std::string_view, int>;

// How many of the sessions began at each start time.
StartCounts start_counts(const std::vector<SessionSummary>& sessions);

// The label of a session, with its number when another session began in the same second and the
// level it started at when it took a stopped one up again.
std::string session_label(const StartCounts& starts, const SessionSummary& s);

// A legend's square of colour.
std::string swatch(const char* color);

// A legend's sample of a chart's line: its colour, its dashes (solid when empty) and its mark.
std::string line_sample(const char* color, std::string_view dash, PointMark mark);

// How a session showed the cards: 글자 (the words) or 그림 (pictures with the words).
const char* card_mode_label(const std::string& card_mode);

// Whether the session was a whole game played to its end: from the first level, as its session-file
// row says it ended.
bool completed(const SessionSummary& s);

// Whether the session took a stopped one up again above the first level, so it is not a whole game.
bool resumed(const SessionSummary& s);

// The page's title and the notice that it diagnoses nothing.
void page_heading(std::ostringstream& out, const std::string& title);

// The start of a page of the given title, up to its body.
void page_start(std::ostringstream& out, const std::string& title);

// A whole page of the given title, its body written by `body`.
std::string whole_page(const std::string& title, const std::function<void(std::ostringstream&)>& body);
