// The site shows what the console's resource screens made. Usage:
//   node console_site_check.mjs BUILD_DIR SEED_PROGRAM
// BUILD_DIR is installed into a fresh temporary root; SEED_PROGRAM (the
// screens, offscreen) adds a Meeting Room with a GIF picture and books it
// from now for an hour; the headless console serves the root, and chromium
// finds the resource, its picture and its booking on the resource pages.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { formEncode, launchBrowser, removeRoot, startServer, watchedPage } from "../../../e2e/site/harness.mjs";

const [build, seed] = process.argv.slice(2);
if (!build || !seed) {
  console.error("usage: node console_site_check.mjs BUILD_DIR SEED_PROGRAM");
  process.exit(2);
}

const root = mkdtempSync(join(tmpdir(), "vv_resource_console_site_"));
let site = null, browser = null;
try {
  const install = spawnSync("cmake", ["--install", build, "--prefix", root], { encoding: "utf8" });
  assert.equal(install.status, 0, `cmake --install failed:\n${install.stdout}${install.stderr}`);
  const seeded = spawnSync(seed, [root], { encoding: "utf8", env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
  assert.equal(seeded.status, 0, `the console's steps failed:\n${seeded.stdout}${seeded.stderr}`);
  const [name, start, end] = /^BOOKED (.*)$/m.exec(seeded.stdout)[1].split("\t");
  assert.equal(name, "Meeting Room 1");

  site = await startServer(root);
  browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1100, height: 800 } });
  context.setDefaultTimeout(10000);
  const page = await watchedPage(context);

  // The list: the resource with the picture the console copied in.
  await page.goto(`${site.base}/cgi-bin/tandrix.exe`);
  assert.deepEqual(await page.locator("a.black_link").allInnerTexts(), [name]);
  const picture = page.locator("#resourcetable1 img");
  assert.match(await picture.getAttribute("src"), /resource0\.gif$/i);
  await page.waitForFunction(() => document.querySelector("#resourcetable1 img").naturalWidth > 0);
  await page.locator("a.black_link", { hasText: name }).click();
  await page.waitForFunction((n) => document.getElementById("vv-res-name").textContent == n, name);
  // Booked now, unless the hour has passed while the check ran.
  if (new Date() < new Date(end))
    assert.equal(await page.locator("#vv-res-status").textContent(), "Currently Booked");

  // The booking's details page.
  const when = new Date(start);
  const answer = await context.request.post(`${site.base}/cgi-bin/tandrix.exe?page=details`, {
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    data: formEncode({ frm_resourceindex: 1, frm_month: when.getMonth() + 1, frm_year: when.getFullYear(),
                       frm_bookingindex: 0 }) }); // counted from 0
  assert.equal(answer.status(), 200);
  const details = await answer.text();
  assert.match(details, /Console Ann/);
  assert.match(details, /Quarterly review/);
  assert.deepEqual(page.vvErrors, []);
  console.log(`ok   the site shows ${name}, its picture and the console's booking (${start} - ${end})`);
} catch (e) {
  console.log(`FAIL ${e.stack || e}`);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  if (site) site.stop();
  removeRoot(root);
}
