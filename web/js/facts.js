// The game's facts (its surface size, the names of its log files, its palette), read from the
// game once its program has run (trivane_page_facts). Before that there are none, and the page
// shows what its markup and stylesheet say.
let facts = null;

// The facts, or null before the game has given them.
export const gameFacts = () => facts;

// Reads the facts from the started game; false when it gives none.
export function readGameFacts(module) {
  try {
    facts = JSON.parse(module.UTF8ToString(module._trivane_page_facts()));
    return true;
  } catch (error) {
    console.warn(error);
    return false;
  }
}

// The page's colour properties that are the game's own colours, by the game's palette key.
const PAGE_COLOURS = {
  BACKGROUND: "--background",
  BLACK: "--text",
  DARK_GRAY: "--secondary",
  PANEL_BORDER: "--border",
  SUCCESS: "--success",
  ERROR: "--error",
  ACCENT: "--accent",
  HEADER: "--header",
  WHITE: "--white",
  PANEL: "--panel",
};

// Sets the page's colours from the game's palette over the stylesheet's.
export function applyPalette(palette) {
  if (!palette || typeof palette !== "object") return;
  const root = document.documentElement.style;
  for (const [key, property] of Object.entries(PAGE_COLOURS)) {
    if (typeof palette[key] === "string") root.setProperty(property, palette[key]);
  }
}
