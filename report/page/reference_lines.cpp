// The simulated players' means as the page shows them: dashed lines and a table, not norms.
#include "report/page/reference_lines.h"

#include <sstream>

#include "report/page/headline_table.h"
#include "report/page/page_texts.h"
#include "report/report_charts.h"

// Holds the simulated players' means and gives the page their names, line styles and table. The
// first call to references() works out the means of each entry of REFERENCE_PLAYERS over 40 games
// and keeps them in a function static; later calls return that same vector, so the charts and the
// table agree and pay the cost once. charted() picks the players for the accuracy lines, and the
// name, colour and dash functions are keyed by the same enum.
const std::vector<std::pair<ReferencePlayer, ReferenceMeans>>& references() {
    static const auto means = [] {
        std::vector<std::pair<ReferencePlayer, ReferenceMeans>> all;
        for (ReferencePlayer p : REFERENCE_PLAYERS) all.emplace_back(p, reference_means(p, REPORT_REFERENCE_GAMES));
        return all;
    }();
    return means;
}

bool charted(ReferencePlayer player) {
    return player == ReferencePlayer::Random || player == ReferencePlayer::FeedbackIdeal ||
           player == ReferencePlayer::ScheduleKnowing;
}

const char* reference_player_name(ReferencePlayer player) {
    switch (player) {
    case ReferencePlayer::Random: return page_text(PageText::ReferenceRandom);
    case ReferencePlayer::FeedbackIdeal: return page_text(PageText::ReferenceFeedbackIdeal);
    case ReferencePlayer::ScheduleKnowing: return page_text(PageText::ReferenceScheduleKnowing);
    case ReferencePlayer::Perseverating: return page_text(PageText::ReferencePerseverating);
    // A player without a case of its own lands here too, so a new one would silently share this
    // name.
    default: return page_text(PageText::ReferenceOneAttribute);
    }
}

const char* reference_color(ReferencePlayer player) {
    switch (player) {
    case ReferencePlayer::Random: return "#d75f5f";
    case ReferencePlayer::FeedbackIdeal: return "#3b7dd8";
    // The three charted players get distinct colours, but others would share this green; charting
    // a fourth needs a new case here and in the dashes.
    default: return "#2e9e6a";
    }
}

const char* reference_dash(ReferencePlayer player) {
    switch (player) {
    case ReferencePlayer::Random: return "3 6";
    case ReferencePlayer::FeedbackIdeal: return "14 7";
    default: return "22 5 4 5";
    }
}

void reference_table(std::ostringstream& out) {
    out << "<h2>" << page_text(PageText::ReferenceHeading) << "</h2>\n<p>"
        << page_text(PageText::ReferenceTableNote, {std::to_string(REPORT_REFERENCE_GAMES)})
        << "</p>\n<div class=\"table-box\" role=\"region\" aria-label=\"" << page_text(PageText::ReferenceTableLabel)
        << "\" tabindex=\"0\">\n<table class=\"references\">\n<thead><tr><th>"
        << page_text(PageText::ReferencePlayerColumn) << "</th>";
    for (Headline measure : HEADLINES) out << "<th>" << headline_name(measure) << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    for (const auto& [player, means] : references()) {
        out << "<tr><th scope=\"row\">" << reference_player_name(player) << "</th>";
        // Cells follow HEADLINES just as the header row does, which keeps each mean under its
        // measure.
        for (Headline measure : HEADLINES) out << "<td>" << headline_text(measure, means.of(measure), 1) << "</td>";
        out << "</tr>\n";
    }
    out << "</tbody>\n</table>\n</div>\n";
}
