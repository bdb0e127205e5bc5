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

// A horizontal line across a chart at a value, for a simulated player.
struct ReferenceLine {
    // The player's name.
    std::string name;
    // Where the line stands, on the chart's scale.
    double value = 0;
    // Its stroke colour.
    const char* color = "#888";
};

// Past this many sessions a chart shows one point per week, or per month when the weeks too are more.
inline constexpr std::size_t MAX_CHART_POINTS = 60;

// The first day of the week (Monday) of an ISO date-time's date, "YYYY-MM-DD".
std::string week_start(std::string_view iso);

// One value of each session on a 0..1 scale (a session without it is left out of the line);
// stopped sessions are drawn hollow and marked, the reference lines dashed. With more than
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
    // Dashed for a simulated player.
    bool dashed = false;
};

// Share right by cards since a change (0, 1, ...), one line per curve.
void recovery_chart(std::ostringstream& out, const std::vector<RecoveryCurve>& curves);
