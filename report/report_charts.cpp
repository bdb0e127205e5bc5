// The page's charts drawn as inline SVG: a share per session (or per week or month) and the recovery curve.
#include "report/report_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "report/card_sorting_measures.h"
#include "report/page/page_texts.h"
#include "shared/utf8.h"

// Turns shares from 0 to 1 into SVG charts on one fixed canvas, where y_of gives the height of
// lines, points and labels alike. The session chart writes its grid and reference lines, then one
// point per session or, above MAX_CHART_POINTS sessions, means by week or month; the recovery
// chart sets several curves on the same grid. Names at line ends are gathered first and spaced
// together. Values and sessions are parallel lists read by one index, and a missing value leaves
// out its point. escape makes text fit for markup and keeps it valid UTF-8.
std::string escape(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Bytes that are not UTF-8 (a folder's name on a disk of another encoding) are shown
            // as \xNN, so the page stays UTF-8 and the name can still be told apart.
            const std::size_t start = at;
            // The call moves `at` past what it read, so the comparison must stay on the right of
            // &&. U+FFFD may also stand in the text itself, as EF BF BD, and is then kept.
            const bool malformed = next_code_point(text, at) == REPLACEMENT_CHARACTER &&
                                   text.substr(start, at - start) != "\xEF\xBF\xBD";
            if (!malformed) {
                out.append(text.substr(start, at - start));
                continue;
            }
            for (std::size_t i = start; i < at; ++i) {
                char hex[8];
                // The cast keeps a byte such as 0xE9 from being sign-extended to FFFFFFE9 where
                // char is signed; it comes out as the four characters \xE9.
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i]));
                out += hex;
            }
            continue;
        }
        ++at;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // Control bytes from a damaged header are shown as nothing.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

