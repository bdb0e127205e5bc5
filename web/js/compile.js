// The game's code, compiled while the rest of the page still loads: this module imports nothing
// and the page runs it as soon as it arrives (async), ahead of the other modules; the file itself
// is preloaded by the page.
export const compiledGame = (async () => {
  const response = fetch("trivane.wasm", {credentials: "same-origin"});
  try {
    return await WebAssembly.compileStreaming(response);
  } catch (error) {
    return WebAssembly.compile(await (await response).clone().arrayBuffer());
  }
})();
