// Small logs that the report's tests read: the first version's trial rows of two sessions, the
// session file's header, and a counter of marks on a page.
#include "support/report_fixtures.h"

// log_texts.cpp defines these same names with external linkage, so one test program can link only
// one of the two files.
const std::string TRIAL_HEADER =
    "session_started_at,session_seq,trial,level,question,rule,previous_rule,trials_since_switch,color,shape,count,"
    "chosen,chosen_match,correct,error_type,rt_ms,input\r\n";
const std::string SESSION_HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
    "hints_used,restarts,score\r\n";

const std::string A = "2024-03-05T09:30:05,1,";
const std::string B = "2024-03-06T10:00:00,1,";

// The error_type agrees with chosen_match: on A's sixth row the rule is now shape but the choice
// still matches color, the previous rule, so it is perseverative. B's second row matches shape
// while count is the rule and none came before, so it is other. A match of none is unique.
const std::vector<std::string> GOOD_TRIALS{
    A + "1,1,1,color,,,빨강,세모,2개,0,color,1,,850,mouse\r\n",
    A + "2,1,2,color,,,파랑,별,3개,2,none,0,unique,1200,mouse\r\n",
    A + "3,1,3,color,,,노랑,네모,1개,1,color,1,,700,keyboard\r\n",
    A + "4,1,4,color,,,초록,동그라미,4개,3,color,1,,650,touch\r\n",
    A + "5,1,5,color,,,초록,별,1개,2,color,1,,600,touch\r\n",
    A + "6,1,6,shape,color,0,빨강,별,2개,0,color,0,perseverative,2100,mouse\r\n",
    B + "1,1,1,count,,,빨강,세모,2개,1,count,1,,900,mouse\r\n",
    B + "2,1,2,count,,,파랑,별,3개,3,shape,0,other,,mouse\r\n",
    B + "3,1,3,shape,count,0,노랑,네모,1개,0,count,0,perseverative,1800,keyboard\r\n",
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line;
    return text;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // An empty part is found at every position, which gives text.size() + 1.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
