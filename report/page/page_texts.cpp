// The results page's texts, in Korean, each looked up by its key: one table, so that every word a
// family reads is found in one place.
#include "report/page/page_texts.h"

#include <iterator>

namespace {

// The words explained at the foot of every page: the terms, then the closing words that every
// page keeps in view.
constexpr const char* GLOSSARY_TERMS = R"(<dl>
<dt>카드 모양</dt><dd>회차가 카드를 보여 준 방식입니다. 글자는 "빨강  별  1개"처럼 글자로만, 그림은 색과 모양을 1~4개 그린 카드에 글자를 작게 곁들여 보여 준 것입니다. 두 방식의 기록은 서로 견주기 어려울 수 있습니다.</dd>
<dt>센 카드, 미리 누름</dt><dd>카드가 화면에 나오기 전에 눌린 선택(반응 시간이 없는 선택)은 미리 누름으로 따로 세고, 정답률과 오류와 그 밖의 모든 측정값에서 뺍니다.</dd>
<dt>정답률</dt><dd>센 카드 가운데 숨은 규칙에 맞게 놓은 카드의 비율입니다.</dd>
<dt>바뀐 첫 카드의 오류</dt><dd>규칙이 바뀐 첫 카드에서 틀린 횟수입니다. 규칙은 알림 없이 바뀌므로 이 카드는 누구도 미리 알 수 없고, 보속 오류에 넣지 않습니다.</dd>
<dt>바뀐 첫 카드 정답</dt><dd>규칙이 바뀐 첫 카드에서 맞힌 비율입니다. 바뀌는 때를 미리 짐작한다는 표시일 수 있습니다(단계마다 규칙이 이어지는 장 수가 정해져 있고, 문제 번호가 화면에 보입니다).</dd>
<dt>보속 오류</dt><dd>규칙이 바뀐 뒤 둘째 카드부터, 바뀌기 전의 규칙을 그대로 따른 틀린 선택입니다.</dd>
<dt>직전 선택 반복 오류</dt><dd>바로 앞에서 자기가 고른 것과 같은 기준(색, 모양, 개수)으로 고른 틀린 선택입니다(Nelson의 방식). 규칙이 바뀐 첫 카드는 누구도 미리 알 수 없으므로 넣지 않습니다.</dd>
<dt>자기 기준 고집 오류</dt><dd>틀린 뒤에는 그때 고른 더미의 기준(색, 모양, 개수)을 그 사람이 따르는 기준으로 봅니다. 가장 최근에 틀린 선택과 같은 기준으로 다시 틀린 선택의 수입니다(Heaton 등의 검사 설명서를 본뜬 방식). 규칙이 바뀐 첫 카드는 넣지 않습니다.</dd>
<dt>맞힌 뒤 같은 기준, 틀린 뒤 바꿈, 틀린 뒤 같은 기준</dt><dd>바로 앞 카드를 맞혔을 때 같은 기준으로 다시 고른 비율, 틀렸을 때 다른 더미로 옮긴 비율과 같은 기준으로 다시 고른 비율입니다. 괄호 안은 그 횟수와 바탕이 된 카드 수입니다. 바로 앞에서 아무것도 같지 않은 더미를 고른 경우와, 미리 누른 선택의 앞뒤는 세지 않습니다.</dd>
<dt>특이 오류, 기타 오류</dt><dd>바뀐 첫 카드가 아닌 카드의 틀린 선택 가운데, 아무것도 같지 않은 더미를 고른 것과 그 밖의 것입니다.</dd>
<dt>규칙 유지 실패</dt><dd>같은 규칙이 이어지는 동안 세 번 이상 잇달아 맞힌 뒤에 틀린 횟수입니다. 괄호 안은 그럴 수 있었던 카드 수(기회)입니다. 세 장씩 바뀌는 단계(13~20단계)에서도 같은 규칙이 다음 단계로 이어지면 기회가 생깁니다(알림만 보고 바꾸는 풀이에서는 기회의 약 17%). 바뀐 곳에 따른 측정값 표에 있습니다.</dd>
<dt>바뀐 뒤 첫 정답까지</dt><dd>규칙이 바뀐 카드부터 처음 맞힌 카드까지의 장 수의 평균입니다. 1이면 바뀐 첫 카드부터 맞힌 것입니다. 맞히지 못하고 구간이 끝난 변경은 그 구간의 장 수에 1을 더한 값으로 넣습니다. 회차가 중간에 끝나 끊긴 변경은 평균에서 빼고, 두 경우의 수를 따로 보여 드립니다.</dd>
<dt>반응 시간 중앙값</dt><dd>카드가 화면에 나온 때부터 더미를 누른 때까지 걸린 시간의 가운데 값을, 바로 앞 카드를 맞혔을 때와 틀렸을 때로 나누어 봅니다. 단계의 첫 카드는 안내 화면 뒤에 오므로 따로 봅니다.</dd>
<dt>바뀐 곳</dt><dd>규칙은 단계 안에서 바뀌기도 하고, 새 단계가 시작할 때 바뀌기도 합니다. 두 경우를 나누어 셉니다.</dd>
</dl>
<p>틀리면 "규칙이 바뀌었을 수 있습니다. 다시 살펴보세요."라는 말이 나오므로, 이 게임의 규칙 변경은 틀린 뒤에 알려지는 셈입니다.</p>
)";

