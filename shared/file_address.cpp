// The file:// address of a path, percent-encoded so that Korean folder names reach any browser.
#include "shared/file_address.h"

#include <string_view>
#include <system_error>

std::string file_address(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error).lexically_normal();
    const std::u8string text = (error ? file : absolute).generic_u8string();
    // A Windows path ("C:/...") takes a third slash before its drive.
    std::string address = text.starts_with(u8"/") ? "file://" : "file:///";
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (const char8_t c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || std::string_view("-._~/:").find(static_cast<char>(byte)) !=
                                                               std::string_view::npos;
        if (plain) {
            address += static_cast<char>(byte);
        } else {
            address += '%';
            address += HEX[byte >> 4];
            address += HEX[byte & 0x0F];
        }
    }
    return address;
}
