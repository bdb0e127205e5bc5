// What every part of the results page shares: the session labels, the page's frame and heading.
#include "report/page/page_parts.h"

#include <sstream>

#include "report/page/page_style.h"
#include "report/page/page_texts.h"
#include "report/report_charts.h"

// The sessions that the tables show one by one: the newest TABLE_SESSIONS.
std::size_t table_start(const std::vector<SessionSummary>& sessions) {
    // The index of the first session shown by itself, which is also the number of older ones: 0
    // for 50 sessions, 3 for 53. The sizes are unsigned, so they are compared before the
    // subtraction, which would otherwise wrap round for a short list.
    return sessions.size() > TABLE_SESSIONS ? sessions.size() - TABLE_SESSIONS : 0;
}

// Needs at least 11 characters, since substr throws when its start lies past the end. A time that
// may be empty has to be tested first, as devices_section does. The seconds are dropped.
std::string short_time(const std::string& iso) { return iso.substr(0, 10) + " " + iso.substr(11, 5); }

const char* status_name(const std::optional<SessionRow>& row) {
    if (!row) return page_text(PageText::StatusNoRow);
    // Every status other than "completed" reads as stopped.
    return page_text(row->status == "completed" ? PageText::StatusCompleted : PageText::StatusStopped);
}

StartCounts start_counts(const std::vector<SessionSummary>& sessions) {
    StartCounts counts;
    // The keys are views of the sessions' own strings, not copies, so the sessions must outlive
    // the map and stay unchanged while it is used.
    for (const SessionSummary& s : sessions) ++counts[s.started_at];
    return counts;
}

std::string session_label(const StartCounts& starts, const SessionSummary& s) {
    std::string label = short_time(s.started_at);
    // at() throws for a start time that was not counted, so `starts` must come from a list that
    // holds this session. A shared start time gives a label such as "2024-03-05 09:30 (2)".
    if (starts.at(s.started_at) > 1) label += " (" + std::to_string(s.session_seq) + ")";
    // The label is plain text; the tables escape it when they write it.
    if (resumed(s)) label += " · " + page_text(PageText::SessionFromLevel, {std::to_string(s.start_level)});
    return label;
}

std::string swatch(const char* color) {
    return std::string("<span class=\"swatch\" style=\"background:") + color + "\"></span>";
}

std::string line_sample(const char* color, std::string_view dash, PointMark mark) {
    std::string sample = "<svg class=\"line-sample\" viewBox=\"0 0 64 20\" width=\"64\" height=\"20\" "
                         "aria-hidden=\"true\"><line x1=\"2\" x2=\"62\" y1=\"10\" y2=\"10\" stroke=\"";
    sample += color;
    sample += "\" stroke-width=\"4\"";
    if (!dash.empty()) sample += " stroke-dasharray=\"" + std::string(dash) + "\"";
    // The mark is drawn after the line, so it lies on top, and 32, 10 is the middle of the 64 by
    // 20 box.
    sample += "/>" + point_mark(mark, 32, 10, color) + "</svg>";
    return sample;
}

const char* card_mode_label(const std::string& card_mode) {
    // Every value other than "pictures" is shown as words.
    return page_text(card_mode == "pictures" ? PageText::CardModePictures : PageText::CardModeWords);
}

bool completed(const SessionSummary& s) {
    // A session resumed at level 3 whose row says "completed" still does not count. The row is
    // tested before it is read, so a session without one is simply not completed.
    return !resumed(s) && s.session_row && s.session_row->status == "completed";
}

bool resumed(const SessionSummary& s) { return s.start_level > 1; }

void page_heading(std::ostringstream& out, const std::string& title) {
    out << "<h1>" << escape(title) << "</h1>\n";
    out << "<p class=\"notice\">" << page_text(PageText::Notice) << "</p>\n";
}

void page_start(std::ostringstream& out, const std::string& title) {
    // Leaves the body element open; whole_page closes it after the content.
    out << "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>"
        << escape(title) << "</title>\n"
        << PAGE_STYLE << "</head>\n<body>\n";
}

std::string whole_page(const std::string& title, const std::function<void(std::ostringstream&)>& body) {
    std::ostringstream out;
    page_start(out, title);
    // `body` runs once, at this point, and writes straight into the page. Only the title is
    // escaped by the frame, so `body` has to escape the text it adds.
    body(out);
    out << "</body>\n</html>\n";
    return out.str();
}
