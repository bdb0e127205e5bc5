// The newest session's headline measures with their measurement error, beside the session before.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "report/card_sorting_measures.h"
#include "report/page/page_parts.h"

// A headline measure's name on the page.
const char* headline_name(Headline measure);

// A headline value as the page writes it: a share in percent, else a number with `decimals`.
std::string headline_text(Headline measure, double value, int decimals);

// Which way a change between two whole sessions goes: 1 up, -1 down, 0 within measurement error (MDC95).
int change_sign(Headline measure, double change);

// A change between two whole sessions, or "no change" when it is within measurement error (MDC95).
std::string change_text(Headline measure, double change);

// The newest session's headline measures with their precision, beside the newest whole session before it.
void headline_table(std::ostringstream& out, const std::vector<SessionSummary>& sessions, const StartCounts& starts);
