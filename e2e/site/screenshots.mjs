// Pictures of each tab of the demo site for the README:
//   node screenshots.mjs BUILD_DIR SERVER_PROGRAM DEMO_PROGRAM OUT_DIR
// (a fresh install seeded by the demo program, served on loopback).
import { join } from "node:path";
import { launchBrowser, makeRoot, removeRoot, startServer } from "./harness.mjs";

const [build, server, demo, out] = process.argv.slice(2);
if (!out) {
  console.error("usage: node screenshots.mjs BUILD_DIR SERVER_PROGRAM DEMO_PROGRAM OUT_DIR");
  process.exit(2);
}
const root = makeRoot({ build, server, demo });
const site = await startServer(root);
const browser = await launchBrowser();
try {
  const page = await browser.newPage({ viewport: { width: 1100, height: 760 } });
  const shot = (name) => page.screenshot({ path: join(out, `site_${name}.png`) });
  for (const [name, program] of [["home", "homepage.exe"], ["schedule", "vorbel.exe"], ["resources", "tandrix.exe"],
                                 ["directory", "mulkett.exe"], ["online", "saphine.exe"], ["help", "help.exe"]]) {
    await page.goto(`${site.base}/cgi-bin/${program}`);
    await shot(name);
  }
  // A profile and an open branch of the online tree show the content best.
  await page.goto(`${site.base}/cgi-bin/mulkett.exe`);
  await page.fill("#frm_lastname", "Lund");
  await Promise.all([page.waitForNavigation(), page.click("#btn_search")]);
  await Promise.all([page.waitForNavigation(), page.click("text=Chiara Lund")]);
  await shot("directory_profile");
  await page.goto(`${site.base}/cgi-bin/saphine.exe`);
  for (let i = 0; i < 3; i++) {
    const closed = page.locator("span[letter][state='closed']:visible");
    if (await closed.count()) await closed.first().click();
  }
  await page.locator("a.tlnk", { hasText: "Staff Handbook" }).click();
  await page.waitForFunction(() => document.getElementById("info_name").textContent === "Staff Handbook");
  await shot("online_file");
  // "Find a Free Resource" with tomorrow from 10:00 to 12:00 asked for.
  await page.goto(`${site.base}/cgi-bin/tandrix.exe?page=free`);
  const tomorrow = new Date(Date.now() + 86400000);
  await page.evaluate(([d, m, y]) => {
    const fields = { frm_fromdated: d, frm_fromdatem: m, frm_fromdatey: y, frm_fromtimeh: 11, frm_fromtimem: 0,
                     frm_todated: d, frm_todatem: m, frm_todatey: y, frm_totimeh: 13, frm_totimem: 0 };
    for (const [k, v] of Object.entries(fields)) vvSet(k, v);
  }, [tomorrow.getDate(), tomorrow.getMonth(), tomorrow.getFullYear()]);
  await Promise.all([page.waitForNavigation(), page.click("input[value='Find Free Resources']")]);
  await shot("resources_free");
  console.log(`screenshots written to ${out}`);
} finally {
  await browser.close();
  site.stop();
  removeRoot(root);
}
