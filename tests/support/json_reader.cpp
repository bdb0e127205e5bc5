#include "support/json_reader.h"

#include <cctype>
#include <cstdlib>

#include "shared/utf8.h"

namespace {

// A recursive-descent reader over the text; each read_ leaves `at` after what it read.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<JsonValue> whole() {
        auto value = read_value();
        skip_space();
        if (!value || at_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    void skip_space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
            ++at_;
        }
    }

    bool take(char c) {
        skip_space();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool take_word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::optional<JsonValue> read_value() {
        if (++depth_ > 64) return std::nullopt;
        skip_space();
        std::optional<JsonValue> value;
        if (at_ >= text_.size()) return std::nullopt;
        const char c = text_[at_];
        if (c == '{') {
            value = read_object();
        } else if (c == '[') {
            value = read_array();
        } else if (c == '"') {
            if (auto s = read_string()) value = JsonValue{std::move(*s)};
        } else if (take_word("true")) {
            value = JsonValue{true};
        } else if (take_word("false")) {
            value = JsonValue{false};
        } else if (take_word("null")) {
            value = JsonValue{nullptr};
        } else {
            value = read_number();
        }
        --depth_;
        return value;
    }

    std::optional<JsonValue> read_object() {
        ++at_;
        JsonValue object{std::map<std::string, JsonValue>{}};
        auto& members = std::get<std::map<std::string, JsonValue>>(object.value);
        if (take('}')) return object;
        do {
            skip_space();
            auto name = read_string();
            if (!name || !take(':')) return std::nullopt;
            auto value = read_value();
            if (!value || !members.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
        } while (take(','));
        if (!take('}')) return std::nullopt;
        return object;
    }

    std::optional<JsonValue> read_array() {
        ++at_;
        JsonValue array{std::vector<JsonValue>{}};
        auto& items = std::get<std::vector<JsonValue>>(array.value);
        if (take(']')) return array;
        do {
            auto value = read_value();
            if (!value) return std::nullopt;
            items.push_back(std::move(*value));
        } while (take(','));
        if (!take(']')) return std::nullopt;
        return array;
    }

    std::optional<unsigned long> read_hex4() {
        if (at_ + 4 > text_.size()) return std::nullopt;
        const std::string digits(text_.substr(at_, 4));
        for (const char d : digits) {
            if (!std::isxdigit(static_cast<unsigned char>(d))) return std::nullopt;
        }
        at_ += 4;
        return std::strtoul(digits.c_str(), nullptr, 16);
    }

    std::optional<std::string> read_string() {
        if (at_ >= text_.size() || text_[at_] != '"') return std::nullopt;
        ++at_;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return std::nullopt;
            const char e = text_[at_++];
            static constexpr std::string_view SIMPLE = "\"\\/bfnrt";
            static constexpr std::string_view MEANS = "\"\\/\b\f\n\r\t";
            if (const auto i = SIMPLE.find(e); i != std::string_view::npos) {
                out += MEANS[i];
            } else if (e == 'u') {
                auto code = read_hex4();
                if (!code) return std::nullopt;
                if (*code >= 0xd800 && *code < 0xdc00) {
                    if (!take_word("\\u")) return std::nullopt;
                    const auto low = read_hex4();
                    if (!low || *low < 0xdc00 || *low >= 0xe000) return std::nullopt;
                    code = 0x10000 + ((*code - 0xd800) << 10) + (*low - 0xdc00);
                }
                append_utf8(out, static_cast<char32_t>(*code));
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<JsonValue> read_number() {
        const std::size_t start = at_;
        const auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
            return at_ > from;
        };
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        if (at_ < text_.size() && text_[at_] == '0') {
            ++at_;
        } else if (!digits()) {
            return std::nullopt;
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!digits()) return std::nullopt;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (!digits()) return std::nullopt;
        }
        return JsonValue{std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr)};
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

}  // namespace

const JsonValue* JsonValue::member(std::string_view name) const {
    const auto* members = std::get_if<std::map<std::string, JsonValue>>(&value);
    if (members == nullptr) return nullptr;
    const auto at = members->find(std::string(name));
    return at == members->end() ? nullptr : &at->second;
}

std::optional<JsonValue> parse_json(std::string_view text) { return Reader(text).whole(); }
