// The strip of the newest session's answers, card by card.
#include "report/page/trial_strip.h"

#include <algorithm>
#include <sstream>

#include "report/page/page_texts.h"
#include "report/report_charts.h"

const char* attribute_color(const std::string& match) {
    if (match == "color") return "#e0a020";
    if (match == "shape") return "#3b7dd8";
    if (match == "count") return "#2e9e6a";
    return "#9a9aa6";
}

const char* attribute_name(const std::string& match) {
    if (match == "color") return page_text(PageText::AttributeColor);
    if (match == "shape") return page_text(PageText::AttributeShape);
    if (match == "count") return page_text(PageText::AttributeCount);
    return page_text(PageText::AttributeNone);
}

void trial_strip(std::ostringstream& out, const std::vector<TrialRecord>& trials) {
    const double width = 1100, height = 270, left = 20, right = 20;
    const double plot_w = width - left - right;
    const double slot = plot_w / static_cast<double>(trials.size());
    const double mark_w = std::max(1.5, slot * 0.78);
    const double rule_y = 34, rule_h = 18, mark_y = 64, mark_h = 96, miss_y = 168, level_y = 232;

    out << "<svg class=\"trial-strip\" viewBox=\"0 0 " << width << ' ' << height
        << "\" role=\"img\" aria-label=\"" << page_text(PageText::StripLabel) << "\">\n";
    out << "<text class=\"axis small\" x=\"" << left << "\" y=\"" << rule_y - 8 << "\">" << page_text(PageText::StripRule)
        << "</text>\n";
    int last_level = 0;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        const TrialRecord& t = trials[i];
        const double x = left + slot * static_cast<double>(i);
        const double mx = x + (slot - mark_w) / 2;
        out << "<rect class=\"rule-band\" x=\"" << fixed(x, 2) << "\" y=\"" << rule_y << "\" width=\""
            << fixed(slot, 2) << "\" height=\"" << rule_h << "\" fill=\"" << attribute_color(t.rule) << "\"/>";
        out << "<rect class=\"mark-trial\" data-match=\"" << escape(t.chosen_match) << "\" data-correct=\""
            << (t.correct ? 1 : 0) << "\" x=\"" << fixed(mx, 2) << "\" y=\"" << mark_y << "\" width=\""
            << fixed(mark_w, 2) << "\" height=\"" << mark_h << "\" fill=\"" << attribute_color(t.chosen_match)
            << "\"><title>"
            << page_text(PageText::StripMark,
                         {std::to_string(t.trial), std::to_string(t.level), std::to_string(t.question),
                          attribute_name(t.rule), attribute_name(t.chosen_match),
                          page_text(t.correct ? PageText::Right : PageText::Wrong)})
            << "</title></rect>";
        if (!t.correct) {
            out << "<rect class=\"miss\" x=\"" << fixed(mx, 2) << "\" y=\"" << miss_y << "\" width=\""
                << fixed(mark_w, 2) << "\" height=\"14\" fill=\"#30323e\"/>";
        }
        if (t.trials_since_switch == 0) {
            out << "<line class=\"mark-switch\" x1=\"" << fixed(x, 2) << "\" x2=\"" << fixed(x, 2) << "\" y1=\""
                << rule_y - 6 << "\" y2=\"" << miss_y + 20
                << "\" stroke=\"#30323e\" stroke-width=\"3\" stroke-dasharray=\"6 4\"/>";
        }
        if (t.level != last_level) {
            out << "<line class=\"level-tick\" x1=\"" << fixed(x, 2) << "\" x2=\"" << fixed(x, 2) << "\" y1=\""
                << level_y - 22 << "\" y2=\"" << level_y - 8 << "\" stroke=\"#6a6e80\" stroke-width=\"2\"/>";
            if (trials.size() <= 60 || t.level % 2 == 1) {
                out << "<text class=\"axis small\" x=\"" << fixed(x + 2, 2) << "\" y=\"" << level_y + 16 << "\">"
                    << t.level << "</text>";
            }
            last_level = t.level;
        }
        out << '\n';
    }
    out << "<text class=\"axis small\" x=\"" << width - right << "\" y=\"" << level_y + 16
        << "\" text-anchor=\"end\">" << page_text(PageText::StripLevel) << "</text>\n";
    out << "</svg>\n";
}
