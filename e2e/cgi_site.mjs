// What the browser checks share: chromium's options; a temporary install root
// holding the installation set; that root served over loopback either by a
// small web server (files of the web root, and the programs of cgi-bin run as
// CGI/1.1 processes in their folder) or by the system's own headless host;
// and the bytes of the data files the checks write.
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { basename, dirname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";

const source = join(dirname(fileURLToPath(import.meta.url)), "..");

export const chromiumOptions = {
  executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--no-first-run"],
};

// A new temporary folder (its name starting with `prefix`) holding the
// installation set and its defaults.
export function installRoot(prefix = "vv_e2e_") {
  const root = mkdtempSync(join(tmpdir(), prefix));
  cpSync(join(source, "installset"), root, { recursive: true });
  cpSync(join(source, "installset-defaults"), root, { recursive: true });
  return root;
}

// The headless host copied into `root` as its console program, started there
// on a free loopback port. Resolves to the process and the site's address
// once the host says it is online.
export function startHost(root, hostProgram) {
  cpSync(hostProgram, join(root, "quorl_p1_v1"));
  const child = spawn(join(root, "quorl_p1_v1"), ["--headless", "/r", "0", "127.0.0.1"], { cwd: root });
  return new Promise((resolve, reject) => {
    let err = "";
    const timer = setTimeout(() => reject(new Error("server did not start: " + err)), 10000);
    child.stderr.on("data", (d) => {
      err += d;
      const m = /Online \(port (\d+)\)/.exec(err);
      if (m) {
        clearTimeout(timer);
        resolve({ child, base: `http://127.0.0.1:${m[1]}` });
      }
    });
  });
}

// `programs`: paths of built CGI programs (tandrix.exe ...), copied into cgi-bin.
export async function startSite(programs, prefix = "vv_e2e_") {
  const root = installRoot(prefix);
  const webRoot = join(root, "Data", "Server", "SvrRoot");
  const cgiBin = join(webRoot, "cgi-bin");
  const names = new Set();
  for (const p of programs) {
    cpSync(p, join(cgiBin, basename(p)));
    names.add(basename(p));
  }

  function runCgi(req, name, body, res) {
    const url = new URL(req.url, "http://localhost");
    const env = { PATH: process.env.PATH, GATEWAY_INTERFACE: "CGI/1.1", REQUEST_METHOD: req.method,
                  QUERY_STRING: url.search.slice(1) };
    if (body.length) env.CONTENT_LENGTH = String(body.length);
    const child = spawn(join(cgiBin, name), [], { cwd: cgiBin, env });
    const out = [];
    child.stdout.on("data", (d) => out.push(d));
    child.stdin.on("error", () => {}); // the program need not read a body
    child.stdin.end(body);
    child.on("close", () => {
      const all = Buffer.concat(out);
      const split = all.indexOf("\r\n\r\n");
      const headers = {};
      for (const line of all.subarray(0, split).toString("latin1").split("\r\n")) {
        const colon = line.indexOf(":");
        headers[line.slice(0, colon)] = line.slice(colon + 1).trim();
      }
      res.writeHead(200, headers);
      res.end(all.subarray(split + 4));
    });
  }

  const server = createServer((req, res) => {
    const chunks = [];
    req.on("data", (d) => chunks.push(d));
    req.on("end", () => {
      const path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
      const program = path.startsWith("/cgi-bin/") ? path.slice("/cgi-bin/".length) : "";
      if (names.has(program)) return runCgi(req, program, Buffer.concat(chunks), res);
      try {
        res.end(readFileSync(join(webRoot, normalize(path).replace(/^(\.\.[/\\])+/, ""))));
      } catch {
        res.writeHead(404).end();
      }
    });
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return {
    root,
    base: `http://127.0.0.1:${server.address().port}`,
    close() {
      server.close();
      rmSync(root, { recursive: true, force: true });
    },
  };
}

// ---- data files ----

// `text` as a short string of at most `capacity` bytes (Windows-1252) at
// `offset` of the record `r`: a length byte, then the bytes.
export function putText(r, offset, capacity, text) {
  const bytes = Buffer.from(text, "latin1").subarray(0, capacity);
  r[offset] = bytes.length;
  bytes.copy(r, offset + 1);
}

// A moment as the data files store it: days since December 30, 1899 (UTC).
const EPOCH = Date.UTC(1899, 11, 30);
export const days = (y, m, d, h = 0, mi = 0) => (Date.UTC(y, m - 1, d, h, mi) - EPOCH) / 86400000;
export const daysOf = (date) => (date.getTime() - date.getTimezoneOffset() * 60000 - EPOCH) / 86400000;

// A time-item file (a month of events or of bookings) of `items`, each
// { text, start, end, kind } with start and end in days; kind 0 is timed.
export function timeItems(items) {
  const parts = [];
  const head = Buffer.alloc(8);
  head.writeInt32LE(110, 0);
  head.writeInt32LE(items.length, 4);
  parts.push(head);
  for (const { text, start, end, kind = 0 } of items) {
    const t = Buffer.from(text, "latin1");
    const a = Buffer.alloc(8);
    a.writeInt32LE(110, 0);
    a.writeUInt32LE(t.length, 4);
    const b = Buffer.alloc(8 + 8 + 4 + 4 + 1 + 4 + 1 + 1 + 4 + 1 + 4 + 4);
    let o = 0;
    o = b.writeDoubleLE(start, o);
    o = b.writeDoubleLE(end, o);
    o = b.writeUInt32LE(0x80000005, o);
    o = b.writeInt32LE(-1, o);
    o = b.writeUInt8(kind, o);
    o = b.writeUInt32LE(0x8000000f, o);
    parts.push(a, t, b);
  }
  return Buffer.concat(parts);
}
