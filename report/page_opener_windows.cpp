// Opening pages on Windows, through the shell: the page by its association, an opener program
// with the address as its argument.
#include "report/page_opener.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

namespace {

// An opener that has not ended after this long is taken to be showing the page.
constexpr DWORD OPENER_WAIT_MS = 5000;

// The shell may hand the file to a handler through COM, which wants the thread set up for it.
void prepare_shell() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE); }

}  // namespace

bool run_opener(const std::filesystem::path& program, const std::string& address) {
    prepare_shell();
    // The address is ASCII (file_address writes every other byte as %XX).
    const std::wstring parameters = L"\"" + std::wstring(address.begin(), address.end()) + L"\"";
    const std::wstring file = program.wstring();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    if (!ShellExecuteExW(&info)) return false;
    if (info.hProcess == nullptr) return true;
    DWORD code = 0;
    const bool waited = WaitForSingleObject(info.hProcess, OPENER_WAIT_MS) == WAIT_OBJECT_0;
    const bool ended_well = waited && GetExitCodeProcess(info.hProcess, &code) && code == 0;
    CloseHandle(info.hProcess);
    return !waited || ended_well;
}

bool open_with_system(const std::filesystem::path& file) {
    prepare_shell();
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", file.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
