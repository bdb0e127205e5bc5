// The index of a report of several players, and the one page that holds every player's.
#include "report/page/index_page.h"

#include <sstream>

#include "report/page/headline_table.h"
#include "report/page/logs_read.h"
#include "report/page/page_parts.h"
#include "report/page/page_texts.h"
#include "report/page/player_page.h"
#include "report/report_charts.h"

namespace {

// The index's table: each player with the sessions, the last one played, and the newest whole
// session's headline measures beside the whole session before it. `link` gives each player's
// page (a file or an anchor).
void players_table(std::ostringstream& out, const std::vector<PlayerReport>& players,
                   const std::function<std::string(const std::string&)>& link) {
    out << "<h2>" << page_text(PageText::PlayersHeading) << "</h2>\n<p>" << page_text(PageText::PlayersNote)
        << "</p>\n<div class=\"table-box\" tabindex=\"0\">\n<table class=\"players\">\n<thead><tr><th>"
        << page_text(PageText::PlayerColumn) << "</th><th>" << page_text(PageText::SessionsColumn) << "</th><th>"
        << page_text(PageText::LastPlayedColumn) << "</th>";
    for (Headline measure : HEADLINES) out << "<th>" << headline_name(measure) << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    for (const PlayerReport& player : players) {
        const std::vector<SessionSummary>& sessions = player.data.sessions;
        out << "<tr><th scope=\"row\"><a href=\"" << escape(link(player.code)) << "\">"
            << escape(player.code.empty() ? page_text(PageText::NoCode) : player.code) << "</a></th><td>" << sessions.size()
            << "</td><td>" << (sessions.empty() ? "—" : escape(short_time(sessions.back().started_at))) << "</td>";
        // The newest session's value, and the change between the two newest whole sessions.
        std::vector<const SessionSummary*> whole;
        for (auto it = sessions.rbegin(); it != sessions.rend() && whole.size() < 2; ++it) {
            if (completed(*it)) whole.push_back(&*it);
        }
        for (Headline measure : HEADLINES) {
            const int decimals = measure == Headline::NelsonErrors || measure == Headline::PersistedPrinciple ? 0 : 1;
            const std::optional<double> now =
                sessions.empty() ? std::nullopt : headline_value(sessions.back().measures.all, measure);
            std::string cell = now ? headline_text(measure, *now, decimals) : "—";
            if (whole.size() == 2) {
                const std::optional<double> last = headline_value(whole[0]->measures.all, measure);
                const std::optional<double> then = headline_value(whole[1]->measures.all, measure);
                if (last && then) cell += "<br><span class=\"trend\">" + change_text(measure, *last - *then) + "</span>";
            }
            out << "<td>" << cell << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</tbody>\n</table>\n</div>\n";
}

// The index of several players' pages: the players with their trend, what was skipped, then the
// devices, the future-dated sessions and the files read.
void index_body(std::ostringstream& out, const ReportData& data, const std::vector<PlayerReport>& players,
                const std::function<std::string(const std::string&)>& link) {
    page_heading(out, page_text(PageText::ReportTitle));
    players_table(out, players, link);
    // The players' pages hold their own sessions only: what could not be read is said here.
    what_was_skipped(out, data);
    devices_section(out, data);
    future_sessions_table(out, data);
    files_section(out, data);
}

}  // namespace

std::string report_index_html(const ReportData& data, const std::vector<PlayerReport>& players,
                              const std::function<std::string(const std::string&)>& link) {
    return whole_page(page_text(PageText::ReportTitle), [&](std::ostringstream& out) { index_body(out, data, players, link); });
}

std::string report_book_html(const ReportData& data, const std::vector<PlayerReport>& players) {
    if (players.empty()) return report_html(data);
    return whole_page(page_text(PageText::ReportTitle), [&](std::ostringstream& out) {
        index_body(out, data, players,
                   [](const std::string& code) { return std::string("#").append(player_anchor(code)); });
        for (const PlayerReport& player : players) {
            out << "<section class=\"player-page\" id=\"" << escape(player_anchor(player.code)) << "\">\n";
            report_body(out, player.data, player_page_title(player.code), false);
            out << "</section>\n";
        }
    });
}
