// The company resources pages in chromium: the list shows a resource's
// description and state, the bookings calendar moves between months and
// resources and opens a booking, and the four booking steps warn about a
// taken period before the last step and store a free one.
// Usage: node resources_tandrix.mjs <path to tandrix.exe> [folder for screenshots]
import { chromium } from "playwright-core";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import assert from "node:assert/strict";
import { chromiumOptions, days, daysOf, putText, startSite, timeItems } from "./cgi_site.mjs";

const [exe, shots] = process.argv.slice(2);
if (!exe) throw new Error("usage: node resources_tandrix.mjs <tandrix.exe> [screenshot folder]");

// ---- record files ----

function record(type, name, webPicture, description) {
  const r = Buffer.alloc(1309);
  putText(r, 0, 100, type);
  putText(r, 101, 100, name);
  putText(r, 353, 200, webPicture);
  putText(r, 554, 250, description);
  return r;
}

const bookingText = (name, notes) => `\xa1type\xa1resource1\xa1name\xa1${name}\xa1notes\xa1${notes}`;

// ---- the site ----

const site = await startSite([exe]);
const data = join(site.root, "Data", "Resources");
mkdirSync(join(data, "DataBase"), { recursive: true });
mkdirSync(join(data, "MonthlyData"), { recursive: true });
writeFileSync(join(data, "DataBase", "ResourceMaster.dat"), Buffer.concat([
  record("Meeting Room", "Room 1", "Data\\Server\\SvrRoot\\Images\\Resources\\system0.gif",
         'Seats 8, "big" table\r\nSecond floor \xe9t\xe9'),
  record("Company Car", "Car <2>", "Data\\Server\\SvrRoot\\Images\\Resources\\system2.gif", "Blue"),
]));
// Room 1 is booked now; next month it is taken on the 15th from 10:00 to 12:00.
const now = new Date();
const next = new Date(now.getFullYear(), now.getMonth() + 1, 15);
const ny = next.getFullYear(), nm = next.getMonth() + 1;
const nowDays = daysOf(now);
const monthly = join(data, "MonthlyData");
writeFileSync(join(monthly, `rRoom 1_y${now.getFullYear()}_m${now.getMonth() + 1}`),
              timeItems([{ text: bookingText("Ann", "now"), start: nowDays - 1 / 24, end: nowDays + 1 / 24 }]));
const nextFile = join(monthly, `rRoom 1_y${ny}_m${nm}`);
writeFileSync(nextFile, timeItems([{ text: bookingText("Bob <b>", "Board\r\nmeeting"),
                                     start: days(ny, nm, 15, 10, 0), end: days(ny, nm, 15, 12, 0) }]));

