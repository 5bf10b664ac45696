// The employee directory: a search paged through, a profile opened with its
// photograph and stepped to the next one, and the e-mail helper filled.
import assert from "node:assert/strict";
import { watchedPage } from "./harness.mjs";

const rows = (page) => page.locator("tr.search_row_c1, tr.search_row_c2");

export const checks = [
  ["a search is paged, a profile opened and stepped through", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/mulkett.exe`);
    await page.fill("#frm_company", "larkspur");
    await Promise.all([page.waitForNavigation(), page.click("#btn_search")]);
    assert.match(await page.content(), /60 Employees Match From 60/);
    assert.equal(await rows(page).count(), 25);
    const pageLinks = page.locator("a.search_page_numbers_link");
    assert.equal(await pageLinks.count(), 2);
    await Promise.all([page.waitForNavigation(), pageLinks.filter({ hasText: /^3$/ }).click()]);
    assert.equal(await rows(page).count(), 10);
    assert.match(await page.locator("td.search_page_numbers b").innerText(), /^3$/);
    await Promise.all([page.waitForNavigation(), page.locator("a.search_page_numbers_link", { hasText: /^2$/ }).click()]);
    assert.equal(await rows(page).count(), 25);

    // A profile from the results, with its photograph and fields.
    await Promise.all([page.waitForNavigation(), page.click("text=Chiara3 Lund")]);
    assert.equal(await page.locator("#profile_name").innerText(), "Chiara3 Lund");
    const body = await page.locator("body").innerText();
    for (const part of [/Senior Physicist/, /chiara3\.lund@larkspur\.example/, /Desk/, /First Aider/, /Optics/])
      assert.match(body, part);
    const photo = page.locator("img[src*='Images/Profiles/User']");
    assert.equal(await photo.count(), 1);
    assert.ok(await photo.evaluate((img) => img.complete && img.naturalWidth === 120), "photograph loads");
    // The arrow to the next record.
    const next = await page.locator("a[href^='javascript:loadProfile(']").evaluateAll((links) =>
      links.map((a) => Number(/loadProfile\((\d+)\)/.exec(a.getAttribute("href"))[1])));
    const forward = Math.max(...next);
    await Promise.all([page.waitForNavigation(), page.click(`a[href='javascript:loadProfile(${forward});']`)]);
    assert.equal(await page.locator("#profile_name").innerText(), "Dmitri3 Orlov");
    assert.deepEqual(page.vvErrors, []);
  }],
  ["the e-mail helper is filled from the employee list", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/mulkett.exe`);
    await page.click("text=Employee List");
    await page.waitForSelector("#btn_mail");
    assert.ok(await page.locator("#btn_mail").isDisabled());
    const options = await page.locator("select[name=frm_employeelist] option").allInnerTexts();
    assert.equal(options.length, 60);
    await page.selectOption("select[name=frm_employeelist]", ["1", "2"]);
    assert.ok(await page.locator("#btn_mail").isEnabled());
    await Promise.all([page.waitForNavigation(), page.click("#btn_mail")]);
    assert.equal(await page.locator("#to_cell select").inputValue(), "bruno.castell@larkspur.example");
    await page.fill("#mail_subject", "Lab tour & lunch");
    await page.evaluate(() => { window.openMailProgram = (url) => { window.mailed = url; }; });
    await page.click("#btn_send");
    assert.equal(await page.evaluate(() => window.mailed),
                 "mailto:bruno.castell@larkspur.example?cc=chiara.lund@larkspur.example&subject=Lab%20tour%20%26%20lunch");
    assert.deepEqual(page.vvErrors, []);
  }],
  ["back to the results returns to the page the profile was opened from", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/mulkett.exe`);
    await page.fill("#frm_company", "larkspur");
    await Promise.all([page.waitForNavigation(), page.click("#btn_search")]);
    await Promise.all([page.waitForNavigation(),
                       page.locator("a.search_page_numbers_link", { hasText: /^3$/ }).click()]);
    const name = await page.locator("a.search_page_prof_link").first().innerText();
    await Promise.all([page.waitForNavigation(), page.locator("a.search_page_prof_link").first().click()]);
    assert.equal(await page.locator("#profile_name").innerText(), name);
    // Stepping to the next profile keeps the page too.
    await Promise.all([page.waitForNavigation(), page.locator("a[href^='javascript:loadProfile(']").last().click()]);
    await Promise.all([page.waitForNavigation(), page.click("text=Back to the results")]);
    assert.match(await page.locator("td.search_page_numbers b").innerText(), /^3$/);
    assert.equal(await rows(page).count(), 10);
    assert.deepEqual(page.vvErrors, []);
  }],
  ["the e-mail helper sends to every chosen employee and to a typed address", async ({ site, context }) => {
    const page = await watchedPage(context);
    await page.goto(`${site.base}/cgi-bin/mulkett.exe?page=list`);
    const list = page.locator("select[name=frm_employeelist]");
    await list.selectOption(["1", "2", "3"]);
    const chosen = await list.evaluate((l) => [...l.selectedOptions].map((o) => o.textContent));
    await Promise.all([page.waitForNavigation(), page.click("#btn_mail")]);
    const addresses = await page.locator("#to_cell select option:checked, tr.CC_Gen_row select option:checked")
      .evaluateAll((options) => options.map((o) => o.value).filter((v) => v));
    assert.equal(addresses.length, 3, chosen.join(", "));
    // "Other" in the To row, and an outside address typed there.
    await page.locator("#to_cell input[type=button]").click();
    await page.locator("#to_cell input[name=frm_TO_Other]").fill("auditor@outside.example");
    await page.evaluate(() => { window.openMailProgram = (url) => { window.mailed = url; }; });
    await page.click("#btn_send");
    const mailed = await page.evaluate(() => window.mailed);
    for (const a of [...addresses, "auditor@outside.example"]) assert.ok(mailed.includes(a), `${a} in ${mailed}`);
    assert.equal(mailed, `mailto:${addresses[0]},auditor@outside.example?cc=${addresses.slice(1).join(",")}`);
    assert.deepEqual(page.vvErrors, []);
  }],
];
