// The strip of the newest session's answers, card by card.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "game/log_format/trial_record.h"

// The colour of an attribute a pile matched ("color", "shape", "count", "none").
const char* attribute_color(const std::string& match);

// The Korean name of an attribute a pile matched.
const char* attribute_name(const std::string& match);

// One mark per answer, coloured by what the chosen pile matched, under the band of the rule in
// force, with the errors, the rule changes and the levels marked.
void trial_strip(std::ostringstream& out, const std::vector<TrialRecord>& trials);
