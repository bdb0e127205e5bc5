#include "game/report/report_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/report/card_sorting_measures.h"

std::string escape(std::string_view text) {
    std::string out;
    for (char c : text) {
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

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string percent(double fraction) { return fixed(std::round(fraction * 100.0), 0) + "%"; }

namespace {

constexpr double WIDTH = 1100, HEIGHT = 430, LEFT = 90, RIGHT = 40, TOP = 40, BOTTOM = 80;
constexpr double PLOT_W = WIDTH - LEFT - RIGHT, PLOT_H = HEIGHT - TOP - BOTTOM;

double y_of(double share) { return TOP + PLOT_H * (1.0 - std::clamp(share, 0.0, 1.0)); }

void percent_grid(std::ostringstream& out) {
    for (int p = 0; p <= 100; p += 25) {
        const double y = y_of(p / 100.0);
        out << "<line class=\"grid\" x1=\"" << LEFT << "\" x2=\"" << LEFT + PLOT_W << "\" y1=\"" << y << "\" y2=\""
            << y << "\"/><text class=\"axis\" x=\"" << LEFT - 12 << "\" y=\"" << y + 8 << "\" text-anchor=\"end\">"
            << p << "%</text>\n";
    }
}

void reference_lines(std::ostringstream& out, const std::vector<ReferenceLine>& references) {
    for (const ReferenceLine& r : references) {
        const double y = y_of(r.value);
        out << "<line class=\"reference-line\" x1=\"" << LEFT << "\" x2=\"" << LEFT + PLOT_W << "\" y1=\""
            << fixed(y, 1) << "\" y2=\"" << fixed(y, 1) << "\" stroke=\"" << r.color
            << "\" stroke-width=\"3\" stroke-dasharray=\"10 6\"><title>" << escape(r.name) << " · "
            << percent(r.value) << "</title></line>\n";
    }
}

}  // namespace

void session_share_chart(std::ostringstream& out, const std::vector<SessionSummary>& sessions,
                         const std::vector<std::optional<double>>& values, std::string_view label,
                         std::string_view css_class, const std::vector<ReferenceLine>& references) {
    const double slot = PLOT_W / static_cast<double>(std::max<std::size_t>(1, sessions.size()));
    out << "<svg class=\"" << css_class << "\" viewBox=\"0 0 " << WIDTH << ' ' << HEIGHT
        << "\" role=\"img\" aria-label=\"" << escape(label) << "\">\n";
    percent_grid(out);
    reference_lines(out, references);
    std::string points;
    const std::size_t label_every = std::max<std::size_t>(1, (sessions.size() + 9) / 10);
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const double x = LEFT + slot * (static_cast<double>(i) + 0.5);
        if (values[i]) points += fixed(x, 1) + "," + fixed(y_of(*values[i]), 1) + " ";
        if (i % label_every == 0 || i + 1 == sessions.size()) {
            const std::string& iso = sessions[i].started_at;
            out << "<text class=\"axis\" x=\"" << fixed(x, 1) << "\" y=\"" << TOP + PLOT_H + 32
                << "\" text-anchor=\"middle\">" << escape(iso.substr(5, 5)) << "</text><text class=\"axis small\" x=\""
                << fixed(x, 1) << "\" y=\"" << TOP + PLOT_H + 60 << "\" text-anchor=\"middle\">"
                << escape(iso.substr(11, 5)) << "</text>\n";
        }
    }
    out << "<polyline class=\"session-line\" points=\"" << points
        << "\" fill=\"none\" stroke=\"#30323e\" stroke-width=\"3\"/>\n";
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (!values[i]) continue;
        const bool stopped = !sessions[i].session_row || sessions[i].session_row->status != "completed";
        const double x = LEFT + slot * (static_cast<double>(i) + 0.5);
        out << "<circle class=\"" << (stopped ? "mark-stopped" : "mark-completed") << "\" cx=\"" << fixed(x, 1)
            << "\" cy=\"" << fixed(y_of(*values[i]), 1) << "\" r=\"9\" fill=\"" << (stopped ? "#ffffff" : "#30323e")
            << "\" stroke=\"#30323e\" stroke-width=\"3\"><title>" << escape(sessions[i].started_at.substr(0, 16))
            << " · " << escape(label) << ' ' << percent(*values[i]) << (stopped ? " · 끝까지 하지 않은 회차" : "")
            << "</title></circle>\n";
    }
    out << "</svg>\n";
}

void recovery_chart(std::ostringstream& out, const std::vector<RecoveryCurve>& curves) {
    const double slot = PLOT_W / RECOVERY_POSITIONS;
    out << "<svg class=\"recovery-chart\" viewBox=\"0 0 " << WIDTH << ' ' << HEIGHT
        << "\" role=\"img\" aria-label=\"규칙이 바뀐 뒤 몇 번째 카드인지에 따른 정답률\">\n";
    percent_grid(out);
    for (int p = 0; p < RECOVERY_POSITIONS; ++p) {
        const double x = LEFT + slot * (p + 0.5);
        out << "<text class=\"axis\" x=\"" << fixed(x, 1) << "\" y=\"" << TOP + PLOT_H + 32
            << "\" text-anchor=\"middle\">" << (p + 1) << (p + 1 == RECOVERY_POSITIONS ? "번째~" : "번째")
            << "</text>\n";
    }
    for (const RecoveryCurve& c : curves) {
        std::string points;
        for (std::size_t p = 0; p < c.shares.size(); ++p) {
            if (c.shares[p]) points += fixed(LEFT + slot * (static_cast<double>(p) + 0.5), 1) + "," +
                                       fixed(y_of(*c.shares[p]), 1) + " ";
        }
        out << "<polyline class=\"recovery-line\" points=\"" << points << "\" fill=\"none\" stroke=\"" << c.color
            << "\" stroke-width=\"4\"" << (c.dashed ? " stroke-dasharray=\"10 6\"" : "") << "><title>"
            << escape(c.name) << "</title></polyline>\n";
    }
    out << "</svg>\n";
}
