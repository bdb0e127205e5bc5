// Log texts that the tests of the report's reading share.
#include "support/log_texts.h"

#include <fstream>

#include "game/content/constants.h"
#include "game/log_format/trial_record.h"
#include "shared/csv.h"
#include "shared/log_files.h"

// The constants are built in order of definition, so A and B must stand above GOOD_TRIALS, which
// joins them into its rows. The row functions further down take a bare start and add the run
// number themselves, and they build on one another: version 4 rows extend version 3 rows, and
// level_one_rows extends v1_rows.
const std::string TRIAL_HEADER =
    "session_started_at,session_seq,trial,level,question,rule,previous_rule,trials_since_switch,color,shape,count,"
    "chosen,chosen_match,correct,error_type,rt_ms,input\r\n";
const std::string SESSION_HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
    "hints_used,restarts,score\r\n";

const std::string A = "2024-03-05T09:30:05,1,";
const std::string B = "2024-03-06T10:00:00,1,";

// Each row has 17 fields, two from A or B and fifteen written here. Tests index into this list, so
// the first six must stay session A's: the table reader's test expects row 5 to hold previous_rule
// color and 2100 ms.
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

const std::string SESSIONS = session_log_file_name(GAME_KEY);
const std::string TRIALS_V1 = trial_log_file_name(GAME_KEY, 1);
const std::string TRIALS_V3 = trial_log_file_name(GAME_KEY, 3);
const std::string TRIALS_V4 = trial_log_file_name(GAME_KEY, 4);

const std::string V1_HEADER = csv_line(trial_log_header(1));
const std::string V3_HEADER = csv_line(trial_log_header(3));
const std::string V4_HEADER = csv_line(trial_log_header(4));

const std::string S1 = "2024-05-01T10:00:00", S2 = "2024-05-02T10:00:00", S3 = "2024-05-03T10:00:00",
                  S4 = "2024-05-04T10:00:00";

const LocalDateTime NOW{2026, 12, 17, 9, 0, 0};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line;
    return text;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Stepping on by one character rather than by the length of part is what counts overlaps: "aa"
    // in "aaa" gives 2.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps CRLF as given on Windows, and the temporary stream closes at the end of
    // the statement, so the bytes are flushed before the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The prefix is one character short of a 36-character UUID, so n must be 0 to 9 to keep that
// length.
std::string session_id(int n) { return "3f2b8c1e-9a4d-4b6e-8f0a-1c2d3e4f5a6" + std::to_string(n); }

std::string v1_rows(const std::string& start, int first, int last) {
    std::string rows;
    for (int n = first; n <= last; ++n) {
        rows += start + ",1," + std::to_string(n) + ",1," + std::to_string(n) +
                ",color,,,빨강,세모,2개,0,color,1,,850,mouse\r\n";
    }
    return rows;
}

std::string level_one_rows(const std::string& start) {
    std::string rows = v1_rows(start, 1, 5);
    for (int n = 6; n <= 10; ++n) {
        // trials_since_switch starts at 0 on the first card of the new rule: n - 6 gives 0 on
        // trial 6 and 4 on trial 10.
        rows += start + ",1," + std::to_string(n) + ",1," + std::to_string(n) + ",shape,color," + std::to_string(n - 6) +
                ",빨강,세모,2개,0,color,0,perseverative,850,mouse\r\n";
    }
    return rows;
}

std::string v3_row(const std::string& start, int id, int n) {
    return start + ",1," + std::to_string(n) + ",1," + std::to_string(n) + ",color,,,빨강,세모,2개,0,color,1,,850,mouse," +
           session_id(id) + ",1.0.0,linux," + std::to_string(900 * n) + ",0,,words\r\n";
}

std::string v3_rows(const std::string& start, int id, int first, int last) {
    std::string rows;
    for (int n = first; n <= last; ++n) rows += v3_row(start, id, n);
    return rows;
}

std::string v4_rows(const std::string& start, int id, int first, int last, const std::string& player) {
    std::string rows;
    for (int n = first; n <= last; ++n) {
        std::string row = v3_row(start, id, n);
        // Drops the two characters of CRLF so that the four added fields stay on the same line.
        // The player goes in unquoted, so a comma in it would shift the fields after it.
        rows += row.substr(0, row.size() - 2) + "," + player + ",training,,\r\n";
    }
    return rows;
}

std::string session_row(const std::string& status, const std::string& start, int answers) {
    // The end keeps the first 14 characters of the start, its date and hour: 2024-05-01T10:00:00
    // ends at 2024-05-01T10:59:00. The answers fill both correct_actions and score.
    return "zemmik_69_trivane," + status + "," + start + "," + start.substr(0, 14) + "59:00,300,ko,0," +
           std::to_string(answers) + ",0,0,0," + std::to_string(answers) + "\r\n";
}