// Kept apart from the terms under its own key, so that a page can fold the terms away and still
// show these words. It is ready markup with its own paragraph tags, to be written without
// escaping. It has to be declared before the table, which points to it.
constexpr const char* GLOSSARY_CLOSING = R"(<p>이 게임은 규준 점수, 나이별 비교, 검사 결과를 내지 않습니다. 하루하루의 기록은 컨디션, 피로, 시력, 화면에 익숙한 정도에 따라서도 달라집니다. 걱정되는 변화가 있으면 이 기록으로 판단하지 마시고 의사 등 전문가와 상의해 주세요.</p>
)";

// A row holds its key, the number of "{}" places in its text, and the text. The places are filled
// strictly from left to right, so a rewording must keep them in the order in which the callers
// pass their values: Skipped takes the total first, then the session lines and the card lines, as
// in 7, 3 and 4. Pieces of one text join with nothing between them, so a space at a piece's end is
// needed. Some texts hold markup, such as the line break in SessionsCompletedColumn, and a few end
// or begin with a space because a list is written next to them.
constexpr PageTextRow ROWS[] = {
    {PageText::ReportTitle, 0,
     "트리베인 기록 보고서"},
    {PageText::Notice, 0,
     "이 보고서는 게임 기록을 정리해 보여 줄 뿐이며, 진단이나 검사 결과가 아닙니다. 비교할 기준 자료(규준)가 "
     "없습니다."},
    {PageText::PlayerTitle, 2,
     "{}: 이용자 {}"},
    {PageText::PlayerTitleNoCode, 1,
     "{}: 이용자 코드 없이 한 회차"},
    {PageText::StatusNoRow, 0,
     "기록 없음"},
    {PageText::StatusCompleted, 0,
     "끝까지 함"},
    {PageText::StatusStopped, 0,
     "중간에 멈춤"},
    {PageText::CardModeWords, 0,
     "글자"},
    {PageText::CardModePictures, 0,
     "그림"},
    {PageText::StartColumn, 0,
     "시작 시각"},
    {PageText::StatusColumn, 0,
     "상태"},
    {PageText::CardModeColumn, 0,
     "카드 모양"},
    {PageText::CardsColumn, 0,
     "센 카드"},
    {PageText::SessionsColumn, 0,
     "회차"},
    {PageText::DeviceColumn, 0,
     "기기"},
    {PageText::LastPlayedColumn, 0,
     "마지막으로 한 날"},
    {PageText::ReadSummary, 3,
     "읽은 기록: 회차 {}개, 카드 {}장, 회차 기록 줄 {}개"},
    {PageText::PlayerReadSummary, 2,
     "회차 {}개, 카드 {}장"},
    {PageText::Skipped, 3,
     "읽지 못해 건너뛴 줄: {}줄 (회차 기록 {}줄, 카드 기록 {}줄)"},
    {PageText::UnknownColumns, 1,
     "알 수 없는 열 {}개는 읽지 않았습니다: "},
    {PageText::DevicesHeading, 0,
     "기록을 읽은 기기"},
    {PageText::FolderColumn, 0,
     "폴더"},
    {PageText::ConflictCopies, 1,
     "동기화 프로그램이 만든 충돌 사본 {}개는 읽지 않았습니다."},
    {PageText::UnreadFolders, 1,
     "열 수 없는 폴더 {}개는 읽지 않았습니다(경로가 너무 길거나 권한이 없습니다)."},
    {PageText::SkippedZipEntries, 1,
     "너무 크거나 지나치게 압축된 zip 파일과 그 안의 기록 {}개는 읽지 않았습니다."},
    {PageText::FilesHeading, 1,
     "읽은 파일 {}개"},
    {PageText::FutureHeading, 0,
     "날짜가 미래인 기록"},
    {PageText::FutureNote, 1,
     "기기의 시계가 잘못 맞춰져 있었을 수 있어, 아래 {}회차는 그래프와 표에 넣지 않았습니다."},
    {PageText::Empty, 0,
     "아직 보여 드릴 카드 기록이 없습니다. 게임을 한 번 하고 나면 여기에 나타납니다."},
    {PageText::ReferenceNote, 0,
     "점선은 컴퓨터가 이 게임의 실제 카드 배치로 흉내 낸 세 가지 풀이 방식의 평균입니다(무작위로 누르기, "
     "틀렸다는 알림만 보고 바로 다른 기준으로 바꾸기, 규칙이 바뀌는 때까지 알고 바꾸기). 사람의 규준이 "
     "아니며, 견줄 만한 눈금으로만 보여 드립니다."},
    {PageText::LegendCompleted, 0,
     "끝까지 한 회차"},
    {PageText::LegendStopped, 0,
     "중간에 멈춘 회차"},
    {PageText::DashedLine, 1,
     "점선: {}"},
    {PageText::AccuracyHeading, 0,
     "회차별 정답률"},
    {PageText::ChartPeriod, 0,
     "회차가 많아, 두 그림의 점 하나는 한 주(주가 많으면 한 달) 동안의 회차들의 평균입니다."},
    {PageText::PerseverationHeading, 0,
     "회차별 보속 오류 비율"},
    {PageText::PerseverationNote, 0,
     "규칙이 바뀐 뒤 둘째 카드부터의 카드 가운데 바뀌기 전 규칙을 따른 틀린 선택의 비율입니다. 알림만 보고 "
     "바꾸는 풀이와 일정까지 아는 풀이는 0%입니다."},
    {PageText::LatestSession, 0,
     "가장 최근 회차"},
    {PageText::AllSessions, 0,
     "모든 회차"},
    {PageText::RecoveryHeading, 0,
     "규칙이 바뀐 뒤의 회복"},
    {PageText::RecoveryNote, 0,
     "규칙이 바뀐 뒤 몇 번째 카드인지에 따른 정답률입니다."},
    {PageText::RecoveryChartLabel, 0,
     "규칙이 바뀐 뒤 몇 번째 카드인지에 따른 정답률"},
    {PageText::RecoveryPosition, 1,
     "{}번째"},
    {PageText::RecoveryPositionAndLater, 1,
     "{}번째~"},
    {PageText::MonthAxis, 1,
     "{}월"},
    {PageText::WeekFrom, 1,
     "{}부터 한 주"},
    {PageText::PeriodPoint, 4,
     "{} · 회차 {}개 · {} 평균 {}"},
    {PageText::StoppedSession, 0,
     "끝까지 하지 않은 회차"},
    {PageText::HeadlineAccuracy, 0,
     "정답률"},
    {PageText::HeadlinePerseverativeShare, 0,
     "보속 오류 비율"},
    {PageText::HeadlineLoseStay, 0,
     "틀린 뒤 같은 기준"},
    {PageText::HeadlineNelsonErrors, 0,
     "직전 선택 반복 오류"},
    {PageText::HeadlinePersistedPrinciple, 0,
     "자기 기준 고집 오류"},
    {PageText::HeadlineTrialsToFirstCorrect, 0,
     "바뀐 뒤 첫 정답까지(장)"},
    {PageText::NoChange, 0,
     "변화 없음 (측정 오차 이내)"},
    {PageText::ShareHigher, 1,
     "{} 높아짐"},
    {PageText::ShareLower, 1,
     "{} 낮아짐"},
    {PageText::CountMore, 1,
     "{} 늘어남"},
    {PageText::CountLess, 1,
     "{} 줄어듦"},
    {PageText::HeadlineHeading, 0,
     "가장 최근 회차의 주요 측정값"},
    {PageText::HeadlineNote, 0,
     "± 뒤의 수는 같은 사람이 한 판을 끝까지 두 번 했을 때 한 판의 값이 흔들리는 정도(측정 오차)입니다. "
     "두 회차의 차이가 이 오차로 설명될 만큼 작으면 \"변화 없음\"으로 보여 드립니다."},
    {PageText::NoComparisonStopped, 0,
     "가장 최근 회차는 끝까지 하지 않아 앞선 회차와 견주지 않습니다."},
    {PageText::NoComparisonNone, 0,
     "끝까지 한 앞선 회차가 없어 견주지 않습니다."},
    {PageText::MeasureColumn, 0,
     "측정값"},
    {PageText::BeforeColumn, 0,
     "끝까지 한 앞선 회차"},
    {PageText::ChangeColumn, 0,
     "달라진 정도"},
    {PageText::LatestTrialsHeading, 0,
     "가장 최근 회차의 카드별 기록"},
    {PageText::LatestTrialsNote, 3,
     "{}에 시작한 회차, {} 카드 {}장. 막대 하나가 카드 한 장이며, 고른 더미가 카드와 무엇이 같았는지에 "
     "따라 그 줄(색, 모양, 개수, 아무것도 아님)에 서고 색도 다릅니다. 연한 띠는 그때의 숨은 규칙의 줄이므로, "
     "띠 위의 막대는 맞힌 카드입니다. 아래의 검은 표시는 틀린 카드, 점선은 규칙이 바뀐 곳입니다."},
    {PageText::AttributeColor, 0,
     "색"},
    {PageText::AttributeShape, 0,
     "모양"},
    {PageText::AttributeCount, 0,
     "개수"},
    {PageText::AttributeNone, 0,
     "아무것도 아님"},
    {PageText::StripLabel, 0,
     "가장 최근 회차의 카드별 선택"},
    {PageText::StripLevel, 0,
     "단계"},
    {PageText::StripMark, 6,
     "{}번째 · {}단계 {}번 · 규칙 {} · 고른 더미: {} 같음 · {}"},
    {PageText::Right, 0,
     "맞음"},
    {PageText::Wrong, 0,
     "틀림"},
    {PageText::SessionMeasuresHeading, 0,
     "회차별 측정값"},
    {PageText::NewestOnly, 2,
     "가장 최근 {}회차만 한 줄씩 보여 드립니다. 그 앞의 {}회차는 이 표 아래에 달마다 합쳐 보여 드립니다."},
    {PageText::ChangeKindsHeading, 0,
     "바뀐 곳에 따른 측정값"},
    {PageText::NewestOnlyShort, 1,
     "가장 최근 {}회차입니다."},
    {PageText::ChangeKindColumn, 0,
     "바뀐 곳"},
    {PageText::InsideLevel, 0,
     "단계 안에서"},
    {PageText::LevelStart, 0,
     "단계가 시작할 때"},
    {PageText::OlderMonthsHeading, 1,
     "그 앞의 {}회차, 달마다"},
    {PageText::MonthColumn, 0,
     "달"},
    {PageText::SessionsCompletedColumn, 0,
     "회차<br>(끝까지 함)"},
    {PageText::AccuracyColumn, 0,
     "정답률"},
    {PageText::PerseverativeColumn, 0,
     "보속 오류"},
    {PageText::ReferenceHeading, 0,
     "비교용 모의 풀이의 평균(한 판)"},
    {PageText::ReferenceTableNote, 1,
     "컴퓨터가 이 게임의 실제 카드 배치로 {}판씩 흉내 낸 풀이의 평균입니다. 사람의 규준이 아닙니다. 틀려도 "
     "세 장째까지 고집하는 풀이는 알림만 보고 바꾸는 풀이와 같지만, 틀린 뒤에도 같은 기준을 두 장 더 따른 "
     "다음에 바꿉니다. 한 가지 기준만 따르는 풀이는 한 판 내내 한 기준으로만 놓습니다."},
    {PageText::ReferenceTableLabel, 0,
     "비교용 모의 풀이의 평균"},
    {PageText::ReferencePlayerColumn, 0,
     "풀이"},
    {PageText::ReferenceRandom, 0,
     "무작위"},
    {PageText::ReferenceFeedbackIdeal, 0,
     "알림만 보고 바로 바꾸는 풀이"},
    {PageText::ReferenceScheduleKnowing, 0,
     "일정까지 아는 풀이"},
    {PageText::ReferencePerseverating, 0,
     "틀려도 세 장째까지 고집하는 풀이"},
    {PageText::ReferenceOneAttribute, 0,
     "한 가지 기준만 따르는 풀이"},
    {PageText::PlayersHeading, 0,
     "이용자별 기록"},
    {PageText::PlayersNote, 0,
     "이용자 코드마다 한 쪽씩 있습니다. 코드를 누르면 그 이용자의 쪽으로 갑니다. 값은 가장 최근 회차의 "
     "것이고, 그 아래의 달라진 정도는 끝까지 한 가장 최근 회차와 그 앞의 끝까지 한 회차를 견준 것이며, 측정 "
     "오차보다 작으면 \"변화 없음\"입니다."},
    {PageText::PlayerColumn, 0,
     "이용자"},
    {PageText::NoCode, 0,
     "(코드 없음)"},
    {PageText::TrendLeftOut, 1,
     "첫 단계({}장)를 마친 회차가 아직 없어, 회차별 정답률과 보속 오류의 그래프는 그리지 않았습니다."},
    {PageText::PerseverationLeftOut, 0,
     "규칙이 바뀐 뒤 둘째 카드까지 간 회차가 아직 없어, 회차별 보속 오류 비율의 그래프는 그리지 않았습니다."},
    {PageText::RecoveryLeftOut, 0,
     "규칙이 바뀐 카드가 아직 없어, 규칙이 바뀐 뒤의 회복 그래프는 그리지 않았습니다."},
    {PageText::ShortSessions, 2,
     "짧게 멈춘 회차 {}개는 첫 단계({}장)를 마치기 전에 멈춰, 선에 잇지 않았습니다:"},
    {PageText::ShortSessionItem, 2,
     "{} (카드 {}장)"},
    {PageText::ShortSessionsMore, 1,
     " 외 {}개"},
    {PageText::ResumedSessions, 1,
     "멈춘 회차를 이어서 한 회차 {}개는 앞 단계를 건너뛰고 시작해 처음부터 한 판이 아니므로, 선에 잇지 않았고 "
     "끝까지 한 회차와 견주지도 않았습니다:"},
    {PageText::SessionFromLevel, 1,
     "{}단계부터 이어서"},
    {PageText::SummaryHeading, 0,
     "요약"},
    {PageText::SummarySessions, 2,
     "{}까지 4주 동안 {}번 했습니다."},
    {PageText::SummaryShortSessions, 1,
     "그 가운데 {}번은 첫 단계를 마치기 전에 멈췄습니다."},
    {PageText::SummaryAccuracy, 2,
     "끝까지 한 가장 최근 회차({})의 정답률은 {}입니다."},
    {PageText::SummaryNoChange, 2,
     "그 앞에 끝까지 한 회차({})는 {}였고, 차이가 측정 오차보다 작아 변화 없음 (측정 오차 이내)으로 봅니다."},
    {PageText::SummaryHigher, 3,
     "그 앞에 끝까지 한 회차({})는 {}였으니, {}%p 높아졌습니다."},
    {PageText::SummaryLower, 3,
     "그 앞에 끝까지 한 회차({})는 {}였으니, {}%p 낮아졌습니다."},
    {PageText::SummaryNoBefore, 0,
     "그 앞에 끝까지 한 회차가 없어 견주지 않습니다."},
    {PageText::SummaryNoWhole, 0,
     "아직 끝까지 한 회차가 없어 정답률을 견주지 않습니다. 회차마다의 값은 아래에 있습니다."},
    {PageText::SummaryCaution, 1,
     "한 판의 정답률은 같은 사람이라도 ± {} 정도 흔들립니다(측정 오차). 그날의 컨디션, 피로, 시력에 따라서도 "
     "달라지며, 이 기록은 진단이 아니고 견줄 규준도 없습니다."},
    {PageText::HeadlineIntro, 0,
     "아래는 전문가가 쓰는 측정값입니다. 이름 아래에 그 뜻을 한 줄로 적었습니다."},
    {PageText::GlossaryHeading, 0,
     "낱말 풀이"},
    {PageText::GlossaryTerms, 0, GLOSSARY_TERMS},
    {PageText::GlossaryClosing, 0, GLOSSARY_CLOSING},
};

