// The player code, the session id and the classing of an answer, as the trial log writes them.
#include "game/log_format/trial_record.h"

#include <random>


// Overwrites six of the 128 bits with the version and variant, so the other 122 come from the
// arguments unchanged.
std::string uuid_v4(std::uint64_t high, std::uint64_t low) {
    // Version 4 in the 13th hex digit, variant 10xx in the 17th.
    high = (high & ~0xF000ULL) | 0x4000ULL;
    low = (low & ~(0xC000ULL << 48)) | (0x8000ULL << 48);
    static const char* HEX = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 32; ++i) {
        const std::uint64_t word = i < 16 ? high : low;
        // The highest four bits come first: digit 0 shifts by 60, digit 15 by 0, and digit 16
        // starts again at 60 in low.
        const int shift = 60 - 4 * (i % 16);
        if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
        text += HEX[(word >> shift) & 0xF];
    }
    return text;
}

std::string new_session_id() {
    std::random_device device;
    // The device gives 32 bits a call, so two calls fill the upper and lower halves of one word.
    const auto draw = [&] { return (static_cast<std::uint64_t>(device()) << 32) ^ device(); };
    const std::uint64_t high = draw();
    return uuid_v4(high, draw());
}

// Accepts lowercase hex only, as uuid_v4 writes it; the same UUID in capitals is refused.
bool is_uuid_v4(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // With the dashes counted, the 13th digit is at index 14 and the 17th at 19.
    return text[14] == '4' && (text[19] == '8' || text[19] == '9' || text[19] == 'a' || text[19] == 'b');
}

std::string shared_attribute(const Card& card, const Card& pile) {
    std::string shared = "none";
    int matches = 0;
    const std::pair<bool, const char*> attributes[] = {
        {card.color == pile.color, "color"}, {card.shape == pile.shape, "shape"}, {card.count == pile.count, "count"}};
    for (const auto& [same, name] : attributes) {
        if (!same) continue;
        shared = name;
        ++matches;
    }
    // A pile matching both color and shape gives 2 matches, hence the empty string rather than the
    // last name stored.
    return matches <= 1 ? shared : std::string();
}

std::string error_type_of(bool correct, const std::string& chosen_match, const std::string& previous_rule) {
    if (correct) return {};
    // Without the empty check, an answer with no chosen_match before any rule change would compare
    // equal and be classed as perseverative instead of other.
    if (!previous_rule.empty() && chosen_match == previous_rule) return "perseverative";
    if (chosen_match == "none") return "unique";
    return "other";
}

// One bad character refuses the whole text: "ab12" gives "AB12", "ab 1" gives nothing.
std::optional<std::string> player_code(std::string_view text) {
    if (text.empty() || text.size() > MAX_PLAYER_CODE_LENGTH) return std::nullopt;
    std::string code;
    for (const char c : text) {
        if (c >= 'a' && c <= 'z') {
            code += static_cast<char>(c - 'a' + 'A');
        } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            code += c;
        } else {
            return std::nullopt;
        }
    }
    return code;
}
