// The results page and the researchers' dataset in the browser: a program of its own, which the
// page loads the first time either is asked for, so that the game's start neither downloads nor
// compiles them. The page copies the game's log folder into this program's files first, at the
// same path.
#include <string>

#include <emscripten.h>

#include "report/export/dataset_files.h"
#include "report/report_page.h"

// Both logs of `folder` as the results page, or null when it could not be made; the text stays
// valid until the next call, and the page copies it out at once.
extern "C" EMSCRIPTEN_KEEPALIVE const char* trivane_report_html(const char* folder) {
    static std::string html;
    try {
        html = report_html_from_dir(folder);
    } catch (...) {
        return nullptr;
    }
    return html.c_str();
}

// Both logs of `folder` as the researchers' dataset, written into a folder of this program's
// files that the page zips; the folder, or null when it could not be written. Each call writes
// the folder anew.
extern "C" EMSCRIPTEN_KEEPALIVE const char* trivane_export_dataset(const char* folder) {
    static const std::string dataset = "/tmp/trivane-dataset";
    try {
        if (!export_dataset(folder, dataset).error.empty()) return nullptr;
    } catch (...) {
        return nullptr;
    }
    return dataset.c_str();
}
