//# allFunctionsCalledOnLoad
// Put at the top of trivane.js by the link (--extern-pre-js); js/boot.js begins with the first
// line too (esbuild's banner). The start runs most of these scripts' functions, so that line has
// Chromium compile them all while the script is still downloading, on a background thread,
// instead of each one on the page's own thread the first time it is called. Other browsers read
// it as a comment.