namespace {

// The plot spans x 90 to 1060 and y 40 to 350; the 80 units below hold two rows of axis text, at
// 382 and 410.
constexpr double WIDTH = 1100, HEIGHT = 430, LEFT = 90, RIGHT = 40, TOP = 40, BOTTOM = 80;
constexpr double PLOT_W = WIDTH - LEFT - RIGHT, PLOT_H = HEIGHT - TOP - BOTTOM;

// SVG's y grows downwards, so a share of 1 gives 40, 0.75 gives 117.5 and 0 gives 350. Shares out
// of range are held at the edge of the plot.
double y_of(double share) { return TOP + PLOT_H * (1.0 - std::clamp(share, 0.0, 1.0)); }

void percent_grid(std::ostringstream& out) {
    for (int p = 0; p <= 100; p += 25) {
        const double y = y_of(p / 100.0);
        out << "<line class=\"grid\" x1=\"" << LEFT << "\" x2=\"" << LEFT + PLOT_W << "\" y1=\"" << y << "\" y2=\""
            << y << "\"/><text class=\"axis\" x=\"" << LEFT - 12 << "\" y=\"" << y + 8 << "\" text-anchor=\"end\">"
            << p << "%</text>\n";
    }
}

// Names at the end of lines, moved apart so that no two overlap, each on a white halo.
void line_labels(std::ostringstream& out, std::vector<std::pair<double, std::string>> labels, double x,
                 const char* anchor) {
    constexpr double GAP = 24;
    // Sorting puts the labels from top to bottom, with equal heights ordered by name, which the
    // single pass below relies on.
    std::sort(labels.begin(), labels.end());
    // Each label is compared with the one above it after that one has moved, so one pass is
    // enough: heights 100, 110 and 112 become 100, 124 and 148.
    for (std::size_t i = 1; i < labels.size(); ++i) {
        labels[i].first = std::max(labels[i].first, labels[i - 1].first + GAP);
    }
    // Pushed down past the foot of the plot, the labels move up together.
    const double over = labels.empty() ? 0 : labels.back().first - (TOP + PLOT_H);
    // All labels move by the same amount, which keeps their gaps: if the last stands at 370, each
    // goes up 20 and the last ends at 350.
    for (auto& [y, text] : labels) {
        if (over > 0) y -= over;
        out << "<text class=\"line-label\" x=\"" << fixed(x, 1) << "\" y=\"" << fixed(y, 1) << "\" text-anchor=\""
            << anchor << "\">" << escape(text) << "</text>\n";
    }
}

void reference_lines(std::ostringstream& out, const std::vector<ReferenceLine>& references) {
    std::vector<std::pair<double, std::string>> labels;
    for (const ReferenceLine& r : references) {
        const double y = y_of(r.value);
        out << "<line class=\"reference-line\" x1=\"" << LEFT << "\" x2=\"" << LEFT + PLOT_W << "\" y1=\""
            << fixed(y, 1) << "\" y2=\"" << fixed(y, 1) << "\" stroke=\"" << r.color
            << "\" stroke-width=\"3\" stroke-dasharray=\"" << r.dash << "\"><title>" << escape(r.name) << " · "
            << percent(r.value) << "</title></line>\n";
        // The labels wait until every line is written, since their spacing needs all the heights.
        // The 8 units lift the text just above its line.
        labels.emplace_back(y - 8, r.name);
    }
    line_labels(out, labels, LEFT + PLOT_W - 8, "end");
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
long long days_from_civil(long long y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2 ? 1 : 0;
    // Integer division cuts towards zero; taking off 399 first makes it round down for negative
    // years, so yoe stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 31 for
    // April, 306 for January.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01:
    // that date gives era 4 and doe 135080, hence 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

std::string civil_from_days(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
    // era.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    // Months 0 to 9 are March to December; 10 and 11 are January and February, for which the year
    // below goes up by one again.
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", yoe + era * 400 + (m <= 2 ? 1 : 0), m, d);
    return text;
}

// A session's date under a chart: "11-03", or "25.11.03" when the chart's sessions span more than
// one calendar year, so that no two years' days look alike.
std::string axis_date(const std::string& iso, bool with_year) {
    // The parts are cut at fixed places. substr throws std::out_of_range when it starts past the
    // end, so the date needs at least 5 characters here and 8 below.
    if (!with_year) return iso.substr(5, 5);
    return iso.substr(2, 2) + "." + iso.substr(5, 2) + "." + iso.substr(8, 2);
}

// The sessions of one week or month on a chart: the mean of their values.
struct Period {
    // The week's Monday or the month, as "YYYY-MM-DD" or "YYYY-MM".
    std::string name;
    // Sessions in the period.
    int sessions = 0;
    // The values of those that have one, summed and counted.
    double sum = 0;
    // Can be smaller than sessions, so the mean divides by this count, while the point's title
    // tells the number of sessions.
    int valued = 0;
};

void period_share_chart(std::ostringstream& out, const std::vector<SessionSummary>& sessions,
                        const std::vector<std::optional<double>>& values, std::string_view label) {
    const auto group = [&](bool by_week) {
        std::vector<Period> periods;
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            const std::string& iso = sessions[i].started_at;
            const std::string name = by_week ? week_start(iso) : iso.substr(0, 7);
            // Only the last period is compared, so sessions must come in order of date; a week met
            // again later would start a second period. A week or month without sessions gets no
            // place on the axis.
            if (periods.empty() || periods.back().name != name) periods.push_back({name});
            Period& p = periods.back();
            ++p.sessions;
            if (values[i]) {
                p.sum += *values[i];
                ++p.valued;
            }
        }
        return periods;
    };
    std::vector<Period> periods = group(true);
    // Weeks are kept while they fit in MAX_CHART_POINTS; otherwise the sessions are grouped anew
    // by month, however many months that gives.
    const bool by_week = periods.size() <= MAX_CHART_POINTS;
    if (!by_week) periods = group(false);
    const double slot = PLOT_W / static_cast<double>(periods.size());
    // Rounding up keeps the regular labels to ten at most, with the last period labelled besides:
    // 30 periods give a step of 3, so labels at 0, 3 and so on to 27, and at 29.
    const std::size_t label_every = std::max<std::size_t>(1, (periods.size() + 9) / 10);
    std::string points, marks;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const Period& p = periods[i];
        const double x = LEFT + slot * (static_cast<double>(i) + 0.5);
        if (i % label_every == 0 || i + 1 == periods.size()) {
            out << "<text class=\"axis\" x=\"" << fixed(x, 1) << "\" y=\"" << TOP + PLOT_H + 32
                << "\" text-anchor=\"middle\">" << escape(by_week ? p.name.substr(5, 5) : page_text(PageText::MonthAxis, {p.name.substr(5, 2)}))
                << "</text><text class=\"axis small\" x=\"" << fixed(x, 1) << "\" y=\"" << TOP + PLOT_H + 60
                << "\" text-anchor=\"middle\">" << escape(p.name.substr(0, 4)) << "</text>\n";
        }
        // Comes after the axis text, so a period without values still has its label; the line then
        // runs straight between its neighbours.
        if (p.valued == 0) continue;
        const double mean = p.sum / p.valued;
        points += fixed(x, 1) + "," + fixed(y_of(mean), 1) + " ";
        marks += "<circle class=\"mark-period\" cx=\"" + fixed(x, 1) + "\" cy=\"" + fixed(y_of(mean), 1) +
                 "\" r=\"9\" fill=\"#30323e\"><title>" +
                 page_text(PageText::PeriodPoint,
                           {by_week ? page_text(PageText::WeekFrom, {escape(p.name)}) : escape(p.name),
                            std::to_string(p.sessions), escape(label), percent(mean)}) +
                 "</title></circle>\n";
    }
    // The marks are gathered in a string of their own and written after the line, so that they
    // cover it.
    out << "<polyline class=\"session-line\" points=\"" << points
        << "\" fill=\"none\" stroke=\"#30323e\" stroke-width=\"3\"/>\n"
        << marks;
}

}  // namespace

