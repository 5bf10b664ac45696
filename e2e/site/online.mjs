// The online resources: the tree opened, a link's details shown and opened,
// a file's details shown and the file downloaded under its original name with
// the bytes stored on the server.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { watchedPage } from "./harness.mjs";

const choose = async (page, name) => {
  await page.locator("a.tlnk", { hasText: name }).click();
  await page.waitForFunction((n) => document.getElementById("info_name").textContent === n, name);
};

// Opens the closed branches above `name` until it is visible.
async function reveal(page, name) {
  const target = page.locator("a.tlnk", { hasText: name });
  for (let round = 0; round < 6 && !(await target.isVisible()); round++) {
    const closed = page.locator("span[letter][state='closed']:visible");
    const n = await closed.count();
    for (let i = 0; i < n; i++) await closed.nth(0).click();
  }
  assert.ok(await target.isVisible(), name);
}

export const checks = [
  ["the tree opens, a link shows its details, a file downloads whole", async ({ root, site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/saphine.exe`);
    for (const folder of ["Company", "Engineering", "Useful Links"])
      assert.equal(await page.locator("#online_tree nobr", { hasText: new RegExp(`^${folder}$`) }).count(), 1, folder);
    // A link: its details, and its address opens in a new window.
    await reveal(page, "C++ Reference");
    await choose(page, "C++ Reference");
    assert.equal(await page.locator("#info_notes").textContent(), "The language and its library.");
    const [popup] = await Promise.all([page.waitForEvent("popup"), page.locator("#info_open").click()]);
    await popup.waitForLoadState();
    assert.equal(popup.url(), "https://en.cppreference.com/");
    await popup.close();
    // A file in a sub-folder: details and download.
    await reveal(page, "Expense Claim");
    await choose(page, "Expense Claim");
    assert.equal(await page.locator("#info_file").textContent(), "expense-claim.csv");
    assert.equal(await page.locator("#info_notes").textContent(), "Fill in and send to accounts.");
    const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#info_download").click()]);
    assert.equal(download.suggestedFilename(), "expense-claim.csv");
    const stored = readFileSync(join(root, "Data", "Online", "OnlineFiles", "File0.csv"));
    assert.deepEqual(readFileSync(await download.path()), stored);
    // A name with a space keeps it.
    await reveal(page, "Holiday Policy");
    await choose(page, "Holiday Policy");
    const [second] = await Promise.all([page.waitForEvent("download"), page.locator("#info_download").click()]);
    assert.equal(second.suggestedFilename(), "holiday policy 2024.txt");
    assert.deepEqual(page.vvErrors, []);
  }],
  ["a folder's name opens and closes it; mail addresses open as they are", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/saphine.exe`);
    const name = page.locator("#online_tree span.tlnk", { hasText: /^Useful Links$/ });
    const row = name.locator("xpath=ancestor::tr[td/span[@state]][1]");
    const expander = row.locator("xpath=td[1]/span[@state]");
    const child = page.locator("a.tlnk", { hasText: "Train Times" });
    assert.equal(await expander.getAttribute("state"), "closed");
    assert.equal(await child.isVisible(), false);
    await name.click();
    assert.equal(await expander.getAttribute("state"), "open");
    assert.equal(await child.isVisible(), true);
    await name.click();
    assert.equal(await expander.getAttribute("state"), "closed");
    assert.equal(await child.isVisible(), false);
    // A mailto: link goes to the mail program as it is, not to a web site.
    assert.equal(await page.evaluate(() => webAddress("mailto:desk@larkspur.example")), "mailto:desk@larkspur.example");
    assert.equal(await page.evaluate(() => webAddress("www.example.com")), "http://www.example.com");
    assert.deepEqual(page.vvErrors, []);
  }],
];
