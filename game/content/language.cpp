// The guide's text and the language manager's look-ups in the table.
#include "game/content/language.h"

#include <algorithm>

const std::string_view LICENSE_TEXT =
    "Trivane 안내\n"
    "\n"
    "연구 힌트\n"
    "- 규칙을 스스로 찾아내고, 바뀌면 갈아타는 힘을 집행기능이라고 합니다.\n"
    "- 쓰던 규칙이 더 이상 맞지 않을 때 그것을 놓는 일이 가장 어렵습니다.\n"
    "- 그래서 이 게임은 규칙이 바뀐다는 말을 미리 해 드리지 않습니다.\n"
    "\n"
    "조작 방법\n"
    "- 위에 카드가 하나 나옵니다. 어느 자리에 놓을지 골라 누르세요.\n"
    "- 색·모양·개수 가운데 무엇을 맞춰야 하는지는 알려 드리지 않습니다.\n"
    "- 맞다·틀리다 알림을 보고 스스로 찾아내세요.\n"
    "- 잘 맞히다가 갑자기 틀리기 시작하면 규칙이 바뀐 것입니다.\n"
    "- 시간 제한이 없습니다.\n"
    "\n"
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.\n"
    "특정 기관의 검사나 프로그램과는 관련이 없습니다.\n"
    "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.\n";

std::string fill_text(std::string_view text, const std::vector<std::string>& values) {
    std::string out;
    auto value = values.begin();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = text.find("{}", at);
        if (mark == std::string_view::npos || value == values.end()) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, mark - at)).append(*value++);
        at = mark + 2;
    }
    return out;
}

std::string LanguageManager::get_text(std::string_view key) const {
    const auto* entry = std::find_if(TRANSLATIONS.begin(), TRANSLATIONS.end(),
                                     [key](const auto& item) { return item.first == key; });
    return std::string(entry != TRANSLATIONS.end() ? entry->second : key);
}

std::string LanguageManager::get_current_language() const { return "ko"; }
std::string LanguageManager::get_title() const { return std::string(GAME_TITLE); }
std::string LanguageManager::get_subtitle() const { return std::string(GAME_SUBTITLE); }
std::string LanguageManager::get_license_text() const { return std::string(LICENSE_TEXT); }

std::string LanguageManager::toggle_language() {
    current_language = "ko";
    return "한글 안내를 사용합니다.";
}
