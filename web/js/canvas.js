// Where the canvas stands on the page: the game's surface scaled to the largest size that fits
// the window, aspect kept, and the record the game reads to place presses
// (__kelvoCanvasMetrics: the canvas's rectangle, the last pointer position, the viewport).
import { canvas } from "./ui.js";

// The canvas's own size from the markup until the game's facts give the surface's.
const surface = {width: canvas.width, height: canvas.height};
let scale = 1;
// Re-places what follows the scale (the content blocks).
let scaled = () => {};

const metrics = {};
globalThis.__kelvoCanvasMetrics = metrics;

// CSS pixels per game pixel.
export const canvasScale = () => scale;

export function focusCanvas() {
  canvas.focus({preventScroll: true});
}

function updateCanvasRect() {
  const rect = canvas.getBoundingClientRect();
  metrics.left = rect.left;
  metrics.top = rect.top;
  metrics.width = rect.width;
  metrics.height = rect.height;
  metrics.viewportWidth = window.innerWidth;
  metrics.viewportHeight = window.innerHeight;
}

function notePointer(clientX, clientY) {
  updateCanvasRect();
  if (typeof clientX === "number" && typeof clientY === "number") {
    metrics.clientX = clientX;
    metrics.clientY = clientY;
  }
}

// The frame's sizing is the page's own (index.html), done once before the page was first laid
// out.
function layout() {
  scale = globalThis.trivanePlaceFrame(surface.width, surface.height);
  scaled();
  // Read once the page has laid itself out for its next frame: reading it now would have the
  // page lay out the new size at once, in the middle of the start. A press reads it anew anyway.
  requestAnimationFrame(updateCanvasRect);
}

// The surface size the game gives; the canvas is placed again when it differs.
export function setSurface(width, height) {
  if (!(width > 0 && height > 0) || (width === surface.width && height === surface.height)) return;
  surface.width = width;
  surface.height = height;
  layout();
}

// Places the canvas now and whenever the window changes; `onScale` re-places what follows it.
export function placeCanvas(onScale) {
  scaled = onScale;
  window.addEventListener("pointerdown", (e) => notePointer(e.clientX, e.clientY), true);
  window.addEventListener("pointermove", (e) => notePointer(e.clientX, e.clientY), true);
  window.addEventListener("touchstart", (e) => {
    const touch = e.changedTouches && e.changedTouches[0];
    if (touch) notePointer(touch.clientX, touch.clientY);
  }, {capture: true, passive: true});
  window.addEventListener("resize", layout);
  window.addEventListener("scroll", updateCanvasRect, true);

  // A press on the canvas also gives it the keyboard (the game stops the browser's own focus
  // change there).
  canvas.addEventListener("pointerdown", focusCanvas);
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  layout();
}
