// The end-to-end suites of the whole site. Usage:
//   node run.mjs BUILD_DIR SERVER_PROGRAM DEMO_PROGRAM [suite...]
// BUILD_DIR is installed into a fresh temporary root; SERVER_PROGRAM serves
// as quorl_p1_v1 when the build has no console; DEMO_PROGRAM seeds the root.
// Every check runs even when an earlier one fails; the exit code is 1 when
// any failed.
import { launchBrowser, makeRoot, removeRoot, startServer } from "./harness.mjs";

const [build, server, demo, ...only] = process.argv.slice(2);
if (!build || !server || !demo) {
  console.error("usage: node run.mjs BUILD_DIR SERVER_PROGRAM DEMO_PROGRAM [suite...]");
  process.exit(2);
}
const suites = ["frame", "schedule", "resources", "feeds", "directory", "online", "switches", "security"]
  .filter((s) => only.length === 0 || only.includes(s));

// 60 profiles, so that a search has pages to step through.
const root = makeRoot({ build, server, demo, profiles: 60 });
const site = await startServer(root);
const browser = await launchBrowser();
let passed = 0;
const failed = [];
try {
  for (const name of suites) {
    const { checks } = await import(`./${name}.mjs`);
    for (const [title, check] of checks) {
      // A fresh browser context per check: no state carries over.
      const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1100, height: 800 } });
      context.setDefaultTimeout(10000);
      // Outside addresses of demo links never leave the machine.
      await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) => route.fulfill({ body: "outside" }));
      const started = Date.now();
      try {
        await check({ root, site, browser, context });
        passed++;
        console.log(`ok   ${name}: ${title} (${Date.now() - started} ms)`);
      } catch (e) {
        failed.push(`${name}: ${title}`);
        console.log(`FAIL ${name}: ${title}\n${e.stack || e}`);
      } finally {
        await context.close();
      }
    }
  }
} finally {
  await browser.close();
  site.stop();
  removeRoot(root);
}
console.log(`${passed} passed, ${failed.length} failed`);
for (const f of failed) console.log(`  failed: ${f}`);
process.exit(failed.length ? 1 : 0);
