// The page's side of the bridge: the __kelvoGameUi object that the game calls every frame, and
// the queue of the page's actions that it takes one a frame.
const actions = [];

// Queues an action for the game ("start", "guide", "next", "menu"); empty texts are none.
export function pushAction(action) {
  if (typeof action === "string" && action !== "") actions.push(action);
}

// Installs the object the game calls; `page` does what each call asks.
export function installBridge(page) {
  globalThis.__kelvoGameUi = {
    focusCanvas() {
      page.focusCanvas();
    },
    consumeAction() {
      return actions.length > 0 ? actions.shift() : undefined;
    },
    setState(json) {
      page.render(JSON.parse(json));
    },
    setFocusedPile(index) {
      page.announcePile(index);
    },
    // The kind of the message that the next state shows: "right", "wrong" or "".
    setMessageKind(kind) {
      page.setMessageKind(kind);
    },
    // Asked by the game as each session opens: how that session shows the cards.
    cardMode() {
      return page.cardMode();
    },
  };
}
