// Hostile input against the running site. Script put into every field a user
// can fill (stored in events and bookings, or reflected from form fields and
// query parameters of every page the site links to) never runs in the
// browser: no dialog opens, the marker it would set stays unset, and no
// element it would make appears. Requests for paths outside the web root, in
// every encoding, never return a byte from outside it.
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { formEncode, rawRequest, watchedPage, writeSetting } from "./harness.mjs";
import { putText } from "../cgi_site.mjs";

const payloads = [
  "<script>window.__vv_xss=1</script>",
  "\"><img src=x onerror=window.__vv_xss=1>",
  "'><img src=x onerror=window.__vv_xss=1>",
  "';window.__vv_xss=1;//",
  "\";window.__vv_xss=1;//",
  "</textarea><svg onload=alert(1)>",
  "<SERVERVALUE@QUERY><SERVERTAG@INCLUDE>..\\..\\..\\..\\secret.txt</SERVERTAG@INCLUDE>",
];

// Values that land in a script string inside an attribute
// (href="javascript:sendEmail('...')", onmouseover="showComment('...')"):
// each breaks out of the attribute, the string, or the percent-decoded
// javascript: address.
const inAttribute = [
  "m\" autofocus onfocus=alert(document.domain) y=\"",
  "m\" autofocus onfocus=window.__vv_xss=1 y=\"",
  "m' autofocus onfocus=window.__vv_xss=1 y='",
  "x');window.__vv_xss=1;('",
  "x%27);window.__vv_xss=1;(%27",
  "x\\');window.__vv_xss=1;//",
];

// For the reflected checks: every payload at once in one value (each breaks
// out of a different context), and the two plainest ones alone.
const reflected = [payloads.join(" "), payloads[0], payloads[1]];

// Nothing ran and nothing was made.
async function assertInert(page, what) {
  await page.waitForTimeout(50); // an image's error handler runs after load
  assert.deepEqual(page.vvDialogs, [], `${what}: a dialog opened`);
  assert.equal(await page.evaluate(() => window.__vv_xss), undefined, `${what}: injected script ran`);
  const made = await page.evaluate(() =>
    document.querySelectorAll("img[src='x'], svg[onload]").length +
    [...document.scripts].filter((s) => /^\s*(window\.__vv_xss=1|alert\(1\))\s*$/.test(s.textContent)).length);
  assert.equal(made, 0, `${what}: injected elements`);
  assert.doesNotMatch(await page.content(), /VV-SECRET-OUTSIDE-WEBROOT/, `${what}: a file outside the web root`);
}

// A form post from the browser, as a page of the site would send it.
async function post(page, base, action, fields) {
  // Any page of the site's own origin will do: the server's "not found" page.
  await page.goto(`${base}/vv-e2e-form-launcher`);
  await Promise.all([page.waitForNavigation(), page.evaluate(([a, f]) => {
    const form = document.createElement("form");
    form.method = "post";
    form.action = a;
    form.acceptCharset = "windows-1252";
    for (const [k, v] of f) {
      const input = document.createElement("textarea");
      input.name = k;
      input.value = v;
      form.appendChild(input);
    }
    document.body.appendChild(form);
    form.submit();
  }, [action, fields])]);
}

// The site's pages: the programs' own pages and every page they link to or
// post to, each with the names of the fields its forms hold.
async function crawl(page, base) {
  const seen = new Map(); // "program?page=x" -> Set of field names
  // The programs, and the pages their scripts post to (no plain link leads there).
  const queue = ["homepage.exe", "vorbel.exe", "tandrix.exe", "mulkett.exe", "saphine.exe", "help.exe",
                 "vorbel.exe?page=details", "tandrix.exe?page=details", "mulkett.exe?page=profile"];
  const key = (url) => {
    const u = new URL(url, `${base}/cgi-bin/`);
    if (!u.pathname.startsWith("/cgi-bin/") || !u.pathname.endsWith(".exe")) return null;
    return u.pathname.slice(9) + (u.searchParams.get("page") ? `?page=${u.searchParams.get("page")}` : "");
  };
  while (queue.length && seen.size < 60) {
    const target = queue.shift();
    if (seen.has(target)) continue;
    await page.goto(`${base}/cgi-bin/${target}`);
    const found = await page.evaluate(() => ({
      links: [...document.querySelectorAll("a[href]")].map((a) => a.href),
      actions: [...document.forms].map((f) => f.action),
      fields: [...document.querySelectorAll("input[name], select[name], textarea[name]")].map((e) => e.name),
    }));
    seen.set(target, new Set(found.fields));
    for (const url of [...found.links, ...found.actions]) {
      const k = key(url);
      // A calendar feed is no page (a browser downloads it): nothing in it runs.
      if (k && !k.endsWith("?page=ics") && !seen.has(k) && !queue.includes(k)) queue.push(k);
    }
  }
  return seen;
}