// Each row stands at its key's place, so that a key finds its text by its number.
constexpr bool rows_in_key_order() {
    // Runs while the program is being built, over the finished table.
    for (std::size_t i = 0; i < std::size(ROWS); ++i) {
        // The key's number must equal the row's index. ReportTitle is 0 and Notice is 1; with
        // those two rows swapped, index 0 would hold key 1 and the check would fail here.
        if (static_cast<std::size_t>(ROWS[i].key) != i) return false;
    }
    // The loop alone cannot notice rows missing at the end: a new last key without a row leaves
    // all the present rows in their places. Comparing the number of rows with Count finds that
    // case, and for this Count must stay the last of the keys.
    return std::size(ROWS) == static_cast<std::size_t>(PageText::Count);
}
// Stops the build when a row is missing, doubled or out of place. The lookup by index below relies
// on this and makes no search or check of its own.
static_assert(rows_in_key_order());

}  // namespace

// A view of the table itself, not a copy; the table lasts as long as the program, so the view may
// be kept.
std::span<const PageTextRow> page_text_rows() { return ROWS; }

// The key is used directly as the index, so it must be one of the real keys: Count would point one
// past the last row. The text comes back as written, with any "{}" still in it, so a text with
// places belongs to the overload that takes values. The pointer stays valid for the whole run.
const char* page_text(PageText key) { return ROWS[static_cast<std::size_t>(key)].text; }

