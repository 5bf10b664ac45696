// The company resources: a resource booked for the present moment through
// the four steps shows as booked on the list; the same period again is
// refused, both by the page and by the program itself.
import assert from "node:assert/strict";
import { watchedPage } from "./harness.mjs";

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
async function pick(page, cal, ts, when, today) {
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
];
