// The frame of every page: the server's front page leads home, every tab
// opens its module and is drawn as the current one, each page carries the
// company's name and logo.
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { watchedPage, writeSetting } from "./harness.mjs";

const tabs = [
  ["homepage.exe", "home"], ["mulkett.exe", "directory"], ["vorbel.exe", "schedule"],
  ["tandrix.exe", "resources"], ["saphine.exe", "online"], ["help.exe", "help"],
];

export const checks = [
  ["the front page opens the home page with the welcome text", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/`);
    await page.waitForURL(/homepage\.exe/);
    assert.match(await page.title(), /Larkspur Instruments/);
    assert.match(await page.locator("body").innerText(), /Welcome to the Larkspur Instruments intranet!/);
    assert.deepEqual(page.vvErrors, []);
  }],
  ["every tab opens its page and is shown as the current tab", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/homepage.exe`);
    // Round the bar from the home page and back to it.
    for (const [target] of [...tabs.slice(1), tabs[0]]) {
      // The tab bar links every other tab; the current one is a picture only.
      await Promise.all([page.waitForURL(new RegExp(target.replace(".", "\\.") + "$")),
                         page.locator(`a[href="${target}"]`).first().click()]);
      assert.equal(await page.locator(`a[href="${target}"] img[src*="System_tab_"]`).count(), 0, target);
      assert.equal(await page.locator("img[src*='System_tab_'][src$='_on.gif']").count(), 1, target);
      assert.ok(await page.locator("img[src$='CompanyLogo/DemoLogo.GIF']").isVisible(), target);
      assert.match(await page.locator("body").innerText(), /Larkspur Instruments/, target);
      const others = tabs.filter(([t]) => t !== target);
      for (const [other] of others)
        assert.equal(await page.locator(`a[href="${other}"] img[src*="System_tab_"]`).count(), 1, `${target}: ${other}`);
    }
    assert.deepEqual(page.vvErrors, []);
  }],
  ["the font colours chosen for the site are the colours the browser shows", async ({ root, site, context }) => {
    const file = join(root, "Data", "ProgData", "Configuration", "INI", "server_appearance.dat");
    const before = readFileSync(file);
    try {
      // As the console stores them: $00BBGGRR.
      writeSetting(root, "server_appearance.dat", "HF_C", "$000000C0"); // red 192
      writeSetting(root, "server_appearance.dat", "NF_C", "$00008000"); // green 128
      writeSetting(root, "server_appearance.dat", "MF_C", "clNavy");
      const page = await watchedPage(context);
      await page.goto(`${site.base}/cgi-bin/vorbel.exe?page=details`);
      const colour = (selector) => page.locator(selector).first().evaluate((e) => getComputedStyle(e).color);
      assert.equal(await colour(".heading"), "rgb(192, 0, 0)");
      await page.goto(`${site.base}/cgi-bin/tandrix.exe`);
      assert.equal(await colour("td"), "rgb(0, 128, 0)");
      assert.equal(await colour(".color_style2"), "rgb(0, 0, 128)");
    } finally {
      writeFileSync(file, before);
    }
  }],
];
