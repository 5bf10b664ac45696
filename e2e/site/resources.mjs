// The company resources: a resource booked for the present moment through
// the four steps shows as booked on the list; the same period again is
// refused, both by the page and by the program itself.
import assert from "node:assert/strict";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { daysOf, putText, timeItems } from "../cgi_site.mjs";
import { A, watchedPage } from "./harness.mjs";

// Runs `check` with a resource of that name added at the end of the list
// (number `index` on the pages); the list and the resource's booking files
// are put back afterwards.
async function withResource(root, name, check) {
  const list = join(root, "Data", "Resources", "DataBase", "ResourceMaster.dat");
  const before = readFileSync(list);
  const record = Buffer.alloc(1309);
  putText(record, 0, 100, "Company Car");
  putText(record, 101, 100, name);
  writeFileSync(list, Buffer.concat([before, record]));
  const files = [];
  const bookingFile = (y, m) => {
    const path = join(root, "Data", "Resources", "MonthlyData", `r${name}_y${y}_m${m}`);
    files.push(path);
    return path;
  };
  try {
    await check({ index: before.length / 1309 + 1, bookingFile });
  } finally {
    writeFileSync(list, before);
    for (const f of files) rmSync(f, { force: true });
  }
}

const bookingText = (who, notes) => `${A}type${A}resource1${A}name${A}${who}${A}notes${A}${notes}`;

// Step 2's button either moves on to step 3 or stays with a warning.
async function submitPeriod(page) {
  await page.locator("input[type=submit]").click();
  await Promise.race([
    page.waitForURL(/page=nrb3/),
    page.waitForFunction(() => /already booked/.test(document.getElementById("vv-when-note")?.textContent || "")),
  ]);
  return /page=nrb3/.test(page.url());
}

const submit = (page) => Promise.all([page.waitForNavigation(), page.locator("input[type=submit]").click()]);

// Picks `when` on the step-2 picker `cal` and time list `ts`.
export async function pick(page, cal, ts, when, today) {
  const months = (when.getFullYear() - today.getFullYear()) * 12 + when.getMonth() - today.getMonth();
  for (let i = 0; i < months; i++) {
    const before = await page.locator(`#${cal} select`).first().inputValue();
    await page.locator(`#${cal} a[href*='setCalNextMonth']`).click();
    await page.waitForFunction(([id, m]) => document.getElementById(id).getElementsByTagName("select")[0].value != m,
                               [cal, before]);
  }
  await page.locator(`#${cal} span`, { hasText: new RegExp(`^${when.getDate()}$`) }).click();
  // The hour list's value is the hour plus one.
  await page.locator(`#${ts} span[onclick*='setTime(${ts},this, ${when.getHours() + 1},${when.getMinutes()})']`).click();
}

