// The results page's style sheet, inside the page so that it is one file.
#include "report/page/page_style.h"

// Gives the page its whole look from one constant string, which page_start writes into the head.
// General rules come first and the narrower ones after them: svg.line-sample, for instance, undoes
// the full width and the frame that every other svg gets. The print block stands last because,
// between rules of equal weight, the later one wins; moved up, its sizes for paper would lose to
// those for the screen. A screen rule with a more specific selector, such as the headline's row
// headings, is therefore repeated there. The class names must match those the page code writes.
const char* const PAGE_STYLE = R"(<style>
body { margin: 0 auto; max-width: 1200px; padding: 28px 40px 60px; background: #faf7fa; color: #30323e;
  font-family: "Noto Sans CJK KR", "Noto Sans KR", "Malgun Gothic", "Apple SD Gothic Neo", sans-serif;
  font-size: 24px; line-height: 1.6; }
h1 { font-size: 42px; color: #94689a; margin: 0 0 12px; }
h2 { font-size: 32px; margin: 40px 0 12px; }
.notice { background: #f4ecf6; border: 2px solid #c6a6ca; border-radius: 16px; padding: 14px 20px; }
.skipped { font-weight: 700; }
svg { width: 100%; height: auto; display: block; box-sizing: border-box; background: #ffffff; border: 2px solid #c6a6ca; border-radius: 16px; }
svg text { font-family: inherit; fill: #30323e; }
.axis { font-size: 22px; } .axis.small { font-size: 18px; } .axis-title { font-size: 22px; font-weight: 700; }
.grid { stroke: #eceef6; stroke-width: 2; }
.legend { margin: 8px 0 16px; }
.legend span.item { margin-right: 28px; white-space: nowrap; }
.swatch { display: inline-block; width: 26px; height: 26px; border-radius: 6px; vertical-align: -4px; margin-right: 8px; }
.lane-swatch { border: 1px solid #6a6e80; border-radius: 2px; }
svg.line-sample { display: inline-block; width: 64px; height: 20px; border: none; border-radius: 0; background: none;
  vertical-align: -2px; margin-right: 8px; }
svg text.line-label { font-size: 19px; paint-order: stroke; stroke: #ffffff; stroke-width: 6px; stroke-linejoin: round; }
/* The summary a family reads first. */
.summary { background: #ffffff; border: 3px solid #94689a; border-radius: 16px; padding: 4px 24px 8px; margin: 20px 0; }
.summary h2 { margin-top: 12px; }
.summary-caution, .short-sessions, .resumed-sessions, .chart-left-out { color: #4a4c5a; }
.headline th[scope="row"] { text-align: left; font-size: 20px; }
.meaning { display: block; font-weight: 400; font-size: 17px; color: #4a4c5a; }
/* Colours and patterns are printed as they are shown. */
.swatch, svg { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
/* A wide table scrolls inside its own box, never the page. */
.table-box { max-width: 100%; overflow-x: auto; }
.table-box:focus-visible { outline: 4px solid #94689a; outline-offset: 2px; }
table { border-collapse: collapse; width: 100%; font-size: 21px; background: #ffffff; }
th, td { border: 2px solid #c6a6ca; padding: 8px 10px; text-align: center; }
th { background: #f4ecf6; font-size: 18px; line-height: 1.3; }
th, td, p, dd { word-break: keep-all; }
dt { font-weight: 700; margin-top: 12px; } dd { margin: 0 0 0 24px; }
details.glossary > summary { font-size: 32px; font-weight: 700; margin: 40px 0 12px; cursor: pointer; }
@media (max-width: 1100px) { body { padding: 20px 20px 48px; } th, td { padding: 6px 6px; } }
.players a { color: #6b3f72; font-weight: 700; }
/* On paper (A4, for a family): the whole width, plain white, nothing split across pages. */
@page { size: A4; margin: 14mm; }
@media print {
  body { max-width: none; padding: 0; background: #ffffff; font-size: 12pt; line-height: 1.45; }
  h1 { font-size: 20pt; } h2 { font-size: 15pt; margin: 18pt 0 6pt; break-after: avoid; }
  table { font-size: 10pt; } th { font-size: 9pt; }
  /* The wide tables of every measure fit the paper's width in smaller type. */
  table.measures, table.change-kinds, table.references { font-size: 7.5pt; }
  table.measures th, table.change-kinds th, table.references th { font-size: 7pt; }
  table.measures :is(th, td), table.change-kinds :is(th, td), table.references :is(th, td) { padding: 2px 2px; }
  svg, table, tr, .notice, .legend, .summary, .chart-group { break-inside: avoid; }
  /* A short page's headline table goes on over a sheet's end between its rows. */
  .runs-on table { break-inside: auto; }
  details.glossary > summary { font-size: 15pt; font-weight: 700; margin: 18pt 0 6pt; }
  .headline th[scope="row"] { font-size: 10pt; } .meaning { font-size: 9pt; }
  svg.line-sample { width: 40px; height: 12.5px; }
  .table-box { overflow: visible; }
  .player-page { break-before: page; }
}
</style>
)";
