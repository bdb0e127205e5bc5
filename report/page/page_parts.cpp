// What every part of the results page shares: the session labels, the page's frame and heading.
#include "report/page/page_parts.h"

#include <sstream>

#include "report/page/page_style.h"
#include "report/report_charts.h"

// The sessions that the tables show one by one: the newest TABLE_SESSIONS.
std::size_t table_start(const std::vector<SessionSummary>& sessions) {
    return sessions.size() > TABLE_SESSIONS ? sessions.size() - TABLE_SESSIONS : 0;
}

// "2024-03-05 09:30" from "2024-03-05T09:30:05".
std::string short_time(const std::string& iso) { return iso.substr(0, 10) + " " + iso.substr(11, 5); }

const char* status_name(const std::optional<SessionRow>& row) {
    if (!row) return "기록 없음";
    return row->status == "completed" ? "끝까지 함" : "중간에 멈춤";
}

StartCounts start_counts(const std::vector<SessionSummary>& sessions) {
    StartCounts counts;
    for (const SessionSummary& s : sessions) ++counts[s.started_at];
    return counts;
}

// The label of a session, with its number when another session began in the same second.
std::string session_label(const StartCounts& starts, const SessionSummary& s) {
    std::string label = short_time(s.started_at);
    if (starts.at(s.started_at) > 1) label += " (" + std::to_string(s.session_seq) + ")";
    return label;
}

std::string swatch(const char* color) {
    return std::string("<span class=\"swatch\" style=\"background:") + color + "\"></span>";
}

// How a session showed the cards: 글자 (the words) or 그림 (pictures with the words).
const char* card_mode_label(const std::string& card_mode) { return card_mode == "pictures" ? "그림" : "글자"; }

bool completed(const SessionSummary& s) { return s.session_row && s.session_row->status == "completed"; }

// The page's title and the notice that it diagnoses nothing.
void page_heading(std::ostringstream& out, const std::string& title) {
    out << "<h1>" << escape(title) << "</h1>\n";
    out << "<p class=\"notice\">이 보고서는 게임 기록을 정리해 보여 줄 뿐이며, 진단이나 검사 결과가 아닙니다. "
           "비교할 기준 자료(규준)가 없습니다.</p>\n";
}

// The start of a page of the given title, up to its body.
void page_start(std::ostringstream& out, const std::string& title) {
    out << "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>"
        << escape(title) << "</title>\n"
        << PAGE_STYLE << "</head>\n<body>\n";
}

// A whole page of the given title, its body written by `body`.
std::string whole_page(const std::string& title, const std::function<void(std::ostringstream&)>& body) {
    std::ostringstream out;
    page_start(out, title);
    body(out);
    out << "</body>\n</html>\n";
    return out.str();
}
