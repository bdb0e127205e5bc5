// One page of results: the whole of the logs, or one player's sessions as a family reads them.
#pragma once

#include <sstream>
#include <string>

#include "report/logs/report_data.h"
#include "report/page/player_reports.h"

// Writes the page's body: every section for the whole of the logs, or for one player's page only
// what a family reads (no devices, files or damaged lines).
void report_body(std::ostringstream& out, const ReportData& data, const std::string& title, bool whole);

// The anchor of a player's part of a page that holds every player's.
std::string player_anchor(const std::string& code);

// The title of a player's page (or part of a page): the code, or a note for the sessions that
// name none.
std::string player_page_title(const std::string& code);

// The whole results page from what the readers kept of the logs.
std::string report_html(const ReportData& data);

// One player's page, as a family reads it: the charts, the measures and the newest session's
// answers of that player only, laid out for A4 paper.
std::string player_report_html(const PlayerReport& player);
