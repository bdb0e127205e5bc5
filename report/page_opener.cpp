// The choice of what opens a written page.
#include "report/page_opener.h"

#include <cstdlib>
#include <system_error>

// Gives the file's address to the program named in the environment; without one, or with an empty
// name, the system opens the file by absolute path.
bool open_in_browser(const std::filesystem::path& file) {
    if (const char* opener = std::getenv(OPENER_VARIABLE); opener != nullptr && *opener != '\0') {
        return run_opener(opener, file_address(file));
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return open_with_system(error ? file : absolute);
}
