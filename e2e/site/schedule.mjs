// The company schedule: the month view moved by its arrows and lists, and an
// event of each type added through the four steps, then found on the month
// and on its details page.
import assert from "node:assert/strict";
import { watchedPage } from "./harness.mjs";

const now = new Date();
const Y = now.getFullYear(), M = now.getMonth() + 1;
const D = 3; // the day the new events go on

const shown = (page) => page.evaluate(() => {
  const s = document.getElementById("compcal").getElementsByTagName("select");
  return [parseInt(s[0].value, 10), parseInt(s[1].value, 10)];
});
const daySpan = (page, cal, day) => page.locator(`#${cal} span`).filter({ hasText: new RegExp(`^${day}$`) });
const submitStep = (page) =>
  Promise.all([page.waitForNavigation(), page.click("form[name=vvstep] input[type=submit]")]);

// Step 1 for each type: the type's own fields, and the month-view title the
// event will have.
const types = [
  { code: "0", timed: true, fill: async (page) => {
      await page.selectOption("select[name=frm_meeting_type]", "2");
      await page.fill("input[name=frm_meeting_with]", "The auditors");
      await page.fill("input[name=frm_meeting_location]", "Board Room");
      await page.fill("textarea[name=frm_meeting_notes]", "Bring the ledgers");
      return { title: await page.locator("select[name=frm_meeting_type] option:checked").innerText(), detail: /The auditors/ };
    } },
  { code: "1", timed: false, fill: async (page) => {
      await page.selectOption("select[name=frm_party_type]", "3");
      await page.fill("input[name=frm_party_time]", "5pm");
      await page.fill("input[name=frm_party_location]", "Roof terrace");
      return { title: await page.locator("select[name=frm_party_type] option:checked").innerText(), detail: /Roof terrace/ };
    } },
  { code: "2", timed: false, fill: async (page) => {
      await page.fill("input[name=frm_prelease_productname]", "Tracer");
      await page.fill("input[name=frm_prelease_version]", "3.2");
      await page.fill("textarea[name=frm_prelease_notes]", "Press release at noon");
      return { title: "Tracer Release", detail: /3\.2/ };
    } },
  { code: "3", timed: true, fill: async (page) => {
      await page.fill("input[name=frm_other_itemname]", "Window cleaning");
      await page.fill("textarea[name=frm_other_notes]", "Close the blinds");
      return { title: "Window cleaning", detail: /Close the blinds/ };
    } },
];

