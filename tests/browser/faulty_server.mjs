// A server in front of the page's own that can be made to fail as real links do: cut one file
// off at 64 KiB, stall (take every request and never answer), or answer everything late (before
// its first byte and again after its first 8 KiB, as a slow link brings a page in parts).
import { createServer, request as forward } from "node:http";
import { BASE_URL } from "./harness.mjs";

export const CUT_BYTES = 64 * 1024;
const FIRST_PART_BYTES = 8 * 1024;

export class FaultyServer {
  // mode: "pass", "stall", {cut: "trivane.js"} or {delayMs: 600}.
  mode = "pass";
  sockets = new Set();

  async start() {
    this.server = createServer((req, res) => this.answer(req, res));
    // Nothing of this server keeps the test's process alive once its tests are done.
    this.server.on("connection", (socket) => {
      socket.unref();
      this.sockets.add(socket);
      socket.on("close", () => this.sockets.delete(socket));
    });
    await new Promise((done) => this.server.listen(0, "127.0.0.1", done));
    this.server.unref();
    this.url = `http://127.0.0.1:${this.server.address().port}/`;
    return this;
  }

  async answer(req, res) {
    const mode = this.mode;
    if (mode === "stall") return;
    if (mode.delayMs) await new Promise((done) => setTimeout(done, mode.delayMs));
    const cut = mode.cut && req.url.endsWith(`/${mode.cut}`);
    const headers = {...req.headers, host: new URL(BASE_URL).host, connection: "close"};
    // The cut file comes as it is, so what arrives is its first bytes and nothing that fails to
    // decode; a late answer too, so that its first part is a known share of the file.
    if (mode.delayMs) headers["accept-encoding"] = "identity";
    if (cut) {
      headers["accept-encoding"] = "identity";
      delete headers["if-modified-since"];
      delete headers["if-none-match"];
    }
    // No kept-alive connection to the page's server, which would keep the test's process alive.
    const upstream = forward(new URL(req.url, BASE_URL), {method: req.method, headers, agent: false}, (answer) => {
      if (mode.delayMs) {
        res.writeHead(answer.statusCode, answer.headers);
        const chunks = [];
        answer.on("data", (chunk) => chunks.push(chunk));
        answer.on("end", () => {
          const body = Buffer.concat(chunks);
          res.write(body.subarray(0, FIRST_PART_BYTES));
          setTimeout(() => res.end(body.subarray(FIRST_PART_BYTES)), mode.delayMs);
        });
        return;
      }
      if (!cut) {
        res.writeHead(answer.statusCode, answer.headers);
        answer.pipe(res);
        return;
      }
      // An answer that ends early with no length to tell it by, so the browser takes it as whole.
      const {"content-length": length, "last-modified": modified, ...rest} = answer.headers;
      res.writeHead(answer.statusCode, {...rest, "cache-control": "no-store", connection: "close"});
      let sent = 0;
      answer.on("data", (chunk) => {
        if (sent >= CUT_BYTES) return;
        res.write(chunk.subarray(0, CUT_BYTES - sent));
        sent += chunk.length;
        if (sent >= CUT_BYTES) res.end();
      });
      answer.on("end", () => res.end());
    });
    upstream.on("socket", (socket) => socket.unref());
    upstream.on("error", () => res.destroy());
    req.pipe(upstream);
  }

  async close() {
    const closed = new Promise((done) => this.server.close(done));
    for (const socket of this.sockets) socket.destroy();
    await closed;
  }
}
