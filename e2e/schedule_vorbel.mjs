// The company schedule pages in chromium: the month view moves between months
// with its arrows and lists and opens an event; the date pickers and time
// lists pick; the four steps carry the form to the last one, which stores
// the event; the pages fit a phone-wide window.
// Usage: node schedule_vorbel.mjs <path to vorbel.exe> [folder for screenshots]
import { chromium } from "playwright-core";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import assert from "node:assert/strict";
import { chromiumOptions, days, startSite, timeItems } from "./cgi_site.mjs";

const exe = process.argv[2];
const shots = process.argv[3];
if (!exe) throw new Error("usage: node schedule_vorbel.mjs <vorbel.exe> [screenshot folder]");

// ---- month files ----

const tagged = (fields) => fields.map(([k, v]) => `\xa1${k}\xa1${v}`).join("");

const now = new Date();
const Y = now.getFullYear(), M = now.getMonth() + 1;
const monthFile = (root, y, m) => join(root, "Data", "Schedule", "MonthlyData", `Sch_y${y}_m${m}`);

const site = await startSite([exe]);
mkdirSync(join(site.root, "Data", "Schedule", "MonthlyData"), { recursive: true });
writeFileSync(monthFile(site.root, Y, M), timeItems([
  { text: tagged([["type", "meeting"], ["meetingtype", "General Meeting"], ["with", "Everyone"],
                  ["location", "Main hall"], ["notes", "Quarterly figures"]]),
    start: days(Y, M, 3, 9, 30), end: days(Y, M, 3, 11), kind: 0 },
  { text: tagged([["type", "payday"], ["instructions", "Front desk"], ["notes", ""]]),
    start: days(Y, M, 15), end: days(Y, M, 15, 2), kind: 1 },
  { text: tagged([["type", "prelease"], ["product", "Widget"], ["version", "2.0"], ["notes", ""]]),
    start: days(Y, M, 15), end: days(Y, M, 15, 2), kind: 1 },
  { text: tagged([["type", "party"], ["partytype", "Birthday Party"], ["time", "4 pm"], ["location", "Kitchen"]]),
    start: days(Y, M, 19), end: days(Y, M, 19, 2), kind: 1 },
  { text: tagged([["type", "holiday"], ["holidayname", "Founders' Day"], ["notes", ""]]),
    start: days(Y, M, 24), end: days(Y, M, 24, 2), kind: 1 },
  { text: tagged([["type", "other"], ["title", "Office move"], ["notes", "Boxes\r\nLabels"]]),
    start: days(Y, M, 27, 8), end: days(Y, M, 27, 17), kind: 0 },
]));

