// Where the logs go: beside the program when it can write there, else in the user's data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "shared/program_dir.h"

// Whether files can be made in `dir`, or, while it does not exist, in the directory that would
// hold it; found by making and removing a file, since permission bits do not tell (Windows ACLs,
// read-only mounts, root).
bool can_write_files_in(const std::filesystem::path& dir);

// `session_logs` in `program_dir` when that can be written, otherwise `session_logs` in the user's
// data directory (asked for only then, since asking creates it); the program's place again when
// there is no user data directory.
std::filesystem::path log_dir_for(const std::filesystem::path& program_dir,
                                  const std::function<std::optional<std::filesystem::path>()>& user_data_dir);

// The logs' directory for this run: beside the program's own files, or in the user's data
// directory where an installed program's directory cannot be written; the caller keeps its
// first answer for the run, so every row of a run lands in the same file. The user's data
// directory is the one under `names`.
std::filesystem::path default_log_dir(const UserDataNames& names);
