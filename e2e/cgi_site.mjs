// A temporary install root with the installation set and the given CGI
// programs, served over loopback by a small web server: files of the web
// root, and the programs of cgi-bin run as CGI/1.1 processes in their folder.
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { basename, dirname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";

const source = join(dirname(fileURLToPath(import.meta.url)), "..");

export const chromiumOptions = {
  executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--no-first-run"],
};

// `programs`: paths of built CGI programs (tandrix.exe ...), copied into cgi-bin.
export async function startSite(programs) {
  const root = mkdtempSync(join(tmpdir(), "vv_e2e_"));
  cpSync(join(source, "installset"), root, { recursive: true });
  cpSync(join(source, "installset-defaults"), root, { recursive: true });
  const webRoot = join(root, "Data", "Server", "SvrRoot");
  const cgiBin = join(webRoot, "cgi-bin");
  const names = new Set();
  for (const p of programs) {
    cpSync(p, join(cgiBin, basename(p)));
    names.add(basename(p));
  }

  function runCgi(req, name, body, res) {
    const url = new URL(req.url, "http://localhost");
    const env = { PATH: process.env.PATH, GATEWAY_INTERFACE: "CGI/1.1", REQUEST_METHOD: req.method,
                  QUERY_STRING: url.search.slice(1) };
    if (body.length) env.CONTENT_LENGTH = String(body.length);
    const child = spawn(join(cgiBin, name), [], { cwd: cgiBin, env });
    const out = [];
    child.stdout.on("data", (d) => out.push(d));
    child.stdin.on("error", () => {}); // the program need not read a body
    child.stdin.end(body);
    child.on("close", () => {
      const all = Buffer.concat(out);
      const split = all.indexOf("\r\n\r\n");
      const headers = {};
      for (const line of all.subarray(0, split).toString("latin1").split("\r\n")) {
        const colon = line.indexOf(":");
        headers[line.slice(0, colon)] = line.slice(colon + 1).trim();
      }
      res.writeHead(200, headers);
      res.end(all.subarray(split + 4));
    });
  }

  const server = createServer((req, res) => {
    const chunks = [];
    req.on("data", (d) => chunks.push(d));
    req.on("end", () => {
      const path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
      const program = path.startsWith("/cgi-bin/") ? path.slice("/cgi-bin/".length) : "";
      if (names.has(program)) return runCgi(req, program, Buffer.concat(chunks), res);
      try {
        res.end(readFileSync(join(webRoot, normalize(path).replace(/^(\.\.[/\\])+/, ""))));
      } catch {
        res.writeHead(404).end();
      }
    });
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return {
    root,
    base: `http://127.0.0.1:${server.address().port}`,
    close() {
      server.close();
      rmSync(root, { recursive: true, force: true });
    },
  };
}
