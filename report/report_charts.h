// The page's charts drawn as inline SVG: a share per session (or per week or month) and the recovery curve.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "report/logs/report_data.h"
#include "report/measures/measure_text.h"

// Text safe inside HTML: markup characters escaped, control bytes dropped.
std::string escape(std::string_view text);

// The mark at each point of a line, so that lines differ without their colours.
enum class PointMark { None, Dot, Square };

// A point's mark, filled with `color` (a square is hollow), centred on x, y.
std::string point_mark(PointMark mark, double x, double y, const char* color);

// A horizontal line across a chart at a value, for a simulated player.
struct ReferenceLine {
    // The player's name, written beside the line as well as in the legend.
    std::string name;
    // Where the line stands, on the chart's scale.
    double value = 0;
    // Its stroke colour.
    const char* color = "#888";
    // Its dashes (SVG stroke-dasharray), which tell the lines apart in grey print.
    const char* dash = "10 6";
};

// Past this many sessions a chart shows one point per week, or per month when the weeks too are more.
inline constexpr std::size_t MAX_CHART_POINTS = 60;

// The first day of the week (Monday) of an ISO date-time's date, "YYYY-MM-DD".
std::string week_start(std::string_view iso);

// The days since 1970-01-01 of an ISO date-time's date.
long long day_number(std::string_view iso);

// One value of each session on a 0..1 scale (a session without it is left out of the line);
// stopped sessions are drawn hollow and marked, the reference lines dashed and named at their end. With more than
// MAX_CHART_POINTS sessions, each point is the mean of a week's or a month's sessions.
void session_share_chart(std::ostringstream& out, const std::vector<SessionSummary>& sessions,
                         const std::vector<std::optional<double>>& values, std::string_view label,
                         std::string_view css_class, const std::vector<ReferenceLine>& references);

// One curve of the recovery chart: share right by cards since the change.
struct RecoveryCurve {
    // The curve's name.
    std::string name;
    // Share right at each position; nothing where no card was counted.
    std::vector<std::optional<double>> shares;
    // Its stroke colour.
    const char* color = "#888";
    // Its dashes (SVG stroke-dasharray); solid when empty.
    const char* dash = "";
    // The mark at each of its points.
    PointMark mark = PointMark::None;
};

// Share right by cards since a change (0, 1, ...), one line per curve with points, each named at
// its end; curves without a point are left out.
void recovery_chart(std::ostringstream& out, const std::vector<RecoveryCurve>& curves);
