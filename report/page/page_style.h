// The results page's style sheet, inside the page so that it is one file.
#pragma once

// The page's <style> element: large type on screen, A4 sheets on paper.
extern const char* const PAGE_STYLE;
