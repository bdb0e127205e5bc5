// The simulated players' means as the page shows them: dashed lines and a table, not norms.
#pragma once

#include <sstream>
#include <utility>
#include <vector>

#include "report/reference_players.h"

// Games per simulated player behind the reference lines.
inline constexpr int REPORT_REFERENCE_GAMES = 40;

// The simulated players' means, worked out once: the same seeds give the same page.
const std::vector<std::pair<ReferencePlayer, ReferenceMeans>>& references();

// The players drawn as dashed lines on the charts; the others are in the reference table only.
bool charted(ReferencePlayer player);

// The player's name as the page shows it.
const char* reference_player_name(ReferencePlayer player);

// A simulated player's colour on the charts.
const char* reference_color(ReferencePlayer player);

// A simulated player's dashes on the charts: each its own, so that grey print tells them apart.
const char* reference_dash(ReferencePlayer player);

// Every simulated player's mean of each headline measure over its games.
void reference_table(std::ostringstream& out);
