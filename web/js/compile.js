// The game's code, compiled while the rest of the page still loads: this module imports nothing
// and the page runs it as soon as it arrives (async), ahead of the other modules; the file itself
// is preloaded by the page. The loading screen's bar shows how much of it has arrived.

// A compressed answer's length counts its compressed bytes while the stream gives them decoded,
// so its whole is estimated at this many times its length (the build's Brotli and gzip copies
// of the code are 2.5 to 3 times smaller); the bar waits short of its end until the code is in.
const COMPRESSION_ESTIMATE = 2.6;
const BAR_WAITS_AT = 0.95;

function showProgress(share) {
  const bar = document.getElementById("loading-progress");
  if (bar) bar.value = share;
}

// The answer, its body counted on the way to the compiler.
function counted(response) {
  const length = Number(response.headers.get("Content-Length"));
  if (!response.ok || !response.body || !(length > 0) || typeof TransformStream !== "function") return response;
  const whole = response.headers.get("Content-Encoding") ? length * COMPRESSION_ESTIMATE : length;
  let received = 0;
  const counter = new TransformStream({
    transform(chunk, controller) {
      received += chunk.byteLength;
      showProgress(Math.min(BAR_WAITS_AT, received / whole));
      controller.enqueue(chunk);
    },
  });
  return new Response(response.body.pipeThrough(counter), {status: response.status, headers: response.headers});
}

export const compiledGame = (async () => {
  const response = fetch("trivane.wasm", {credentials: "same-origin"}).then(counted);
  try {
    return await WebAssembly.compileStreaming(response);
  } catch (error) {
    return WebAssembly.compile(await (await response).clone().arrayBuffer());
  }
})().then((module) => {
  showProgress(1);
  return module;
});
