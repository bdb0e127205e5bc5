// The index of a report of several players, and the one page that holds every player's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "report/logs/report_data.h"
#include "report/page/player_reports.h"

// The index of a report of several players: each with the sessions, the last played and the
// trend of the headline measures, linked by `link` (the code to an address); the devices, the
// future-dated sessions and the files read.
std::string report_index_html(const ReportData& data, const std::vector<PlayerReport>& players,
                              const std::function<std::string(const std::string&)>& link);

// One page of all: the index with in-page links, then each player's page, each starting a
// printed sheet; the plain page of all when `players` is empty (the browser's results page).
std::string report_book_html(const ReportData& data, const std::vector<PlayerReport>& players);
