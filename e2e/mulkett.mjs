// The directory pages in Debian's chromium, served by the real web server
// (its headless host) from a temporary install root holding mulkett.exe and
// a record file made here: search, page through the results, open a profile
// and step to the next, read a skill's comment, pick recipients on the list
// and open the mail program.
//
//   node e2e/mulkett.mjs BUILD_DIR [SCREENSHOT_DIR]
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { chromiumOptions, installRoot, putText, startHost } from "./cgi_site.mjs";

const source = join(dirname(fileURLToPath(import.meta.url)), "..");
const build = process.argv[2] ?? join(source, "build");
const shots = process.argv[3];

// One 7,248-byte profile record.
function record(p) {
  const r = Buffer.alloc(7248);
  const text = (offset, width, value = "") => putText(r, offset, width, value);
  text(0, 25, p.first);
  text(52, 50, p.last);
  text(123, 50, p.company);
  text(174, 50, p.position);
  r.writeInt32LE(5, 968);
  text(968 + 128, 30, p.phone);
  text(1447, 100, p.email);
  text(1548, 100, "http://");
  const skills = [...(p.skills ?? []), "END LIST"];
  skills.forEach((s, k) => text(1784 + 51 * k, 50, s));
  text(3824, 200, "NOT IMPLEMENTED");
  return r;
}

function makeRoot() {
  const root = installRoot("vv_mulkett_e2e_");
  copyFileSync(join(build, "directory", "mulkett.exe"), join(root, "Data", "Server", "SvrRoot", "cgi-bin", "mulkett.exe"));
  const people = [];
  for (let i = 1; i <= 35; i++)
    people.push({ first: `Ann${i}`, last: `Lee${i}`, company: i <= 30 ? "Acme Tools" : "Other", position: "Welder",
                  phone: `555-${1000 + i}`, email: `ann${i}@example.com`, skills: i === 27 ? ["Welding", "Spanish"] : [] });
  const db = join(root, "Data", "Profiles", "DataBase");
  mkdirSync(db, { recursive: true });
  writeFileSync(join(db, "MasterUser.dat"), Buffer.concat(people.map(record)));
  writeFileSync(join(db, "Skills.dat"), "SKILL:Welding\r\nMIG and TIG\r\ncertified 2003\r\nSKILL:Spanish\r\n");
  return root;
}

const root = makeRoot();
const { child, base } = await startHost(root, join(build, "webserver", "tests", "vv_headless_host"));
const browser = await chromium.launch(chromiumOptions);
let failed = false;
try {
  const page = await browser.newPage({ viewport: { width: 1000, height: 800 } });
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  const shot = async (name) => shots && page.screenshot({ path: join(shots, `mulkett_${name}.png`), fullPage: true });

  // Search for a company and page to the second page of 30 matches.
  await page.goto(`${base}/cgi-bin/mulkett.exe`);
  await page.fill("#frm_company", "acme");
  await shot("search");
  await Promise.all([page.waitForNavigation(), page.click("#btn_search")]);
  assert.match(await page.content(), /30 Employees Match From 35/);
  assert.equal(await page.locator("tr.search_row_c1, tr.search_row_c2").count(), 25);
  await shot("results");
  await Promise.all([page.waitForNavigation(), page.click("a.search_page_numbers_link")]);
  assert.equal(await page.locator("tr.search_row_c1, tr.search_row_c2").count(), 5);
  assert.match(await page.locator("td.search_page_numbers b").innerText(), /^2$/);

  // Open a profile, read a skill's comment, step to the next profile.
  await Promise.all([page.waitForNavigation(), page.click("text=Ann27 Lee27")]);
  assert.equal(await page.locator("#profile_name").innerText(), "Ann27 Lee27");
  await page.hover("text=Welding");
  assert.equal(await page.locator("#td_comments").innerHTML(), "MIG and TIG&nbsp;<br>&nbsp;certified 2003");
  await shot("profile");
  await page.mouse.move(0, 0);
  assert.equal(await page.locator("#td_comments").innerHTML(), "");
  await Promise.all([page.waitForNavigation(), page.click("a[href='javascript:loadProfile(28);']")]);
  assert.equal(await page.locator("#profile_name").innerText(), "Ann28 Lee28");

  // The e-mail link of a profile opens the mail program.
  await page.evaluate(() => { window.openMailProgram = (url) => { window.mailed = url; }; });
  await page.click("text=ann28@example.com");
  // A javascript: address runs after the click returns: wait for it.
  await page.waitForFunction(() => window.mailed !== undefined, null, { timeout: 5000 }).catch(() => {});
  assert.equal(await page.evaluate(() => window.mailed), "mailto:ann28@example.com");

  // Pick three employees on the list and write to them.
  await page.click("text=Employee List");
  await page.waitForSelector("#btn_mail");
  assert.ok(await page.locator("#btn_mail").isDisabled());
  await page.selectOption("select[name=frm_employeelist]", ["2", "4", "6"]);
  assert.ok(await page.locator("#btn_mail").isEnabled());
  await shot("list");
  await Promise.all([page.waitForNavigation(), page.click("#btn_mail")]);
  assert.equal(await page.locator("#to_cell select").inputValue(), "ann3@example.com");
  assert.equal(await page.locator("tr.CC_Gen_row").count(), 3); // two copies and an empty row
  // A further copy to a typed address: the row's Other button, then a new empty row appears.
  const last = page.locator("tr.CC_Gen_row").last();
  await last.locator("input[type=button]").click();
  await last.locator("input[name=frm_CC_Other]").fill("boss@example.com");
  await last.locator("input[name=frm_CC_Other]").dispatchEvent("change");
  assert.equal(await page.locator("tr.CC_Gen_row").count(), 4);
  await page.fill("#mail_subject", "Team lunch");
  await shot("email");
  await page.setViewportSize({ width: 390, height: 800 });
  await shot("email_narrow");
  await page.setViewportSize({ width: 1000, height: 800 });
  await page.evaluate(() => { window.openMailProgram = (url) => { window.mailed = url; }; });
  await page.click("#btn_send");
  assert.equal(await page.evaluate(() => window.mailed),
               "mailto:ann3@example.com?cc=ann5@example.com,ann7@example.com,boss@example.com&subject=Team%20lunch");
  assert.deepEqual(errors, []);
  console.log("1 passed, 0 failed");
} catch (e) {
  failed = true;
  console.error(e);
  console.log("0 passed, 1 failed");
} finally {
  await browser.close();
  child.kill("SIGTERM");
  rmSync(root, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