export const checks = [
  ["a resource booked now through four steps shows as booked; the same period is refused", async ({ site, context }) => {
    const page = await watchedPage(context);
    const now = new Date();
    const start = new Date(now);
    start.setMinutes(Math.floor(now.getMinutes() / 15) * 15, 0, 0);
    const end = new Date(start.getTime() + 60 * 60000);

    await page.goto(`${site.base}/cgi-bin/tandrix.exe`);
    const names = await page.locator("a.black_link").allInnerTexts();
    assert.equal(names.length, 6);
    // The demo's pool car is out right now.
    await page.locator("a.black_link", { hasText: "Pool Car" }).click();
    await page.waitForFunction(() => document.getElementById("vv-res-name").textContent == "Pool Car");
    assert.equal(await page.locator("#vv-res-status").textContent(), "Currently Booked");

    // Try the resources in turn until one is free for the period.
    let booked = null, period = null;
    for (let index = 1; index <= names.length && !booked; index++) {
      if (names[index - 1] === "Pool Car") continue;
      await page.goto(`${site.base}/cgi-bin/tandrix.exe?page=nrb1`);
      await page.locator("select[name=frm_resource_name]").selectOption(String(index));
      await submit(page);
      assert.match(page.url(), /page=nrb2/);
      await pick(page, "cal1", "ts1", start, now);
      await pick(page, "cal2", "ts2", end, now);
      if (!(await submitPeriod(page))) continue; // taken in that period: the next one
      // Step 3: who and why.
      await page.locator("input[name=frm_resource_signoutunder]").fill("Greta Sommer");
      await page.locator("textarea[name=frm_resource_notes]").fill("Audit\nsecond line");
      period = await page.evaluate(() => {
        const form = document.querySelector("input[type=submit]").form;
        return [...new FormData(form).entries()];
      });
      await submit(page);
      assert.match(page.url(), /page=nrb4/);
      const done = await page.locator(".vv-panel").innerText();
      assert.doesNotMatch(done, /not made/);
      assert.match(done, new RegExp(`Resource :\\s*${names[index - 1]}`));
      assert.match(done, /Signout Under Name :\s*Greta Sommer/);
      booked = { index, name: names[index - 1] };
    }
    assert.ok(booked, "no resource was free for the coming hour");

    // The list shows it booked now.
    await page.goto(`${site.base}/cgi-bin/tandrix.exe`);
    await page.locator("a.black_link", { hasText: booked.name }).click();
    await page.waitForFunction((n) => document.getElementById("vv-res-name").textContent == n, booked.name);
    assert.equal(await page.locator("#vv-res-status").textContent(), "Currently Booked");

    // The same period again: step 2 keeps the user there with the warning ...
    await page.goto(`${site.base}/cgi-bin/tandrix.exe?page=nrb1`);
    await page.locator("select[name=frm_resource_name]").selectOption(String(booked.index));
    await submit(page);
    await pick(page, "cal1", "ts1", start, now);
    await pick(page, "cal2", "ts2", end, now);
    assert.equal(await submitPeriod(page), false);
    assert.match(page.url(), /page=nrb2/);
    assert.match(await page.locator("#vv-when-note").textContent(), /already booked for part of that time/);
    // ... and the program refuses the store itself when the page is bypassed.
    const body = new URLSearchParams(period.map(([k, v]) => [k, k === "frm_resource_signoutunder" ? "Intruder" : v]));
    const answer = await context.request.post(`${site.base}/cgi-bin/tandrix.exe?page=nrb4`, {
      headers: { "Content-Type": "application/x-www-form-urlencoded" }, data: body.toString() });
    assert.equal(answer.status(), 200);
    assert.match(await answer.text(), /The booking was not made\./);
    assert.deepEqual(page.vvErrors, []);
  }],
  ["a booking across the month end shows as booked now and on each of its days", async ({ root, site, context }) => {
    await withResource(root, "Loan Van", async ({ index, bookingFile }) => {
      const now = new Date();
      // From 9:00 on the last day of last month until three days from now.
      const from = new Date(now.getFullYear(), now.getMonth(), 0, 9, 0);
      const until = new Date(now.getTime() + 3 * 86400000);
      writeFileSync(bookingFile(from.getFullYear(), from.getMonth() + 1),
                    timeItems([{ text: bookingText("Tess Varga", "Trade fair"), start: daysOf(from), end: daysOf(until) }]));
      const page = await watchedPage(context);
      await page.goto(`${site.base}/cgi-bin/tandrix.exe`);
      await page.locator("a.black_link", { hasText: "Loan Van" }).click();
      await page.waitForFunction(() => document.getElementById("vv-res-name").textContent == "Loan Van");
      assert.equal(await page.locator("#vv-res-status").textContent(), "Currently Booked");

      // This month's calendar: the booking on every day from the 1st to its end.
      await page.locator("#vv-res-buttons input[value='View Bookings']").click();
      await page.waitForURL(/page=bookings/);
      const shownDays = await page.locator("#compcal a[href^='javascript:showBookingIn(']").count();
      const length = new Date(now.getFullYear(), now.getMonth() + 1, 0).getDate();
      const lastDay = until.getMonth() === now.getMonth() ? until.getDate() : length;
      assert.equal(shownDays, lastDay);
      await Promise.all([page.waitForNavigation(),
                         page.locator("#compcal a[href^='javascript:showBookingIn(']").first().click()]);
      const details = await page.locator("body").innerText();
      assert.match(details, /Loan Van Booking/);
      assert.match(details, /Tess Varga/);

      // A booking for today is refused as before, and says why.
      const day = `frm_fromdated=${now.getDate()}&frm_fromdatem=${now.getMonth()}&frm_fromdatey=${now.getFullYear()}`;
      const answer = await context.request.post(`${site.base}/cgi-bin/tandrix.exe?page=nrb4`, {
        headers: { "Content-Type": "application/x-www-form-urlencoded" },
        data: `frm_resource_name=${index}&${day}&frm_fromtimeh=24&frm_fromtimem=0&${day.replaceAll("from", "to")}` +
              `&frm_totimeh=24&frm_totimem=45&frm_resource_signoutunder=Bo` });
      assert.match(await answer.text(), /already booked for part of that time/);
      assert.deepEqual(page.vvErrors, []);
    });
  }],
  ["a booking sent twice by reloading is stored once and reported made", async ({ root, site, context }) => {
    await withResource(root, "Spare Van", async ({ index, bookingFile }) => {
      const page = await watchedPage(context);
      const now = new Date();
      const start = new Date(now.getFullYear(), now.getMonth() + 2, 10, 10, 0);
      const end = new Date(now.getFullYear(), now.getMonth() + 2, 10, 11, 30);
      await page.goto(`${site.base}/cgi-bin/tandrix.exe?page=nrb1`);
      await page.locator("select[name=frm_resource_name]").selectOption(String(index));
      await submit(page);
      await pick(page, "cal1", "ts1", start, now);
      // The end picker followed the start: only the time is picked.
      assert.equal(await page.inputValue("input[name=frm_todatem]"), String(start.getMonth()));
      await page.locator(`#ts2 span[onclick*='setTime(ts2,this, ${end.getHours() + 1},${end.getMinutes()})']`).click();
      assert.ok(await submitPeriod(page));
      // Step 3 names the resource.
      assert.equal(await page.locator("#vv-resource-name").textContent(), "Spare Van");
      await page.locator("input[name=frm_resource_signoutunder]").fill("Greta Sommer");
      const posts = [];
      page.on("request", (r) => { if (/page=nrb4/.test(r.url()) && r.method() === "POST") posts.push(r.postData()); });
      await submit(page);
      assert.doesNotMatch(await page.locator(".vv-panel").innerText(), /not made/);
      // The "Done" page reloaded sends the last step again.
      await page.reload();
      assert.equal(posts.length, 2, "the reload sent the form again");
      assert.equal(posts[1], posts[0]);
      const again = await page.locator(".vv-panel").innerText();
      assert.doesNotMatch(again, /not made/);
      assert.match(again, /Resource :\s*Spare Van/);
      const stored = readFileSync(bookingFile(start.getFullYear(), start.getMonth() + 1));
      assert.equal(stored.readInt32LE(4), 1, "one booking in the month file");
      assert.deepEqual(page.vvErrors, []);
    });
  }],
];
