// The strip of the newest session's answers, card by card.
#include "report/page/trial_strip.h"

#include <algorithm>
#include <sstream>

#include "report/page/page_texts.h"
#include "report/report_charts.h"

// Draws answers as an inline SVG with four lanes, and gives legends the same colours, names and
// lane positions. lane_of turns a match string into a lane number for both the swatch and the
// strip, so a swatch's band sits where its lane does. The strip writes labels and grid lines first
// and then, card by card, the rule's band, the answer's mark and the signs for misses, switches
// and levels; SVG paints in document order, so later shapes lie over earlier ones. A string
// outside the three attributes gets the grey colour, the name for none and the last lane alike.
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

namespace {

// The strip's lanes from the top: a mark stands in the lane of what its pile matched.
constexpr const char* LANES[] = {"color", "shape", "count", "none"};

// The loop leaves out the last entry of LANES: "count" gives 2, while "none" and unknown strings
// fall through to 3. A lane more would also change the bound here, the quarters of the swatch and
// the four lane heights in the strip.
int lane_of(const std::string& match) {
    for (int i = 0; i < 3; ++i) {
        if (match == LANES[i]) return i;
    }
    return 3;
}

}  // namespace

std::string attribute_swatch(const std::string& match) {
    const int lane = lane_of(match);
    // Each lane takes a quarter of the swatch: "shape" is lane 1, so its colour runs from 25% to
    // 50%. Two stops at the same percentage give a hard edge instead of a blend.
    const std::string from = std::to_string(lane * 25) + "%", to = std::to_string(lane * 25 + 25) + "%";
    return std::string("<span class=\"swatch lane-swatch\" style=\"background:linear-gradient(to bottom,#ffffff 0 ") +
           from + "," + attribute_color(match) + " " + from + " " + to + ",#ffffff " + to + " 100%)\"></span>";
}

void trial_strip(std::ostringstream& out, const std::vector<TrialRecord>& trials) {
    const double width = 1100, height = 252, left = 160, right = 20;
    const double plot_w = width - left - right;
    // The plot is 920 units wide, so 100 cards get 9.2 each. With no trials the division gives
    // infinity, but slot and mark_w are used only in the loop over trials, which then does not
    // run.
    const double slot = plot_w / static_cast<double>(trials.size());
    // The mark fills 78% of its slot and the rest is the gap; the floor of 1.5 takes over from 479
    // cards up, so that marks stay visible.
    const double mark_w = std::max(1.5, slot * 0.78);
    // The lanes run from y 24 to 168, the misses from 176 to 190, the level ticks from 204 to 218,
    // and the level numbers stand at 242, inside the height of 252.
    const double lanes_y = 24, lane_h = 36, miss_y = lanes_y + 4 * lane_h + 8, level_y = 226;
    const auto lane_y = [&](const std::string& match) { return lanes_y + lane_h * lane_of(match); };

    out << "<svg class=\"trial-strip\" viewBox=\"0 0 " << width << ' ' << height
        << "\" role=\"img\" aria-label=\"" << page_text(PageText::StripLabel) << "\">\n";
    for (const char* lane : LANES) {
        out << "<text class=\"axis small lane-label\" x=\"" << left - 12 << "\" y=\"" << lane_y(lane) + lane_h / 2 + 7
            << "\" text-anchor=\"end\">" << attribute_name(lane) << "</text><line class=\"grid\" x1=\"" << left
            << "\" x2=\"" << width - right << "\" y1=\"" << lane_y(lane) + lane_h << "\" y2=\"" << lane_y(lane) + lane_h
            << "\"/>\n";
    }
    int last_level = 0;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        const TrialRecord& t = trials[i];
        const double x = left + slot * static_cast<double>(i);
        // Centres the mark in its slot; where the floor makes it wider than the slot, the offset
        // is negative and it overhangs both sides equally.
        const double mx = x + (slot - mark_w) / 2;
        // Written before the mark, so the mark lies on the band when the pile matched the rule;
        // otherwise the band stays empty in its own lane.
        out << "<rect class=\"rule-band\" x=\"" << fixed(x, 2) << "\" y=\"" << lane_y(t.rule) << "\" width=\""
            << fixed(slot, 2) << "\" height=\"" << lane_h << "\" fill=\"" << attribute_color(t.rule)
            << "\" fill-opacity=\"0.25\"/>";
        out << "<rect class=\"mark-trial\" data-match=\"" << escape(t.chosen_match) << "\" data-correct=\""
            << (t.correct ? 1 : 0) << "\" x=\"" << fixed(mx, 2) << "\" y=\"" << lane_y(t.chosen_match) + 6
            << "\" width=\"" << fixed(mark_w, 2) << "\" height=\"" << lane_h - 12 << "\" fill=\""
            << attribute_color(t.chosen_match) << "\"><title>"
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
                << lanes_y - 6 << "\" y2=\"" << miss_y + 20
                << "\" stroke=\"#30323e\" stroke-width=\"2\" stroke-dasharray=\"5 4\"/>";
        }
        // last_level starts at 0, so the first card gets a tick too, unless its level is 0.
        if (t.level != last_level) {
            out << "<line class=\"level-tick\" x1=\"" << fixed(x, 2) << "\" x2=\"" << fixed(x, 2) << "\" y1=\""
                << level_y - 22 << "\" y2=\"" << level_y - 8 << "\" stroke=\"#6a6e80\" stroke-width=\"2\"/>";
            // Above 60 cards only odd levels are numbered, to keep the numbers from crowding; the
            // tick is drawn for every change.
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
