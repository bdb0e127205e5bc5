// The benchmarks' web server: scripts/serve-web.py on a free loopback port.
import { spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const REPO = join(dirname(fileURLToPath(import.meta.url)), "..");

// Serves dir; gives the server's process and its address once it listens.
export function serve(dir) {
  return new Promise((resolvePromise, reject) => {
    const server = spawn("python3", [join(REPO, "scripts", "serve-web.py"), dir, "--port", "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    server.once("error", reject);
    server.stdout.once("data", (data) => resolvePromise({server, url: data.toString().split("\n")[0]}));
  });
}