const browser = await chromium.launch(chromiumOptions);
try {
  const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
  const shot = async (name) => shots && page.screenshot({ path: join(shots, `resources_${name}.png`), fullPage: true });
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("dialog", (d) => d.dismiss());

  // The list: the first resource is shown; a click shows another.
  await page.goto(`${site.base}/cgi-bin/tandrix.exe`);
  assert.equal(await page.locator("#vv-res-name").textContent(), "Room 1");
  assert.equal(await page.locator("#vv-res-status").textContent(), "Currently Booked");
  assert.equal(await page.locator("#vv-res-desc").textContent(), 'Seats 8, "big" table\r\nSecond floor \u00e9t\u00e9');
  // Links to javascript: addresses run after the click returns: wait for them.
  await page.locator("a.black_link", { hasText: "Car <2>" }).click();
  await page.waitForFunction(() => document.getElementById("vv-res-name").textContent == "Car <2>");
  assert.equal(await page.locator("#vv-res-name").textContent(), "Car <2>");
  assert.equal(await page.locator("#vv-res-status").textContent(), "Currently Available");
  assert.equal(await page.locator("#resourcetable2").getAttribute("class"), "vv-picked");
  await shot("list");

  // Bookings: Car <2> this month; then Room 1, next month, and one booking.
  await page.locator("input[value='View Bookings']").click();
  await page.waitForURL(/page=bookings/);
  assert.equal(await page.locator("select[name=frm_resource_name]").inputValue(), "2");
  await Promise.all([page.waitForNavigation(), page.locator("select[name=frm_resource_name]").selectOption("1")]);
  assert.equal(await page.locator("select[name=frm_resource_name]").inputValue(), "1");
  assert.equal(await page.locator("#compcal select").first().inputValue(), String(now.getMonth() + 1));
  await Promise.all([page.waitForNavigation(), page.locator("a[href='javascript:nextMonth();']").click()]);
  assert.equal(await page.locator("#compcal select").first().inputValue(), String(nm));
  assert.equal(await page.locator("#compcal select").nth(1).inputValue(), String(ny));
  const entry = page.locator("a[href='javascript:showBooking(0);']");
  assert.equal(await entry.textContent(), "10:00am - 12:00pm");
  await Promise.all([page.waitForNavigation(), page.locator("a[href='javascript:prevMonth();']").click()]);
  assert.equal(await page.locator("#compcal select").first().inputValue(), String(now.getMonth() + 1));
  await Promise.all([page.waitForNavigation(), page.locator("a[href='javascript:nextMonth();']").click()]);
  await Promise.all([page.waitForNavigation(), entry.click()]);
  const details = await page.locator(".vv-panel").textContent();
  assert.match(details, /Room 1 Booking/);
  assert.match(details, /Bob <b>/);
  assert.match(details, /Board\s*meeting/);

  // Booking: step 1 picks the resource, step 2 the period.
  await page.goto(`${site.base}/cgi-bin/tandrix.exe?page=nrb1`);
  await page.locator("select[name=frm_resource_name]").selectOption("1");
  await Promise.all([page.waitForNavigation(), page.locator("input[type=submit]").click()]);
  assert.match(page.url(), /page=nrb2/);
  // The end picker follows the start, so only the start is moved on a month.
  const pick = async (cal, ts, hourNumber, move = true) => {
    const shownMonth = () => page.locator(`#${cal} select`).first().inputValue();
    const before = await shownMonth();
    if (move) {
      await page.locator(`#${cal} a[href*='setCalNextMonth']`).click();
      await page.waitForFunction(([id, month]) => document.getElementById(id).getElementsByTagName("select")[0].value != month,
                                 [cal, before]);
    }
    assert.equal(await shownMonth(), String(nm));
    await page.locator(`#${cal} span`, { hasText: /^15$/ }).click();
    await page.locator(`#${ts} span[onclick*='setTime(${ts},this, ${hourNumber},0)']`).click();
  };
  await pick("cal1", "ts1", 12); // 11:00
  await pick("cal2", "ts2", 14, false); // 13:00
  assert.equal(await page.locator("input[name=frm_fromdated]").inputValue(), "15");
  assert.equal(await page.locator("input[name=frm_fromtimeh]").inputValue(), "12");
  await shot("step2");
  await page.locator("input[type=submit]").click();
  // Still step 2, with the warning: 11:00 to 13:00 meets 10:00 to 12:00.
  assert.match(page.url(), /page=nrb2/);
  assert.match(await page.locator("#vv-when-note").textContent(), /already booked for part of that time/);
  // From 12:00, when the other booking ends, it is free.
  await page.locator("#ts1 span[onclick*='setTime(ts1,this, 13,0)']").click();
  await Promise.all([page.waitForNavigation(), page.locator("input[type=submit]").click()]);
  assert.match(page.url(), /page=nrb3/);
  assert.match(await page.locator("#vv-period-text").textContent(), /at 12:00 pm until .* at 1:00 pm/);

  // Step 3: who, and notes; step 4 stores the booking.
  await page.locator("input[name=frm_resource_signoutunder]").fill("Chlo\u00e9");
  await page.locator("textarea[name=frm_resource_notes]").fill("Projector\nplease");
  await Promise.all([page.waitForNavigation(), page.locator("input[type=submit]").click()]);
  assert.match(page.url(), /page=nrb4/);
  const done = await page.locator(".vv-panel").textContent();
  assert.match(done, /Resource :\s*Room 1/);
  assert.match(done, /Signout Under Name :\s*Chlo\u00e9/);
  assert.doesNotMatch(done, /not made/);
  const stored = readFileSync(nextFile).toString("latin1");
  assert.ok(stored.includes(bookingText("Chlo\xe9", "Projector\r\nplease")), "booking stored");

  // The last step leads to the month of the booking.
  await Promise.all([page.waitForNavigation(), page.locator("input[value='View Bookings']").click()]);
  assert.equal(await page.locator("#compcal select").first().inputValue(), String(nm));
  assert.equal(await page.locator("a[href='javascript:showBooking(1);']").textContent(), "12:00pm - 1:00pm");
  await shot("bookings");

  assert.deepEqual(errors, []);
  assert.ok(existsSync(nextFile));
  console.log("resource pages: all checks passed");
} finally {
  await browser.close();
  site.close();
}
