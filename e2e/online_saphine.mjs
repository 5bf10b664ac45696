// The online resources page in chromium: branches open and close, a link
// opens its address, a file shows its details and downloads under its
// original name. Usage: node online_saphine.mjs <path to saphine.exe>
// (SCREENSHOT=<file.png> keeps a picture of the page showing a file).
import { chromium } from "playwright-core";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import assert from "node:assert/strict";
import { chromiumOptions, startSite } from "./cgi_site.mjs";

const exe = process.argv[2];
if (!exe) throw new Error("usage: node online_saphine.mjs <saphine.exe>");

// An install root with the installation set and the program, served over
// loopback, and a tree file.
const site = await startSite([exe], "vv_e2e_online_");
const { root, base } = site;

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

const browser = await chromium.launch(chromiumOptions);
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
  site.close();
}
