// Watches the game's download and start, so that a script or code that stops coming or arrives
// cut off (a cut script fires no error event, it only fails to run) is told as a failed load
// rather than a loading screen that waits for ever.

// How long the game's code may bring no new byte, while the game's script is not in yet either.
const STALL_MS = 15000;
// How long the start may take once the game's script and code are both in.
const START_MS = 10000;

// Calls fail once when the game's script cannot be loaded or run, its code cannot be fetched
// or compiled, or either stops coming; it no longer watches once started has settled.
export function watchLoading(script, started, fail) {
  let done = false;
  let last = performance.now();
  let bytes = 0;
  let scriptIn = false;
  let codeIn = false;
  const timer = setInterval(() => {
    const now = performance.now();
    // A tab in the background does not run the game's frames, so its start is not timed.
    if (document.hidden || globalThis.trivaneCodeBytes !== bytes) {
      bytes = globalThis.trivaneCodeBytes;
      last = now;
    }
    if (now - last > (scriptIn && codeIn ? START_MS : STALL_MS)) failed();
  }, 500);
  function stop() {
    done = true;
    clearInterval(timer);
  }
  function failed() {
    if (done) return;
    stop();
    fail();
  }
  started.then(stop);
  script?.addEventListener("error", failed);
  script?.addEventListener("load", () => {
    scriptIn = true;
    last = performance.now();
  });
  // A script cut off in the middle of its text does not parse.
  window.addEventListener("error", (event) => {
    if (event.error instanceof SyntaxError && script && event.filename === script.src) failed();
  });
  Promise.resolve(globalThis.trivaneGameCode).then(() => {
    codeIn = true;
    last = performance.now();
  }, failed);
}
