// The site as its users meet it: a fresh install root made by `cmake --install`
// from a build, filled by the demo seeder, served by our own server on a
// loopback port, and Debian's chromium driven by playwright-core.
import { chromium } from "playwright-core";
import { spawn, spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const chromiumPath = "/usr/bin/chromium";
export const A = "\xa1";

// Installs the build into a new temporary root and seeds it with demo content.
// `server` is used as quorl_p1_v1 when the build has no console.
export function makeRoot({ build, server, demo, profiles = 20 }) {
  const root = mkdtempSync(join(tmpdir(), "vv_site_e2e_"));
  const install = spawnSync("cmake", ["--install", build, "--prefix", root], { encoding: "utf8" });
  if (install.status !== 0) throw new Error(`cmake --install failed:\n${install.stdout}${install.stderr}`);
  if (!existsSync(join(root, "quorl_p1_v1"))) copyFileSync(server, join(root, "quorl_p1_v1"));
  const seeded = spawnSync(demo, [root, String(profiles)], { encoding: "utf8" });
  if (seeded.status !== 0) throw new Error(`demo seeding failed:\n${seeded.stdout}${seeded.stderr}`);
  return root;
}

// Starts quorl_p1_v1 --headless /r on an ephemeral loopback port.
export function startServer(root) {
  const child = spawn(join(root, "quorl_p1_v1"), ["--headless", "/r", "0", "127.0.0.1"], { cwd: root });
  return new Promise((resolve, reject) => {
    let err = "";
    const timer = setTimeout(() => reject(new Error("server did not start: " + err)), 15000);
    child.on("exit", (code) => reject(new Error(`server ended (${code}): ${err}`)));
    child.stderr.on("data", (d) => {
      err += d;
      const m = /Online \(port (\d+)\)/.exec(err);
      if (m) {
        clearTimeout(timer);
        const port = Number(m[1]);
        resolve({ child, port, base: `http://127.0.0.1:${port}`, stop: () => child.kill("SIGTERM") });
      }
    });
  });
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run"],
  });
}

// ---- settings files: "\xa1<Key>\xa1" CR LF value CR LF per pair ----

const iniPath = (root, file) => join(root, "Data", "ProgData", "Configuration", "INI", file);

export function readSettings(root, file) {
  const lines = readFileSync(iniPath(root, file)).toString("latin1").split("\r\n");
  const pairs = [];
  for (let i = 0; i + 1 < lines.length; i += 2) {
    const m = /^\xa1<(.*)>\xa1$/.exec(lines[i]);
    if (m) pairs.push([m[1], lines[i + 1]]);
  }
  return pairs;
}

// Sets `key` as the console does: the rest of the file stays as it was.
export function writeSetting(root, file, key, value) {
  const pairs = readSettings(root, file).filter(([k]) => k.toLowerCase() !== key.toLowerCase());
  pairs.push([key, value]);
  writeFileSync(iniPath(root, file), Buffer.from(pairs.map(([k, v]) => `\xa1<${k}>\xa1\r\n${v}\r\n`).join(""), "latin1"));
}

// ---- raw HTTP: bytes exactly as given, the whole answer as bytes ----

export function rawRequest(port, bytes, timeoutMs = 10000) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    const socket = connect(port, "127.0.0.1", () => socket.end(Buffer.from(bytes, "latin1")));
    const timer = setTimeout(() => { socket.destroy(); reject(new Error("no answer to " + JSON.stringify(bytes))); },
                             timeoutMs);
    socket.on("data", (d) => chunks.push(d));
    socket.on("error", () => {}); // a server that closes early still gave its answer
    socket.on("close", () => { clearTimeout(timer); resolve(Buffer.concat(chunks)); });
  });
}

// A page that records dialogs and script errors; script we put in data sets
// window.__vv_xss, which must never happen.
export async function watchedPage(context) {
  const page = await context.newPage();
  page.vvDialogs = [];
  page.vvErrors = [];
  page.on("dialog", (d) => { page.vvDialogs.push(d.message()); d.dismiss().catch(() => {}); });
  page.on("pageerror", (e) => page.vvErrors.push(e.message));
  return page;
}

export function removeRoot(root) {
  rmSync(root, { recursive: true, force: true });
}

// Form-encoded text in the site's single-byte form.
export function formEncode(fields) {
  const enc = (s) => [...Buffer.from(String(s), "latin1")]
    .map((b) => (/[A-Za-z0-9_.~-]/.test(String.fromCharCode(b)) ? String.fromCharCode(b) : "%" + b.toString(16).toUpperCase().padStart(2, "0")))
    .join("");
  return Object.entries(fields).map(([k, v]) => `${enc(k)}=${enc(v)}`).join("&");
}
