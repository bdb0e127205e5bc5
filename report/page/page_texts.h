// The results page's texts, in Korean, each looked up by its key.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The key of one of the page's texts.
enum class PageText {
    ReportTitle,
    Notice,
    PlayerTitle,
    PlayerTitleNoCode,
    StatusNoRow,
    StatusCompleted,
    StatusStopped,
    CardModeWords,
    CardModePictures,
    StartColumn,
    StatusColumn,
    CardModeColumn,
    CardsColumn,
    SessionsColumn,
    DeviceColumn,
    LastPlayedColumn,
    ReadSummary,
    PlayerReadSummary,
    Skipped,
    UnknownColumns,
    DevicesHeading,
    FolderColumn,
    ConflictCopies,
    UnreadFolders,
    SkippedZipEntries,
    FilesHeading,
    FutureHeading,
    FutureNote,
    Empty,
    ReferenceNote,
    LegendCompleted,
    LegendStopped,
    DashedLine,
    AccuracyHeading,
    ChartPeriod,
    PerseverationHeading,
    PerseverationNote,
    LatestSession,
    AllSessions,
    RecoveryHeading,
    RecoveryNote,
    RecoveryChartLabel,
    RecoveryPosition,
    RecoveryPositionAndLater,
    MonthAxis,
    WeekFrom,
    PeriodPoint,
    StoppedSession,
    HeadlineAccuracy,
    HeadlinePerseverativeShare,
    HeadlineLoseStay,
    HeadlineNelsonErrors,
    HeadlinePersistedPrinciple,
    HeadlineTrialsToFirstCorrect,
    NoChange,
    ShareHigher,
    ShareLower,
    CountMore,
    CountLess,
    HeadlineHeading,
    HeadlineNote,
    NoComparisonStopped,
    NoComparisonNone,
    MeasureColumn,
    BeforeColumn,
    ChangeColumn,
    LatestTrialsHeading,
    LatestTrialsNote,
    AttributeColor,
    AttributeShape,
    AttributeCount,
    AttributeNone,
    StripLabel,
    StripLevel,
    StripMark,
    Right,
    Wrong,
    SessionMeasuresHeading,
    NewestOnly,
    ChangeKindsHeading,
    NewestOnlyShort,
    ChangeKindColumn,
    InsideLevel,
    LevelStart,
    OlderMonthsHeading,
    MonthColumn,
    SessionsCompletedColumn,
    AccuracyColumn,
    PerseverativeColumn,
    ReferenceHeading,
    ReferenceTableNote,
    ReferenceTableLabel,
    ReferencePlayerColumn,
    ReferenceRandom,
    ReferenceFeedbackIdeal,
    ReferenceScheduleKnowing,
    ReferencePerseverating,
    ReferenceOneAttribute,
    PlayersHeading,
    PlayersNote,
    PlayerColumn,
    NoCode,
    TrendLeftOut,
    PerseverationLeftOut,
    RecoveryLeftOut,
    ShortSessions,
    ShortSessionItem,
    ShortSessionsMore,
    ResumedSessions,
    SessionFromLevel,
    SummaryHeading,
    SummarySessions,
    SummaryShortSessions,
    SummaryAccuracy,
    SummaryNoChange,
    SummaryHigher,
    SummaryLower,
    SummaryNoBefore,
    SummaryNoWhole,
    SummaryCaution,
    HeadlineIntro,
    GlossaryHeading,
    GlossaryTerms,
    GlossaryClosing,
    Count, // the number of keys, not a key
};

// One of the page's texts with its key and the number of its "{}" places.
struct PageTextRow {
    // The key it is looked up by.
    PageText key;
    // How many values fill it, one per "{}" in order.
    int places;
    // The text (HTML), shown as it is.
    const char* text;
};

// Every text in the order of the keys.
std::span<const PageTextRow> page_text_rows();

// The text of a key.
const char* page_text(PageText key);

// The text of a key with its "{}" places filled by `values`, in order.
std::string page_text(PageText key, std::initializer_list<std::string_view> values);
