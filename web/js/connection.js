// Whether the network answers: the browser knows only whether it has a connection, while the
// service worker also sees a server that is down or a connection that never answers (it then
// serves its kept copy).

let workerSaysDown = false;

// True while the page runs without an answering network.
export function networkDown() {
  return navigator.onLine === false || workerSaysDown;
}

// Calls changed whenever the browser or the service worker sees the connection change.
export function watchConnection(changed) {
  window.addEventListener("online", changed);
  window.addEventListener("offline", changed);
  const worker = navigator.serviceWorker;
  if (!worker) return;
  worker.addEventListener("message", (event) => {
    if (event.data?.type !== "trivane-connection") return;
    workerSaysDown = event.data.down === true;
    changed();
  });
  worker.startMessages();
  worker.controller?.postMessage({type: "trivane-connection"});
}
