// What the page says of the logs it read: the counts, the lines skipped, the devices, the files
// and the sessions dated in the future.
#include "report/page/logs_read.h"

#include <sstream>

#include "report/page/page_parts.h"
#include "report/report_charts.h"

// Whether the page lists the devices and files: when the logs came from more than one folder or a
// file-sync tool left a conflict copy; one device's own folder needs no such list.
bool lists_devices(const ReportData& data) {
    return data.devices.size() > 1 || (data.devices.size() == 1 && data.devices[0].folders.size() > 1) ||
           data.conflict_copies > 0;
}

// The devices whose logs were read and the conflict copies passed over.
void devices_section(std::ostringstream& out, const ReportData& data) {
    if (!lists_devices(data)) return;
    out << "<h2>기록을 읽은 기기</h2>\n<table class=\"devices\">\n<thead><tr><th>기기</th><th>폴더</th><th>회차</th>"
           "<th>마지막으로 한 날</th></tr></thead>\n<tbody>\n";
    for (const DeviceSummary& d : data.devices) {
        out << "<tr><td>" << escape(d.device) << "</td><td>";
        for (std::size_t i = 0; i < d.folders.size(); ++i) out << (i ? "<br>" : "") << escape(d.folders[i]);
        out << "</td><td>" << d.sessions << "</td><td>"
            << (d.last_played.empty() ? std::string("—") : escape(short_time(d.last_played))) << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
    if (data.conflict_copies > 0) {
        out << "<p class=\"conflict-copies\">동기화 프로그램이 만든 충돌 사본 " << data.conflict_copies
            << "개는 읽지 않았습니다.</p>\n";
    }
}

// The files read, when the devices are listed.
void files_section(std::ostringstream& out, const ReportData& data) {
    if (!lists_devices(data)) return;
    out << "<h2>읽은 파일 " << data.files.size() << "개</h2>\n<ul class=\"files\">\n";
    for (const std::string& file : data.files) out << "<li>" << escape(file) << "</li>\n";
    out << "</ul>\n";
}

// Sessions dated after the report was made, kept out of the charts and tables: a device's clock
// was set wrong, and the newest of them would otherwise stand as the latest session.
void future_sessions_table(std::ostringstream& out, const ReportData& data) {
    if (data.future_sessions.empty()) return;
    out << "<h2>날짜가 미래인 기록</h2>\n<p>기기의 시계가 잘못 맞춰져 있었을 수 있어, 아래 "
        << data.future_sessions.size() << "회차는 그래프와 표에 넣지 않았습니다.</p>\n"
        << "<table class=\"future-sessions\">\n<thead><tr><th>시작 시각</th><th>기기</th><th>상태</th><th>센 카드</th>"
           "</tr></thead>\n<tbody>\n";
    for (const SessionSummary& s : data.future_sessions) {
        out << "<tr><td>" << escape(short_time(s.started_at)) << "</td><td>" << escape(s.device) << "</td><td>"
            << status_name(s.session_row) << "</td><td>" << s.measures.all.trials << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
}

// What the whole report read: the sessions, cards and rows, the lines skipped, the columns not
// known and the devices.
void what_was_read(std::ostringstream& out, const ReportData& data, std::size_t trial_count) {
    const LogRead<SessionRow>& session_read = data.session_read;
    const int trial_skipped = data.trial_skipped;
    const std::vector<SessionSummary>& sessions = data.sessions;
    out << "<p class=\"read-summary\">읽은 기록: 회차 " << sessions.size() << "개, 카드 " << trial_count
        << "장, 회차 기록 줄 " << session_read.rows.size() << "개</p>\n";
    out << "<p class=\"skipped\">읽지 못해 건너뛴 줄: " << session_read.skipped + trial_skipped << "줄 (회차 기록 "
        << session_read.skipped << "줄, 카드 기록 " << trial_skipped << "줄)</p>\n";
    std::vector<std::string> unknown = session_read.unknown_columns;
    unknown.insert(unknown.end(), data.trial_unknown_columns.begin(), data.trial_unknown_columns.end());
    if (!unknown.empty()) {
        out << "<p class=\"unknown-columns\">알 수 없는 열 " << unknown.size() << "개는 읽지 않았습니다: ";
        for (std::size_t i = 0; i < unknown.size(); ++i) out << (i ? ", " : "") << escape(unknown[i]);
        out << "</p>\n";
    }
    devices_section(out, data);
}