std::string point_mark(PointMark mark, double x, double y, const char* color) {
    switch (mark) {
    case PointMark::None: return {};
    case PointMark::Dot:
        return "<circle class=\"point-mark\" cx=\"" + fixed(x, 1) + "\" cy=\"" + fixed(y, 1) + "\" r=\"8\" fill=\"" +
               color + "\"/>";
    case PointMark::Square:
        // Taking 7 from both coordinates centres the 14-unit square on the point; its white fill
        // hides the line beneath.
        return "<rect class=\"point-mark\" x=\"" + fixed(x - 7, 1) + "\" y=\"" + fixed(y - 7, 1) +
               "\" width=\"14\" height=\"14\" fill=\"#ffffff\" stroke=\"" + color + "\" stroke-width=\"4\"/>";
    }
    return {};
}

// Reads the digits at places 0, 5 and 8 and ignores what follows the day, so a date with a time
// gives the same number as the date alone. Those places must hold digits.
long long day_number(std::string_view iso) {
    const auto number = [&](std::size_t at, std::size_t width) {
        int n = 0;
        for (const char c : iso.substr(at, width)) n = n * 10 + (c - '0');
        return n;
    };
    return days_from_civil(number(0, 4), number(5, 2), number(8, 2));
}

// Steps back to the week's Monday: 2025-11-05 is day 20397, (20397 + 3) % 7 is 2, and two days
// earlier is 2025-11-03. Adding 7 before the second remainder keeps the step from being negative
// for days before 1970.
std::string week_start(std::string_view iso) {
    const long long days = day_number(iso);
    // 1970-01-01 was a Thursday: three days after a Monday.
    return civil_from_days(days - ((days + 3) % 7 + 7) % 7);
}

void session_share_chart(std::ostringstream& out, const std::vector<SessionSummary>& sessions,
                         const std::vector<std::optional<double>>& values, std::string_view label,
                         std::string_view css_class, const std::vector<ReferenceLine>& references) {
    // Counting at least one session avoids a division by zero; an empty list still gives the grid
    // and the reference lines.
    const double slot = PLOT_W / static_cast<double>(std::max<std::size_t>(1, sessions.size()));
    out << "<svg class=\"" << css_class << "\" viewBox=\"0 0 " << WIDTH << ' ' << HEIGHT
        << "\" role=\"img\" aria-label=\"" << escape(label) << "\">\n";
    percent_grid(out);
    reference_lines(out, references);
    // The period chart draws the points and axis text instead, on the grid already written, and
    // the svg element is closed here before leaving.
    if (sessions.size() > MAX_CHART_POINTS) {
        period_share_chart(out, sessions, values, label);
        out << "</svg>\n";
        return;
    }
    std::string points;
    const std::size_t label_every = std::max<std::size_t>(1, (sessions.size() + 9) / 10);
    // Comparing the first and last sessions is enough only because the list runs in order of date.
    const bool years_apart =
        !sessions.empty() && sessions.front().started_at.substr(0, 4) != sessions.back().started_at.substr(0, 4);
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const double x = LEFT + slot * (static_cast<double>(i) + 0.5);
        // A session without a value adds no point here but keeps its slot and its axis text.
        if (values[i]) points += fixed(x, 1) + "," + fixed(y_of(*values[i]), 1) + " ";
        if (i % label_every == 0 || i + 1 == sessions.size()) {
            const std::string& iso = sessions[i].started_at;
            out << "<text class=\"axis\" x=\"" << fixed(x, 1) << "\" y=\"" << TOP + PLOT_H + 32
                << "\" text-anchor=\"middle\">" << escape(axis_date(iso, years_apart))
                << "</text><text class=\"axis small\" x=\""
                << fixed(x, 1) << "\" y=\"" << TOP + PLOT_H + 60 << "\" text-anchor=\"middle\">"
                << escape(iso.substr(11, 5)) << "</text>\n";
        }
    }
    out << "<polyline class=\"session-line\" points=\"" << points
        << "\" fill=\"none\" stroke=\"#30323e\" stroke-width=\"3\"/>\n";
    // A second pass with the same x, so that the circles lie over the finished line.
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (!values[i]) continue;
        // A session without a session row counts as stopped as well; only the status "completed"
        // gives the filled circle.
        const bool stopped = !sessions[i].session_row || sessions[i].session_row->status != "completed";
        const double x = LEFT + slot * (static_cast<double>(i) + 0.5);
        out << "<circle class=\"" << (stopped ? "mark-stopped" : "mark-completed") << "\" cx=\"" << fixed(x, 1)
            << "\" cy=\"" << fixed(y_of(*values[i]), 1) << "\" r=\"9\" fill=\"" << (stopped ? "#ffffff" : "#30323e")
            << "\" stroke=\"#30323e\" stroke-width=\"3\"><title>" << escape(sessions[i].started_at.substr(0, 16))
            << " · " << escape(label) << ' ' << percent(*values[i]) << (stopped ? std::string(" · ") + page_text(PageText::StoppedSession) : "")
            << "</title></circle>\n";
    }
    out << "</svg>\n";
}