export const checks = [
  ["the month view moves by its arrows and its lists", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/vorbel.exe`);
    assert.deepEqual(await shown(page), [M, Y]);
    assert.ok(await page.locator("#compcal a", { hasText: "General Meeting" }).count() >= 1);
    await Promise.all([page.waitForNavigation(), page.click("#compcal a[href='javascript:nextMonth();']")]);
    assert.deepEqual(await shown(page), M === 12 ? [1, Y + 1] : [M + 1, Y]);
    assert.equal(await page.locator("#compcal a", { hasText: "General Meeting" }).count(), 0);
    await Promise.all([page.waitForNavigation(), page.click("#compcal a[href='javascript:prevMonth();']")]);
    await Promise.all([page.waitForNavigation(), page.click("#compcal a[href='javascript:prevMonth();']")]);
    assert.deepEqual(await shown(page), M === 1 ? [12, Y - 1] : [M - 1, Y]);
    await Promise.all([page.waitForNavigation(), page.selectOption("#compcal select[name=frm_year]", String(Y + 1))]);
    await Promise.all([page.waitForNavigation(), page.selectOption("#compcal select[name=frm_month]", String(M))]);
    assert.deepEqual(await shown(page), [M, Y + 1]);
    await Promise.all([page.waitForNavigation(), page.selectOption("#compcal select[name=frm_year]", String(Y))]);
    assert.deepEqual(await shown(page), [M, Y]);
    assert.ok(await page.locator("#compcal a", { hasText: "General Meeting" }).count() >= 1);
    assert.deepEqual(page.vvErrors, []);
  }],
  ...types.map((type) => [`an event of type ${type.code} is added in four steps and shown`, async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/vorbel.exe`);
    await Promise.all([page.waitForNavigation(), page.click("a[href='vorbel.exe?page=nse1']")]);
    // Step 1: the type and its fields.
    await page.selectOption("select[name=frm_event_type]", type.code);
    const { title, detail } = await type.fill(page);
    await Promise.all([page.waitForNavigation(), page.click("#vv-next input[type=submit]")]);
    assert.match(page.url(), /page=nse2/);
    // Step 2: the day (and for a timed event, the times: 10:00 to 11:30).
    if (type.timed) {
      await daySpan(page, "cal1", D).click();
      await daySpan(page, "cal2", D).click();
      await page.click("#ts1 span[onclick*=', 11,0)']");
      await page.click("#ts2 span[onclick*=', 12,30)']");
    } else {
      assert.equal(await page.locator("#ts1").count(), 0);
      await daySpan(page, "cal1", D).click();
    }
    assert.equal(await page.inputValue("input[name=frm_fromdated]"), String(D));
    await submitStep(page);
    assert.match(page.url(), /page=nse3/);
    // Step 3: the summary.
    const summary = await page.locator("body").innerText();
    assert.match(summary, detail);
    if (type.timed) assert.match(summary, new RegExp(` ${D}, ${Y} at 10:00 am`));
    await submitStep(page);
    // Step 4: added, and on the month.
    assert.match(await page.locator(".vv-done").innerText(), /has been added/);
    assert.deepEqual(await shown(page), [M, Y]);
    // The newest event of the day is its last entry (a demo event may share the title).
    const link = page.locator("#compcal a", { hasText: title }).last();
    assert.ok(await link.isVisible(), title);
    await Promise.all([page.waitForNavigation(), link.click()]);
    assert.match(page.url(), /page=details/);
    const details = await page.locator("body").innerText();
    assert.match(details, new RegExp(title.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")));
    assert.match(details, detail);
    assert.deepEqual(page.vvErrors, []);
  }]),
  ["a start next week with the end picker untouched stores the event, once even when Done is reloaded", async ({ site, context }) => {
    const page = await watchedPage(context);
    const start = new Date(Y, M - 1, now.getDate() + 7);
    await page.goto(`${site.base}/cgi-bin/vorbel.exe?page=nse1`);
    await page.selectOption("select[name=frm_event_type]", "3");
    const title = `Stocktake ${Date.now()}`;
    await page.fill("input[name=frm_other_itemname]", title);
    await Promise.all([page.waitForNavigation(), page.click("#vv-next input[type=submit]")]);
    // Only the start picker is moved; the end picker follows it.
    if (start.getMonth() !== now.getMonth()) await page.locator("#cal1 a[href*='setCalNextMonth']").click();
    await daySpan(page, "cal1", start.getDate()).click();
    assert.equal(await page.inputValue("input[name=frm_todated]"), String(start.getDate()));
    assert.equal(await page.inputValue("input[name=frm_todatem]"), String(start.getMonth()));
    assert.equal(await page.locator("#cal2 select").first().inputValue(), String(start.getMonth() + 1));
    await page.click("#ts1 span[onclick*=', 11,0)']");
    // An end before the start is caught on this step.
    await page.click("#ts2 span[onclick*=', 10,0)']");
    await page.click("form[name=vvstep] input[type=submit]");
    assert.match(await page.locator("#vv-when-note").textContent(), /ends before it starts/);
    assert.match(page.url(), /page=nse2/);
    await page.click("#ts2 span[onclick*=', 12,30)']");
    await submitStep(page);
    const summary = await page.locator("body").innerText();
    assert.match(summary, new RegExp(`${start.getDate()}, ${start.getFullYear()} at 10:00 am`));
    assert.match(summary, new RegExp(`${start.getDate()}, ${start.getFullYear()} at 11:30 am`));
    assert.doesNotMatch(summary, /not a real date/);
    const posts = [];
    page.on("request", (r) => { if (/page=nse4/.test(r.url()) && r.method() === "POST") posts.push(r.postData()); });
    await submitStep(page);
    assert.match(await page.locator(".vv-done").innerText(), /has been added/);
    await page.reload();
    assert.equal(posts.length, 2, "the reload sent the form again");
    assert.match(await page.locator(".vv-done").innerText(), /has been added/);
    // On the event's month, once.
    if (start.getMonth() !== now.getMonth())
      await Promise.all([page.waitForNavigation(), page.click("#compcal a[href='javascript:nextMonth();']")]);
    assert.equal(await page.locator("#compcal a", { hasText: title }).count(), 1);
    assert.deepEqual(page.vvErrors, []);
  }],
  ["the month view and the pickers mark today", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/vorbel.exe`);
    const colour = (locator) => locator.evaluate((e) => getComputedStyle(e).backgroundColor);
    // The month view: today's cell stands out from the other days.
    const cell = (day) => page.locator("#compcal td[width='1']", { hasText: new RegExp(`^${day}$`) }).first()
      .locator("xpath=ancestor::td[@bgcolor][1]");
    const other = now.getDate() === 1 ? 2 : 1;
    assert.notEqual(await colour(cell(now.getDate())), await colour(cell(other)));
    // A picker: today is marked even when another day is picked.
    await page.goto(`${site.base}/cgi-bin/vorbel.exe?page=nse1`);
    await page.selectOption("select[name=frm_event_type]", "3");
    await Promise.all([page.waitForNavigation(), page.click("#vv-next input[type=submit]")]);
    await daySpan(page, "cal1", other).click();
    const today = daySpan(page, "cal1", now.getDate());
    assert.equal(await today.getAttribute("title"), "Today");
    assert.equal(await daySpan(page, "cal1", other).getAttribute("title"), "");
    assert.deepEqual(page.vvErrors, []);
  }],
];
