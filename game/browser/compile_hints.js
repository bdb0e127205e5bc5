//# allFunctionsCalledOnLoad
// Put at the top of trivane.js by the link (--extern-pre-js). The start runs most of this
// script's functions, so the comment above has Chromium compile them all while the script is
// still downloading, on a background thread, instead of each one on the page's own thread the
// first time it is called. Other browsers read it as a comment.
