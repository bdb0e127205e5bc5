// What the page says of the logs it read: the counts, the lines skipped, the devices, the files
// and the sessions dated in the future.
#include "report/page/logs_read.h"

#include <sstream>

#include "report/page/page_parts.h"
#include "report/page/page_texts.h"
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
    out << "<h2>" << page_text(PageText::DevicesHeading) << "</h2>\n<table class=\"devices\">\n<thead><tr><th>"
        << page_text(PageText::DeviceColumn) << "</th><th>" << page_text(PageText::FolderColumn) << "</th><th>"
        << page_text(PageText::SessionsColumn) << "</th><th>" << page_text(PageText::LastPlayedColumn)
        << "</th></tr></thead>\n<tbody>\n";
    for (const DeviceSummary& d : data.devices) {
        out << "<tr><td>" << escape(d.device) << "</td><td>";
        for (std::size_t i = 0; i < d.folders.size(); ++i) out << (i ? "<br>" : "") << escape(d.folders[i]);
        out << "</td><td>" << d.sessions << "</td><td>"
            << (d.last_played.empty() ? std::string("—") : escape(short_time(d.last_played))) << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
    if (data.conflict_copies > 0) {
        out << "<p class=\"conflict-copies\">"
            << page_text(PageText::ConflictCopies, {std::to_string(data.conflict_copies)}) << "</p>\n";
    }
}

// The files read, when the devices are listed.
void files_section(std::ostringstream& out, const ReportData& data) {
    if (!lists_devices(data)) return;
    out << "<h2>" << page_text(PageText::FilesHeading, {std::to_string(data.files.size())})
        << "</h2>\n<ul class=\"files\">\n";
    for (const std::string& file : data.files) out << "<li>" << escape(file) << "</li>\n";
    out << "</ul>\n";
}

// Sessions dated after the report was made, kept out of the charts and tables: a device's clock
// was set wrong, and the newest of them would otherwise stand as the latest session.
void future_sessions_table(std::ostringstream& out, const ReportData& data) {
    if (data.future_sessions.empty()) return;
    out << "<h2>" << page_text(PageText::FutureHeading) << "</h2>\n<p>"
        << page_text(PageText::FutureNote, {std::to_string(data.future_sessions.size())}) << "</p>\n"
        << "<table class=\"future-sessions\">\n<thead><tr><th>" << page_text(PageText::StartColumn) << "</th><th>"
        << page_text(PageText::DeviceColumn) << "</th><th>" << page_text(PageText::StatusColumn) << "</th><th>"
        << page_text(PageText::CardsColumn) << "</th></tr></thead>\n<tbody>\n";
    for (const SessionSummary& s : data.future_sessions) {
        out << "<tr><td>" << escape(short_time(s.started_at)) << "</td><td>" << escape(s.device) << "</td><td>"
            << status_name(s.session_row) << "</td><td>" << s.measures.all.trials << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
}

// The lines skipped, and the folders and zip entries left unread when there were any.
void what_was_skipped(std::ostringstream& out, const ReportData& data) {
    const int sessions = data.session_read.skipped;
    out << "<p class=\"skipped\">"
        << page_text(PageText::Skipped, {std::to_string(sessions + data.trial_skipped), std::to_string(sessions),
                                         std::to_string(data.trial_skipped)})
        << "</p>\n";
    if (data.unread_folders > 0) {
        out << "<p class=\"unread-folders\">" << page_text(PageText::UnreadFolders, {std::to_string(data.unread_folders)})
            << "</p>\n";
    }
    if (data.skipped_zip_entries > 0) {
        out << "<p class=\"skipped-zip-entries\">"
            << page_text(PageText::SkippedZipEntries, {std::to_string(data.skipped_zip_entries)}) << "</p>\n";
    }
}

// What the whole report read: the sessions, cards and rows, the lines skipped, the columns not
// known and the devices.
void what_was_read(std::ostringstream& out, const ReportData& data, std::size_t trial_count) {
    const LogRead<SessionRow>& session_read = data.session_read;
    const std::vector<SessionSummary>& sessions = data.sessions;
    out << "<p class=\"read-summary\">"
        << page_text(PageText::ReadSummary, {std::to_string(sessions.size()), std::to_string(trial_count),
                                             std::to_string(session_read.rows.size())})
        << "</p>\n";
    what_was_skipped(out, data);
    std::vector<std::string> unknown = session_read.unknown_columns;
    unknown.insert(unknown.end(), data.trial_unknown_columns.begin(), data.trial_unknown_columns.end());
    if (!unknown.empty()) {
        out << "<p class=\"unknown-columns\">" << page_text(PageText::UnknownColumns, {std::to_string(unknown.size())});
        for (std::size_t i = 0; i < unknown.size(); ++i) out << (i ? ", " : "") << escape(unknown[i]);
        out << "</p>\n";
    }
    devices_section(out, data);
}
