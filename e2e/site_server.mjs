// The site in chromium through our own web server: the headless host runs in
// a temporary install root on a loopback port; the browser opens "/", lands on
// the home page with its welcome message and moves through the tabs.
// Arguments: host program, then the CGI programs to install (homepage.exe ...).
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const source = join(dirname(fileURLToPath(import.meta.url)), "..");
const [host, ...programs] = process.argv.slice(2);

function check(condition, what) {
  if (!condition) throw new Error("failed: " + what);
}

const root = mkdtempSync(join(tmpdir(), "vv_site_"));
cpSync(join(source, "installset"), root, { recursive: true });
cpSync(join(source, "installset-defaults"), root, { recursive: true });
const cgiBin = join(root, "Data", "Server", "SvrRoot", "cgi-bin");
for (const p of programs) cpSync(p, join(cgiBin, basename(p)));
cpSync(host, join(root, "quorl_p1_v1"));

const server = spawn(join(root, "quorl_p1_v1"), ["--headless", "/r", "0", "127.0.0.1"]);
let err = "";
const port = await new Promise((resolve, reject) => {
  server.stderr.on("data", (d) => {
    err += d.toString();
    const m = err.match(/Online \(port (\d+)\)/);
    if (m) resolve(Number(m[1]));
  });
  server.on("exit", () => reject(new Error("server ended: " + err)));
  setTimeout(() => reject(new Error("server did not start: " + err)), 10000);
});

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking"],
});
let failed = null;
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForURL(/cgi-bin\/homepage\.exe$/);
  check((await page.textContent("#welcome")).trim() === "Welcome to the company intranet!", "welcome message");
  check(await page.isVisible('img[src$="System_tab_home_on.gif"]'), "home tab is current");

  await page.click('a[href="help.exe"]');
  await page.waitForURL(/help\.exe$/);
  check(await page.isVisible("#help_schedule"), "help explains the schedule tab");

  // The stylesheet and pictures come from the same server.
  const css = await page.request.get(`http://127.0.0.1:${port}/styles/vv_site.css`);
  check(css.ok() && css.headers()["content-type"] === "text/css", "stylesheet served as text/css");

  if (programs.some((p) => basename(p) === "vorbel.exe")) {
    const answer = await page.goto(`http://127.0.0.1:${port}/cgi-bin/vorbel.exe`);
    check(answer.status() === 200, "schedule page through the server");
    check(await page.isVisible('img[src$="System_tab_vorbel_on.gif"]'), "schedule tab is current");
  }
} catch (e) {
  failed = e;
} finally {
  await browser.close();
  server.kill("SIGTERM");
  const code = await new Promise((resolve) => server.on("exit", (c) => resolve(c)));
  rmSync(root, { recursive: true, force: true });
  if (!failed && code !== 0) failed = new Error("server did not stop cleanly: " + code + "\n" + err);
}
if (failed) {
  console.error(failed.message);
  process.exit(1);
}
console.log("site through the web server: ok");