void recovery_chart(std::ostringstream& out, const std::vector<RecoveryCurve>& curves) {
    // The curves' names stand in a margin of their own at the right, beside each curve's end.
    constexpr double LABELS_W = 330;
    // Leaves 640 of the 970 units for the curves. The grid lines still cross the full width, and
    // the names start at x 746.
    const double plot_w = PLOT_W - LABELS_W;
    const double slot = plot_w / RECOVERY_POSITIONS;
    out << "<svg class=\"recovery-chart\" viewBox=\"0 0 " << WIDTH << ' ' << HEIGHT
        << "\" role=\"img\" aria-label=\"" << page_text(PageText::RecoveryChartLabel) << "\">\n";
    percent_grid(out);
    // Positions are shown from 1, and the last one has the text for that card and all later ones.
    for (int p = 0; p < RECOVERY_POSITIONS; ++p) {
        const double x = LEFT + slot * (p + 0.5);
        out << "<text class=\"axis\" x=\"" << fixed(x, 1) << "\" y=\"" << TOP + PLOT_H + 32
            << "\" text-anchor=\"middle\">" << page_text(p + 1 == RECOVERY_POSITIONS ? PageText::RecoveryPositionAndLater : PageText::RecoveryPosition,
                         {std::to_string(p + 1)})
            << "</text>\n";
    }
    std::vector<std::pair<double, std::string>> labels;
    for (const RecoveryCurve& c : curves) {
        std::string points, marks;
        double last_y = 0;
        for (std::size_t p = 0; p < c.shares.size(); ++p) {
            if (!c.shares[p]) continue;
            const double x = LEFT + slot * (static_cast<double>(p) + 0.5);
            // Ends as the height of the last share present, which is where the curve's name goes
            // even if later positions are missing.
            last_y = y_of(*c.shares[p]);
            points += fixed(x, 1) + "," + fixed(last_y, 1) + " ";
            marks += point_mark(c.mark, x, last_y, c.color);
        }
        // A curve without any share is left out whole, name included, so it takes no room among
        // the labels.
        if (points.empty()) continue;
        // An empty dash leaves the attribute out and gives a solid line. The first character is
        // read, so dash must point to a string.
        out << "<polyline class=\"recovery-line\" points=\"" << points << "\" fill=\"none\" stroke=\"" << c.color
            << "\" stroke-width=\"4\"" << (*c.dash ? std::string(" stroke-dasharray=\"") + c.dash + "\"" : "") << "><title>"
            << escape(c.name) << "</title></polyline>\n"
            << marks << '\n';
        // The 7 units lower the text's baseline, so that the name stands level with the curve's
        // end rather than above it.
        labels.emplace_back(last_y + 7, c.name);
    }
    line_labels(out, labels, LEFT + plot_w + 16, "start");
    out << "</svg>\n";
}