const browser = await chromium.launch(chromiumOptions);
const failures = [];
try {
  const page = await browser.newPage({ viewport: { width: 1100, height: 820 } });
  page.on("pageerror", (e) => failures.push(`script error: ${e.message}`));
  const cgi = `${site.base}/cgi-bin/vorbel.exe`;
  const shown = () => page.evaluate(() => {
    const s = document.getElementById("compcal").getElementsByTagName("select");
    return [parseInt(s[0].value, 10), parseInt(s[1].value, 10)];
  });

  // The month view: today's month with its events.
  await page.goto(cgi);
  assert.deepEqual(await shown(), [M, Y]);
  assert.equal(await page.locator("#compcal a", { hasText: "Office move" }).count(), 1);
  assert.equal(await page.locator("#compcal a", { hasText: "Widget Release" }).count(), 1);
  if (shots) await page.screenshot({ path: join(shots, "schedule_month.png"), fullPage: true });

  // Arrows and lists move the month.
  await Promise.all([page.waitForNavigation(), page.click("#compcal a[href='javascript:nextMonth();']")]);
  assert.deepEqual(await shown(), M == 12 ? [1, Y + 1] : [M + 1, Y]);
  await Promise.all([page.waitForNavigation(), page.click("#compcal a[href='javascript:prevMonth();']")]);
  assert.deepEqual(await shown(), [M, Y]);
  await Promise.all([page.waitForNavigation(), page.selectOption("#compcal select[name=frm_year]", String(Y - 2))]);
  assert.deepEqual(await shown(), [M, Y - 2]);
  await Promise.all([page.waitForNavigation(), page.selectOption("#compcal select[name=frm_month]", "2")]);
  assert.deepEqual(await shown(), [2, Y - 2]);
  await page.goto(cgi);

  // An event opens its details.
  await Promise.all([page.waitForNavigation(), page.locator("#compcal a", { hasText: "Office move" }).click()]);
  assert.match(await page.locator(".vv-content span.heading").innerText(), /Office move/);
  assert.match(await page.locator("body").innerText(), /Boxes\s+Labels/);

  // Step 1: a meeting with text that must stay text.
  await page.goto(`${cgi}?page=nse1`);
  await page.selectOption("select[name=frm_event_type]", "0");
  assert.equal(await page.locator("#vv-type-0").isVisible(), true);
  assert.equal(await page.locator("#vv-type-1").isVisible(), false);
  await page.selectOption("select[name=frm_meeting_type]", "2");
  await page.fill("input[name=frm_meeting_with]", "Ann & Bo <b>Café</b>");
  await page.fill("input[name=frm_meeting_location]", "Room 1");
  await page.fill("textarea[name=frm_meeting_notes]", "first\nsecond");
  await Promise.all([page.waitForNavigation(), page.click("#vv-next input[type=submit]")]);

  // Step 2: pickers and time lists.
  const daySpan = (cal, day) => page.locator(`#${cal} span`).filter({ hasText: new RegExp(`^${day}$`) });
  const cellColour = (cal, day) => daySpan(cal, day).evaluate((s) => s.parentNode.style.backgroundColor);
  await page.evaluate(() => { window.vvCalls = 0; const f = window.onCalChange;
                              window.onCalChange = (c) => { window.vvCalls++; f(c); }; });
  // Two days of this month other than today (today starts picked).
  const [D1, D2] = now.getDate() <= 14 ? [20, 22] : [5, 7];
  await daySpan("cal1", D1).click();
  assert.equal(await cellColour("cal1", D1), "red");
  assert.equal(await page.evaluate(() => window.vvCalls), 1);
  assert.equal(await page.inputValue("input[name=frm_fromdated]"), String(D1));
  await daySpan("cal1", D2).click();
  assert.equal(await cellColour("cal1", D2), "red");
  assert.equal(await cellColour("cal1", D1), "rgb(255, 255, 255)");
  assert.equal(await page.evaluate(() => window.vvCalls), 2);
  assert.equal(await page.inputValue("input[name=frm_fromdated]"), String(D2));
  assert.equal(await page.inputValue("input[name=frm_fromdatem]"), String(M - 1));
  await page.click("#ts1 span[onclick*='15,30)']");
  assert.deepEqual(await page.evaluate(() => [window.ts1Hour, window.ts1Min]), [15, 30]);
  await page.click("#ts1 span[onclick*='15,45)']");
  assert.equal(await page.locator("#ts1 span[onclick*='15,30)']").evaluate((s) => s.style.backgroundColor), "");
  await page.click("#ts1 span[onclick*='15,30)']");
  await daySpan("cal2", D2).click();
  await page.click("#ts2 span[onclick*='17,0)']");
  assert.equal(await page.inputValue("input[name=frm_totimeh]"), "17");
  assert.match(await page.locator("#vv-from-text").innerText(), new RegExp(` ${D2}, ${Y} at 2:30 pm`));
  if (shots) await page.screenshot({ path: join(shots, "schedule_step2.png"), fullPage: true });
  await Promise.all([page.waitForNavigation(), page.click("form[name=vvstep] input[type=submit]")]);

  // Step 3: the summary, then add.
  const summary = await page.locator(".vv-panel table[width='100%']").innerText();
  assert.match(summary, /Tele-Conference/);
  assert.match(summary, /Ann & Bo <b>Café<\/b>/);
  assert.match(summary, new RegExp(` ${D2}, ${Y} at 2:30 pm`));
  assert.match(summary, new RegExp(` ${D2}, ${Y} at 4:00 pm`));
  await Promise.all([page.waitForNavigation(), page.click("form[name=vvstep] input[type=submit]")]);

  // Step 4: stored as typed, and the month shown.
  assert.match(await page.locator(".vv-done").innerText(), /has been added/);
  assert.deepEqual(await shown(), [M, Y]);
  assert.equal(await page.locator("#compcal a", { hasText: "Tele-Conference" }).count(), 1);
  const stored = readFileSync(monthFile(site.root, Y, M)).toString("latin1");
  assert.ok(stored.includes(tagged([["type", "meeting"], ["meetingtype", "Tele-Conference"],
                                    ["with", "Ann & Bo <b>Caf\xe9</b>"], ["location", "Room 1"],
                                    ["notes", "first\r\nsecond"]])), "stored event text");

  // An all-day event: the large picker of step 2b, its arrows and lists.
  await page.goto(`${cgi}?page=nse1`);
  await page.selectOption("select[name=frm_event_type]", "1");
  await page.selectOption("select[name=frm_party_type]", "7");
  await page.fill("input[name=frm_party_location]", "Pier 4");
  await Promise.all([page.waitForNavigation(), page.click("#vv-next input[type=submit]")]);
  const pickerMonth = () => page.evaluate(() => {
    const s = document.getElementById("cal1").getElementsByTagName("select");
    return [parseInt(s[0].value, 10), parseInt(s[1].value, 10)];
  });
  // The arrows are javascript: links, which run after the click returns.
  const arrow = async (which, expected) => {
    await page.click(`#cal1 a[href*='setCal${which}Month(document.all.cal1)']`);
    await page.waitForFunction((e) => {
      const s = document.getElementById("cal1").getElementsByTagName("select");
      return parseInt(s[0].value, 10) == e[0] && parseInt(s[1].value, 10) == e[1];
    }, expected, { timeout: 5000 });
  };
  assert.equal(await page.locator("#ts1").count(), 0);
  await arrow("Next", M == 12 ? [1, Y + 1] : [M + 1, Y]);
  await arrow("Prev", [M, Y]);
  await arrow("Prev", M == 1 ? [12, Y - 1] : [M - 1, Y]);
  await page.selectOption("#cal1 select[name=frm_month]", "2");
  await page.selectOption("#cal1 select[name=frm_year]", String(Y + 1));
  assert.deepEqual(await pickerMonth(), [2, Y + 1]);
  assert.equal(await page.locator("#cal1 tr:visible").count() >= 6, true);
  await daySpan("cal1", 3).click();
  assert.equal(await page.inputValue("input[name=frm_fromdatem]"), "1");
  assert.equal(await page.inputValue("input[name=frm_fromdatey]"), String(Y + 1));
  await Promise.all([page.waitForNavigation(), page.click("form[name=vvstep] input[type=submit]")]);
  const party = await page.locator(".vv-panel table[width='100%']").innerText();
  assert.match(party, /Boat Cruise/);
  assert.match(party, new RegExp(`Day :\\s*February 3, ${Y + 1}`));
  await Promise.all([page.waitForNavigation(), page.click("form[name=vvstep] input[type=submit]")]);
  assert.match(await page.locator(".vv-done").innerText(), /has been added/);
  const partyFile = readFileSync(monthFile(site.root, Y + 1, 2)).toString("latin1");
  assert.ok(partyFile.includes(tagged([["type", "party"], ["partytype", "Boat Cruise"], ["time", ""],
                                       ["location", "Pier 4"], ["notes", ""]])), "stored party text");

  // Phone width: only the month grid may scroll sideways, inside its box.
  await page.setViewportSize({ width: 375, height: 740 });
  for (const url of [cgi, `${cgi}?page=nse1`]) {
    await page.goto(url);
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= 375, `${url} is ${wide} px wide on a phone`);
  }
} catch (e) {
  failures.push(e.stack || String(e));
} finally {
  await browser.close();
  site.close();
}
if (failures.length) {
  console.error(failures.join("\n"));
  process.exit(1);
}
console.log("schedule pages: ok");
