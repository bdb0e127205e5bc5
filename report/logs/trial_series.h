// Reading again the answers of a few sessions, card by card, from the trial logs.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/log_format/trial_record.h"
#include "report/logs/report_data.h"

// The answers of each session named in `session_ids`, by id, in trial order, each trial number
// once (its first readable row); all sources are read in one pass, and none when no id is asked for.
std::map<std::string, std::vector<TrialRecord>> read_trial_series(const std::vector<LogSource>& trials,
                                                                  const std::set<std::string>& session_ids);
