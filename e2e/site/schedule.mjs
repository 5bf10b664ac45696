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
];
