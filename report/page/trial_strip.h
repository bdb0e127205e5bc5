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

// A legend's swatch of an attribute: its colour in its lane's place, as the strip stands it.
std::string attribute_swatch(const std::string& match);

// One mark per answer in the lane of what the chosen pile matched, coloured by it too, over the
// band of the rule in force in that rule's lane, with the errors, the rule changes and the levels
// marked: the lanes and their names read without colour.
void trial_strip(std::ostringstream& out, const std::vector<TrialRecord>& trials);
