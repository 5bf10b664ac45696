// The online resources page in chromium: branches open and close, a link
// opens its address, a file shows its details and downloads under its
// original name. Usage: node online_saphine.mjs <path to saphine.exe>
// (SCREENSHOT=<file.png> keeps a picture of the page showing a file).
import { chromium } from "playwright-core";
import { spawn } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import assert from "node:assert/strict";

const exe = process.argv[2];
if (!exe) throw new Error("usage: node online_saphine.mjs <saphine.exe>");
const source = join(dirname(fileURLToPath(import.meta.url)), "..");

// An install root with the installation set, the program and a tree file.
const root = mkdtempSync(join(tmpdir(), "vv_e2e_online_"));
cpSync(join(source, "installset"), root, { recursive: true });
cpSync(join(source, "installset-defaults"), root, { recursive: true });
const webRoot = join(root, "Data", "Server", "SvrRoot");
const cgiBin = join(webRoot, "cgi-bin");
cpSync(exe, join(cgiBin, "saphine.exe"));

const A = "\xa1";
const f = (k, v) => A + k + A + v;
const sort = (name) => f("sort", name.replace(/ /g, "#") + "!") + f("name", name);
const lines = [
  [0, f("name", "Online Root") + f("type", "directory") + f("key", "111")],
  [1, sort("Documents") + f("type", "directory") + f("hidden", "FALSE")],
  [2, sort("Plan") + f("type", "file") + f("filename", "Data\\Online\\OnlineFiles\\File0.xls") +
      f("filenamegif", "") + f("ofilename", "Budget 2002.xls") + f("icon", "") + f("fsize", "14 bytes") +
      f("notes", "a+b%26c+%e9t%e9%0d%0anext")],
  [1, sort("Private") + f("type", "directory") + f("hidden", "TRUE")],
  [2, sort("Secret") + f("type", "link") + f("url", "secret.example.com") + f("icon", "") +
      f("filenamegif", "") + f("notes", "")],
  [1, sort("Search") + f("type", "link") + f("url", "www.example.com") + f("icon", "") +
      f("filenamegif", "") + f("notes", "fast")],
];
writeFileSync(join(root, "Data", "Online", "StructureData", "tv2.dat"),
              Buffer.from(lines.map(([l, t]) => "\t".repeat(l) + t + "\r\n").join(""), "latin1"));
mkdirSync(join(root, "Data", "Online", "OnlineFiles"), { recursive: true });
const stored = Buffer.from("budget\x00\x01\x02bytes", "latin1");
writeFileSync(join(root, "Data", "Online", "OnlineFiles", "File0.xls"), stored);

// A small web server: files of the web root, and saphine.exe as a CGI program.
function runCgi(req, body, res) {
  const url = new URL(req.url, "http://localhost");
  const env = { PATH: process.env.PATH, GATEWAY_INTERFACE: "CGI/1.1", REQUEST_METHOD: req.method,
                QUERY_STRING: url.search.slice(1) };
  if (body.length) env.CONTENT_LENGTH = String(body.length);
  const child = spawn(join(cgiBin, "saphine.exe"), [], { cwd: cgiBin, env });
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
    if (path === "/cgi-bin/saphine.exe") return runCgi(req, Buffer.concat(chunks), res);
    try {
      res.end(readFileSync(join(webRoot, normalize(path).replace(/^(\.\.[/\\])+/, ""))));
    } catch {
      res.writeHead(404).end();
    }
  });
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const base = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--no-first-run"],
});
try {
  const context = await browser.newContext({ acceptDownloads: true });
  await context.route("http://www.example.com/**", (route) => route.fulfill({ body: "example" }));
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(`${base}/cgi-bin/saphine.exe`);

  // The root is open; the Documents branch starts closed; the hidden folder is not drawn.
  const plan = page.locator("a.tlnk", { hasText: "Plan" });
  assert.equal(await plan.isVisible(), false);
  assert.equal(await page.locator("a.tlnk", { hasText: "Secret" }).count(), 0);
  const expander = page.locator("span[letter='t']");
  assert.equal(await expander.getAttribute("state"), "closed");
  await expander.click();
  assert.equal(await expander.getAttribute("state"), "open");
  assert.match(await expander.innerHTML(), /System_online_tree_closed_t\.gif/);
  assert.equal(await plan.isVisible(), true);
  await expander.click();
  assert.equal(await plan.isVisible(), false);
  assert.match(await expander.innerHTML(), /System_online_tree_open_t\.gif/);

  // A name's javascript: address runs after the click returns: wait for the details.
  const choose = async (link, name) => {
    await link.click();
    await page.waitForFunction((n) => document.getElementById("info_name").textContent === n, name);
  };

  // A link shows its details and opens its address.
  await choose(page.locator("a.tlnk", { hasText: "Search" }), "Search");
  assert.equal(await page.locator("#info_notes").textContent(), "fast");
  const [popup] = await Promise.all([page.waitForEvent("popup"), page.locator("#info_open").click()]);
  await popup.waitForLoadState();
  assert.equal(popup.url(), "http://www.example.com/");
  await popup.close();

  // A file shows its name, size and notes and downloads under its original name.
  await expander.click();
  await choose(plan, "Plan");
  assert.equal(await page.locator("#info_file").textContent(), "Budget 2002.xls");
  assert.equal(await page.locator("#info_size").textContent(), "14 bytes");
  assert.equal(await page.locator("#info_notes").textContent(), "a b&c \u00e9t\u00e9\r\nnext");
  if (process.env.SCREENSHOT) await page.screenshot({ path: process.env.SCREENSHOT, fullPage: true });
  const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#info_download").click()]);
  assert.equal(download.suggestedFilename(), "Budget 2002.xls");
  assert.deepEqual(readFileSync(await download.path()), stored);

  assert.deepEqual(errors, []);
  console.log("online page: all checks passed");
} finally {
  await browser.close();
  server.close();
  rmSync(root, { recursive: true, force: true });
}