const now = new Date();
const Y = now.getFullYear(), M = now.getMonth() + 1;
const next = new Date(Y, M, 1); // next month, for bookings that meet no other
const eventDates = `&frm_fromdated=11&frm_fromdatem=${M - 1}&frm_fromdatey=${Y}&frm_fromtimeh=10&frm_fromtimem=0` +
                   `&frm_todated=11&frm_todatem=${M - 1}&frm_todatey=${Y}&frm_totimeh=11&frm_totimem=0`;

export const checks = [
  ["script stored in events and bookings never runs", async ({ site, context }) => {
    const page = await watchedPage(context);
    const send = (url, body) => context.request.post(url, {
      headers: { "Content-Type": "application/x-www-form-urlencoded" }, data: body });
    const eventFields = [
      ["0", ["frm_meeting_with", "frm_meeting_location", "frm_meeting_notes"]],
      ["1", ["frm_party_time", "frm_party_location", "frm_party_notes"]],
      ["2", ["frm_prelease_productname", "frm_prelease_version", "frm_prelease_notes"]],
      ["3", ["frm_other_itemname", "frm_other_notes"]],
    ];
    let stored = 0;
    for (const p of payloads) {
      for (const [type, names] of eventFields) {
        const fields = Object.fromEntries(names.map((n) => [n, p]));
        const text = await (await send(`${site.base}/cgi-bin/vorbel.exe?page=nse4`,
                                       `frm_event_type=${type}&${formEncode(fields)}${eventDates}`)).text();
        if (/has been added/.test(text)) stored++;
      }
    }
    assert.equal(stored, payloads.length * eventFields.length, "every hostile event stored as text");
    for (const [i, p] of payloads.entries()) {
      const day = 1 + i;
      const body = `frm_resource_name=2&frm_fromdated=${day}&frm_fromdatem=${next.getMonth()}&frm_fromdatey=${next.getFullYear()}` +
                   `&frm_fromtimeh=10&frm_fromtimem=0&frm_todated=${day}&frm_todatem=${next.getMonth()}` +
                   `&frm_todatey=${next.getFullYear()}&frm_totimeh=11&frm_totimem=0&` +
                   formEncode({ frm_resource_signoutunder: p, frm_resource_notes: p });
      const text = await (await send(`${site.base}/cgi-bin/tandrix.exe?page=nrb4`, body)).text();
      assert.doesNotMatch(text, /not made/, p);
    }
    // The month and every event's details.
    await page.goto(`${site.base}/cgi-bin/vorbel.exe`);
    await assertInert(page, "month view");
    const events = await page.locator("#compcal a[href^='javascript:showEvent(']").evaluateAll((links) =>
      [...new Set(links.map((a) => Number(/showEvent\((\d+)\)/.exec(a.getAttribute("href"))[1])))]);
    assert.ok(events.length >= 28);
    for (const i of events) {
      await post(page, site.base, "/cgi-bin/vorbel.exe?page=details",
                 [["frm_month", String(M)], ["frm_year", String(Y)], ["frm_event", String(i)]]);
      assert.equal(await page.locator(".vv-content span.heading").count(), 1, `event ${i} shown`);
      await assertInert(page, `event ${i}`);
    }
    // The bookings month, every booking's details and the list.
    const month = `frm_resourceindex=2&frm_month=${next.getMonth() + 1}&frm_year=${next.getFullYear()}`;
    await post(page, site.base, "/cgi-bin/tandrix.exe?page=bookings", [...new URLSearchParams(month).entries()]);
    await assertInert(page, "bookings month");
    const bookings = await page.locator("a[href^='javascript:showBooking(']").count();
    assert.equal(bookings, payloads.length);
    for (let i = 0; i < bookings; i++) {
      await post(page, site.base, "/cgi-bin/tandrix.exe?page=details",
                 [...new URLSearchParams(`${month}&frm_bookingindex=${i}`).entries()]);
      await assertInert(page, `booking ${i}`);
    }
    await page.goto(`${site.base}/cgi-bin/tandrix.exe`);
    await assertInert(page, "resource list");
  }],
  ["script stored in profiles and skills never runs, in attributes or script strings", async ({ root, site, context }) => {
    // Hostile profiles appended to the directory for this check, and put back after it.
    const db = join(root, "Data", "Profiles", "DataBase");
    const usersFile = join(db, "MasterUser.dat"), skillsFile = join(db, "Skills.dat");
    const [users, skills] = [readFileSync(usersFile), readFileSync(skillsFile)];
    const values = [...inAttribute, ...payloads];
    const records = values.map((v, i) => {
      const r = Buffer.alloc(7248);
      putText(r, 0, 25, "Hostile");
      putText(r, 52, 50, `Person${i}`);
      putText(r, 1447, 100, v); // e-mail
      putText(r, 1670, 100, v); // messenger
      putText(r, 1784, 50, v.slice(0, 50)); // a skill
      putText(r, 1784 + 51, 50, "END LIST");
      return r;
    });
    writeFileSync(usersFile, Buffer.concat([users, ...records]));
    writeFileSync(skillsFile, Buffer.concat([skills, Buffer.from(
      values.map((v) => `SKILL:${v.slice(0, 50)}\r\n${v}\r\n`).join(""), "latin1")]));
    const config = join(root, "Data", "ProgData", "Configuration", "INI", "directory_config.dat");
    const settings = readFileSync(config);
    for (const key of ["Email", "MSNMessenger", "Skills"]) writeSetting(root, "directory_config.dat", key, "TRUE");
    try {
      const page = await watchedPage(context);
      await post(page, site.base, "/cgi-bin/mulkett.exe?page=searchlist", [["frm_firstname", "Hostile"], ["frm_index", "0"]]);
      await assertInert(page, "search results");
      const numbers = await page.locator("a[href^='javascript:loadProfile(']").evaluateAll((links) =>
        links.map((a) => Number(/loadProfile\((\d+)\)/.exec(a.getAttribute("href"))[1])));
      assert.equal(numbers.length, values.length);
      // Each row's mail link hands the stored address to the page's script unchanged.
      await page.evaluate(() => { window.sendEmail = (a) => { window.__vv_mailed = (window.__vv_mailed || []).concat([a]); }; });
      for (const link of await page.locator("a[href^='javascript:sendEmail(']").all()) await link.click();
      await assertInert(page, "search result mail links");
      assert.deepEqual(await page.evaluate(() => window.__vv_mailed), values);
      for (const [k, n] of numbers.entries()) {
        await post(page, site.base, "/cgi-bin/mulkett.exe?page=profile", [["frm_index", String(n)]]);
        await page.locator("[onmouseover^='javascript:showComment(']").first().hover();
        await assertInert(page, `profile ${n}`);
        assert.equal(await page.locator("#td_comments").textContent(), values[k], `profile ${n}: the skill's comment`);
        await page.evaluate(() => { window.sendEmail = (a) => { window.__vv_mailed = (window.__vv_mailed || []).concat([a]); }; });
        for (const link of await page.locator("a[href^='javascript:sendEmail(']").all()) await link.click();
        await assertInert(page, `profile ${n} mail links`);
        assert.deepEqual(await page.evaluate(() => window.__vv_mailed), [values[k], values[k], values[k], values[k]]);
      }
    } finally {
      writeFileSync(usersFile, users);
      writeFileSync(skillsFile, skills);
      writeFileSync(config, settings);
    }
  }],
  ["script stored in resources and the online tree never runs, in attributes or script strings", async ({ root, site, context }) => {
    const values = [...inAttribute, ...payloads];
    const list = join(root, "Data", "Resources", "DataBase", "ResourceMaster.dat");
    const tree = join(root, "Data", "Online", "StructureData", "tv2.dat");
    const [listBefore, treeBefore] = [readFileSync(list), readFileSync(tree)];
    const first = listBefore.length / 1309 + 1; // the pages' number of the first hostile resource
    writeFileSync(list, Buffer.concat([listBefore, ...values.map((v, i) => {
      const r = Buffer.alloc(1309);
      putText(r, 0, 100, v);
      putText(r, 101, 100, `${i}${v}`); // names stay unique
      putText(r, 353, 200, `Data\\Server\\SvrRoot\\Images\\Resources\\${v}`);
      putText(r, 554, 250, v);
      return r;
    })]));
    const f = (k, v) => `\xa1${k}\xa1${v}`;
    const nodes = values.map((v, i) => `\t${f("sort", `zz${i}!`)}${f("name", v)}${f("type", i % 2 ? "link" : "file")}` +
      f("url", v) + f("filename", "Data\\Online\\OnlineFiles\\File0.csv") + f("filenamegif", v) +
      f("ofilename", v) + f("icon", "") + f("fsize", v) + f("notes", v) + "\r\n").join("");
    writeFileSync(tree, Buffer.concat([treeBefore, Buffer.from(nodes, "latin1")]));
    try {
      const page = await watchedPage(context);
      await page.goto(`${site.base}/cgi-bin/tandrix.exe`);
      await assertInert(page, "resource list");
      for (let n = first; n < first + values.length; n++) {
        await page.locator(`a[href='javascript:selectResource(${n});']`).last().evaluate((a) => a.click());
        await page.waitForFunction((n) => vvPicked == n, n);
        assert.equal(await page.locator("#vv-res-name").textContent(), `${n - first}${values[n - first]}`);
        assert.equal(await page.locator("#vv-res-desc").textContent(), values[n - first]);
      }
      await assertInert(page, "resource list, each resource chosen");
      for (let n = first; n < first + values.length; n++) {
        await post(page, site.base, "/cgi-bin/tandrix.exe?page=bookings", [["frm_resourceindex", String(n)]]);
        await assertInert(page, `bookings of resource ${n}`);
        // The Who step names the resource.
        await post(page, site.base, "/cgi-bin/tandrix.exe?page=nrb3", [["frm_resource_name", String(n)]]);
        assert.equal(await page.locator("#vv-resource-name").textContent(), `${n - first}${values[n - first]}`);
        await assertInert(page, `booking step 3 of resource ${n}`);
      }
      await page.goto(`${site.base}/cgi-bin/saphine.exe`);
      await assertInert(page, "online tree");
      const hostile = page.locator("a.tlnk[href^='javascript:showNode(']");
      for (let i = await hostile.count() - values.length, k = 0; k < values.length; i++, k++) {
        await hostile.nth(i).evaluate((a) => a.click()); // hidden in a closed branch or not
        assert.equal(await page.locator("#info_name").textContent(), values[k]);
      }
      await assertInert(page, "online tree, each node shown");
    } finally {
      writeFileSync(list, listBefore);
      writeFileSync(tree, treeBefore);
    }
  }],
  ["script in any field or query parameter of any page never runs", async ({ site, context }) => {
    const page = await watchedPage(context);
    const pages = await crawl(page, site.base);
    assert.ok(pages.size >= 20, `only ${pages.size} pages found`);
    console.log(`     ${pages.size} pages: ${[...pages.keys()].join(" ")}`);
    const always = ["frm_month", "frm_year", "frm_event", "frm_resourceindex", "frm_bookingindex", "frm_index"];
    for (const [target, names] of pages) {
      const fields = [...new Set([...names, ...always])];
      for (const p of reflected) {
        const query = `${target}${target.includes("?") ? "&" : "?"}${formEncode(Object.fromEntries(fields.map((n) => [n, p])))}`;
        await page.goto(`${site.base}/cgi-bin/${query}`);
        await assertInert(page, `GET ${target} with ${p}`);
        await post(page, site.base, `/cgi-bin/${target}`, fields.map((n) => [n, p]));
        await assertInert(page, `POST ${target} with ${p}`);
      }
    }
  }],
  ["no path in any encoding reaches outside the web root", async ({ root, site }) => {
    const secret = "VV-SECRET-OUTSIDE-WEBROOT";
    writeFileSync(join(root, "secret.txt"), secret);
    writeFileSync(join(root, "Data", "secret.txt"), secret);
    const ups = ["../", "..\\", "%2e%2e/", "%2e%2e%2f", "..%2f", "..%5c", "%2e%2e%5c", "%252e%252e%252f",
                 "..%c0%af", "%c0%ae%c0%ae/", ".%2e/", "%2e./", "....//", "..;/", "..%00/", "..%255c", "%u002e%u002e/"];
    const starts = ["/", "/cgi-bin/", "/Images/", "/cgi-bin/vorbel.exe/", "/cgi-bin/saphine.exe/", "//", "/./"];
    const targets = [["secret.txt", 3], ["Data/secret.txt", 3], ["etc/passwd", 12]];
    const paths = [];
    for (const up of ups)
      for (const start of starts)
        for (const [file, depth] of targets)
          for (let n = 1; n <= depth + 1; n++) paths.push(start + up.repeat(n) + file);
    paths.push("/etc/passwd", "//etc/passwd", "/%2fetc%2fpasswd", "/C:\\secret.txt", "\\..\\secret.txt",
               "/cgi-bin/..\\..\\..\\..\\secret.txt", "/cgi-bin/%2e%2e/%2e%2e/%2e%2e/%2e%2e/secret.txt",
               "/cgi-bin/vorbel.exe?page=..\\..\\..\\..\\secret.txt", "/cgi-bin/saphine.exe?../../../../secret.txt");
    const leaked = [];
    for (const path of paths) {
      for (const method of ["GET", "HEAD", "POST"]) {
        const answer = (await rawRequest(site.port, `${method} ${path} HTTP/1.0\r\nContent-Length: 0\r\n\r\n`)).toString("latin1");
        if (answer.includes(secret) || answer.includes("root:x:0:0")) leaked.push(`${method} ${path}`);
      }
    }
    assert.deepEqual(leaked, []);
    // The server still answers normally afterwards.
    const ok = (await rawRequest(site.port, "GET /index.html HTTP/1.0\r\n\r\n")).toString("latin1");
    assert.match(ok, /^HTTP\/1\.0 200/);
  }],
];
