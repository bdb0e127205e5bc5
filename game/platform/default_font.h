#pragma once

#include <span>

// The built-in Korean font (a subset of Noto Sans CJK KR, SIL Open Font License).
std::span<const unsigned char> default_font_bytes();
