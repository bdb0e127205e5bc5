// What the page says of the logs it read: the counts, the lines skipped, the devices, the files
// and the sessions dated in the future.
#pragma once

#include <cstddef>
#include <sstream>

#include "report/logs/report_data.h"

// Whether the page lists the devices and files: when the logs came from more than one folder or a
// file-sync tool left a conflict copy; one device's own folder needs no such list.
bool lists_devices(const ReportData& data);

// The devices whose logs were read and the conflict copies passed over.
void devices_section(std::ostringstream& out, const ReportData& data);

// The files read, when the devices are listed.
void files_section(std::ostringstream& out, const ReportData& data);

// Sessions dated after the report was made, kept out of the charts and tables: a device's clock
// was set wrong, and the newest of them would otherwise stand as the latest session.
void future_sessions_table(std::ostringstream& out, const ReportData& data);

// The lines skipped, and the folders and zip entries left unread when there were any.
void what_was_skipped(std::ostringstream& out, const ReportData& data);

// What the whole report read: the sessions, cards and rows, the lines skipped, the columns not
// known and the devices.
void what_was_read(std::ostringstream& out, const ReportData& data, std::size_t trial_count);
