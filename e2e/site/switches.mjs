// The settings switches the console writes change what the site shows:
// ShowPage hides a module's tab, UserEdit and MakeBooking take away adding
// events and booking, the type switches hide events of their type, and
// DisplayImage hides photographs. Each check puts the switch back.
import assert from "node:assert/strict";
import { readSettings, watchedPage, writeSetting } from "./harness.mjs";

// Runs `body` with `key` of `file` set to `value`, then restores it.
async function withSetting(root, file, key, value, body) {
  const old = readSettings(root, file).find(([k]) => k === key)?.[1] ?? "TRUE";
  writeSetting(root, file, key, value);
  try {
    await body();
  } finally {
    writeSetting(root, file, key, old);
  }
}

const html = async (context, url) => (await (await context.request.get(url)).body()).toString("latin1");

export const checks = [
  ["ShowPage takes a module's tab off every page", async ({ root, site, context }) => {
    const page = await watchedPage(context);
    for (const [file, target] of [["schedule_config.dat", "vorbel.exe"], ["resource_config.dat", "tandrix.exe"],
                                  ["directory_config.dat", "mulkett.exe"], ["online_config.dat", "saphine.exe"]]) {
      await page.goto(`${site.base}/cgi-bin/homepage.exe`);
      assert.equal(await page.locator(`a[href="${target}"]`).count(), 1, target);
      await withSetting(root, file, "ShowPage", "FALSE", async () => {
        for (const program of ["homepage.exe", "help.exe"]) {
          await page.goto(`${site.base}/cgi-bin/${program}`);
          assert.equal(await page.locator(`a[href="${target}"]`).count(), 0, `${target} on ${program}`);
        }
      });
    }
  }],
  ["UserEdit switched off while a user fills the form in: the next step says so", async ({ root, site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/vorbel.exe?page=nse1`);
    await page.selectOption("select[name=frm_event_type]", "1");
    await page.fill("input[name=frm_party_location]", "Canteen");
    await Promise.all([page.waitForNavigation(), page.click("#vv-next input[type=submit]")]);
    await page.locator("#cal1 span", { hasText: /^12$/ }).click();
    await withSetting(root, "schedule_config.dat", "UserEdit", "FALSE", async () => {
      await Promise.all([page.waitForNavigation(), page.click("form[name=vvstep] input[type=submit]")]);
      const text = await page.locator(".vv-content").innerText();
      assert.match(text, /Adding events to the company schedule is switched off\./);
      assert.doesNotMatch(text, /no such month/);
      assert.equal(await page.locator("#compcal").count(), 1);
    });
    assert.deepEqual(page.vvErrors, []);
  }],
  ["UserEdit off: no way to add an event, and a sent event is not stored", async ({ root, site, context }) => {
    const cgi = `${site.base}/cgi-bin/vorbel.exe`;
    assert.match(await html(context, cgi), /vorbel\.exe\?page=nse1/);
    await withSetting(root, "schedule_config.dat", "UserEdit", "FALSE", async () => {
      assert.doesNotMatch(await html(context, cgi), /page=nse1/);
      const d = new Date();
      const answer = await context.request.post(`${cgi}?page=nse4`, {
        headers: { "Content-Type": "application/x-www-form-urlencoded" },
        data: `frm_event_type=3&frm_other_itemname=Sneaky&frm_other_notes=&frm_fromdated=4&frm_fromdatem=${d.getMonth()}` +
              `&frm_fromdatey=${d.getFullYear()}&frm_fromtimeh=10&frm_fromtimem=0&frm_todated=4&frm_todatem=${d.getMonth()}` +
              `&frm_todatey=${d.getFullYear()}&frm_totimeh=11&frm_totimem=0` });
      assert.doesNotMatch(await answer.text(), /has been added/);
    });
    assert.doesNotMatch(await html(context, cgi), /Sneaky/);
  }],
  ["MakeBooking off: no way to book on the resource pages", async ({ root, site, context }) => {
    const cgi = `${site.base}/cgi-bin/tandrix.exe`;
    assert.match(await html(context, cgi), /page=nrb1/);
    await withSetting(root, "resource_config.dat", "MakeBooking", "FALSE", async () => {
      assert.doesNotMatch(await html(context, cgi), /page=nrb1/);
      assert.doesNotMatch(await html(context, `${cgi}?page=bookings`), /page=nrb1/);
    });
  }],
  ["each event-type switch hides the events of its type", async ({ root, site, context }) => {
    const page = await watchedPage(context);
    const cgi = `${site.base}/cgi-bin/vorbel.exe`;
    const titles = { Meeting: "General Meeting", Party: "Birthday Party", PRelease: "Spectra 5 Release",
                     PayDay: "Pay Day", Holiday: "Holiday", Other: "Fire drill" };
    const count = async (title) => {
      await page.goto(cgi);
      return page.locator("#compcal a", { hasText: title }).count();
    };
    for (const [key, title] of Object.entries(titles)) {
      assert.ok(await count(title) >= 1, `${title} shown`);
      await withSetting(root, "schedule_config.dat", key, "FALSE", async () => {
        assert.equal(await count(title), 0, `${title} hidden by ${key}`);
        // The other types stay.
        for (const [other, otherTitle] of Object.entries(titles))
          if (other !== key && otherTitle !== "Holiday") assert.ok(await count(otherTitle) >= 1, `${otherTitle} with ${key} off`);
      });
    }
  }],
  ["DisplayImage off hides the photographs", async ({ root, site, context }) => {
    const page = await watchedPage(context);
    // The profile page is reached by a form post: search and open it each time.
    const openProfile = async () => {
      await page.goto(`${site.base}/cgi-bin/mulkett.exe`);
      await page.fill("#frm_lastname", "Hart");
      await Promise.all([page.waitForNavigation(), page.click("#btn_search")]);
      await Promise.all([page.waitForNavigation(), page.click("text=Amelia Hart")]);
      assert.equal(await page.locator("#profile_name").innerText(), "Amelia Hart");
      return page.locator("img[src*='Images/Profiles/User']").count();
    };
    assert.equal(await openProfile(), 1);
    await withSetting(root, "directory_config.dat", "DisplayImage", "FALSE", async () => {
      assert.equal(await openProfile(), 0);
    });
  }],
];
