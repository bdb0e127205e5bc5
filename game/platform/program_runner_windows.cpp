// Starting programs on Windows: CreateProcessW with no console window, asked after without waiting.
#include "game/platform/program_runner.h"

#include <windows.h>

#include <string>

namespace {

// One argument as CommandLineToArgvW reads it back: in quotes, a backslash doubled only where a
// quote follows it.
std::wstring quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

// A started process, asked after with a wait of no time so the frame loop never stops for it.
class StartedProcess : public RunningProgram {
public:
    explicit StartedProcess(HANDLE process) : process_(process) {}
    ~StartedProcess() override { CloseHandle(process_); }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    std::optional<bool> ended() override {
        const DWORD waited = WaitForSingleObject(process_, 0);
        if (waited == WAIT_TIMEOUT) return std::nullopt;
        DWORD code = 1;
        return waited == WAIT_OBJECT_0 && GetExitCodeProcess(process_, &code) && code == 0;
    }

private:
    HANDLE process_;
};

class ProcessRunner : public ProgramRunner {
public:
    std::unique_ptr<RunningProgram> start(const std::filesystem::path& program,
                                          const std::vector<std::filesystem::path>& arguments) override {
        std::wstring command = quoted(program.wstring());
        for (const std::filesystem::path& argument : arguments) command += L" " + quoted(argument.wstring());
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        // The report is a console program: CREATE_NO_WINDOW runs it without showing a console.
        if (!CreateProcessW(program.wstring().c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                            nullptr, nullptr, &startup, &info)) {
            return nullptr;
        }
        CloseHandle(info.hThread);
        return std::make_unique<StartedProcess>(info.hProcess);
    }
};

}  // namespace

std::unique_ptr<ProgramRunner> system_program_runner() { return std::make_unique<ProcessRunner>(); }
