// The calendar feeds and "Find a Free Resource": the address a "Subscribe"
// link offers answers with a calendar, and a period picked with the pickers
// lists the free resources, whose "Book it" opens the booking form's step 3.
import assert from "node:assert/strict";
import { watchedPage } from "./harness.mjs";
import { pick } from "./resources.mjs";

// The page's "Subscribe" address (the one offered to paste) fetched as a
// calendar program would.
async function subscribedCalendar(page, context) {
  const link = page.locator("#vv-subscribe");
  assert.equal(await link.innerText(), "Subscribe");
  const address = await page.locator("#vv-feed-address").inputValue();
  assert.equal(address, await link.evaluate((a) => a.href));
  const answer = await context.request.get(address);
  assert.equal(answer.status(), 200);
  assert.equal(answer.headers()["content-type"], "text/calendar; charset=utf-8");
  const text = (await answer.body()).toString("utf8");
  assert.match(text, /^BEGIN:VCALENDAR\r\n/);
  assert.match(text, /\r\nEND:VCALENDAR\r\n$/);
  return text;
}

export const checks = [
  ["Subscribe on the schedule and on the bookings page gives a calendar", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/vorbel.exe`);
    const schedule = await subscribedCalendar(page, context);
    assert.match(schedule, /X-WR-CALNAME:Company Schedule\r\n/);

    await page.goto(`${site.base}/cgi-bin/tandrix.exe?page=bookings`);
    const first = await page.locator("select[name=frm_resource_name] option").first().innerText();
    const bookings = await subscribedCalendar(page, context);
    assert.ok(bookings.includes(`X-WR-CALNAME:${first} Bookings`), bookings.slice(0, 400));
    assert.deepEqual(page.vvErrors, []);
  }],
  ["Find a Free Resource: pick a period, see the free ones, Book it opens step 3", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/tandrix.exe`);
    await Promise.all([page.waitForNavigation(), page.locator("a", { hasText: "Find a Free Resource" }).click()]);
    assert.match(page.url(), /page=free/);
    // Far enough ahead to be free of the demo's bookings.
    const now = new Date();
    const start = new Date(now.getFullYear(), now.getMonth() + 2, 10, 14, 0);
    const end = new Date(now.getFullYear(), now.getMonth() + 2, 10, 15, 30);
    await pick(page, "cal1", "ts1", start, now);
    await pick(page, "cal2", "ts2", end, now);
    await Promise.all([page.waitForNavigation(), page.locator("input[value='Find Free Resources']").click()]);
    const rows = page.locator("table.vv-free tr");
    assert.ok((await rows.count()) > 0, await page.locator(".vv-content").innerText());
    const name = await rows.first().locator("b").innerText();
    await Promise.all([page.waitForNavigation(), rows.first().locator("input[value='Book it']").click()]);
    assert.match(page.url(), /page=nrb3/);
    assert.equal(await page.locator("#vv-resource-name").innerText(), name);
    assert.match(await page.locator("#vv-period-text").innerText(), /at 2:00 pm until .* at 3:30 pm\./);
    assert.deepEqual(page.vvErrors, []);
  }],
];
