/*
 * Converts between UTF-8 bytes and code points, one character per call. Decoding picks the length
 * from the lead byte and checks each following byte before consuming it, so a loop over damaged
 * text keeps advancing and resumes at the first byte that did not fit. Encoding does not check its
 * input.
 */
#include "shared/utf8.h"

char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t code = 0;
    // Bounds of the second byte; they exclude overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        // ED A0 would begin U+D800, the first surrogate.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return REPLACEMENT_CHARACTER;
    }
    for (int k = 1; k < length; ++k) {
        if (at >= text.size()) return REPLACEMENT_CHARACTER;
        const auto next = static_cast<unsigned char>(text[at]);
        // The offending byte is not consumed: E2 41 gives U+FFFD, and the next call gives 'A'.
        if (next < low || next > high) return REPLACEMENT_CHARACTER;
        // EC 9D B4 builds 0xC, 0x31D, then 0xC774.
        code = (code << 6) | (next & 0x3Fu);
        low = 0x80;
        high = 0xBF;
        ++at;
    }
    return code;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives C3 A9: the top bits are 3, the low six bits 0x29.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