// Fills the places by position, the first value into the first "{}". The values go in unescaped,
// so a caller that writes the result into a page must escape anything taken from the logs.
// Temporaries such as the result of std::to_string may be passed, because they live until the end
// of the calling expression and the returned string holds its own copy.
std::string page_text(PageText key, std::initializer_list<std::string_view> values) {
    const std::string_view text = page_text(key);
    std::string out;
    // Moves on by one for each place filled.
    auto value = values.begin();
    // The first byte of the text not yet copied.
    std::size_t from = 0;
    // For PlayerTitle, the first place is at 0, so nothing is copied before the first value and
    // `from` becomes 2. The next search finds the place at the text's end, the words between the
    // two are copied, and the second value follows. The search runs over the text and not over the
    // result, so a "{}" inside a value stays as it is. Positions are counted in bytes, but a brace
    // never occurs inside a Korean character in UTF-8, so no character is cut in two.
    for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", from)) {
        out.append(text.substr(from, at - from));
        // With too few values, the places left over become empty instead of reading past the list;
        // values beyond the last place are ignored.
        if (value != values.end()) out.append(*value++);
        // Steps over the two braces, so that the next search cannot find the same place again and
        // they are not copied.
        from = at + 2;
    }
    // Copies what follows the last place, or the whole text when it has none. When the text ends
    // with a place, `from` equals its length, which substr allows, and nothing is added.
    out.append(text.substr(from));
    return out;
}
