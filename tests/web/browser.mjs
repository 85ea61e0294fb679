// The page in a real browser: a static server over build-web/ on a free port and Debian's
// Chromium driven through playwright-core, with a profile of its own each time.
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// Serves the files of folder; anything else is 404.
export function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, "http://localhost").pathname);
    const file = path.join(folder, name);
    if (!fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(name)] ?? "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Chromium from PATH, as Debian installs it; the sandbox needs a user other than root.
export async function launch() {
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "formwright-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    // WebGL on the software renderer, the only one a machine without a GPU has.
    "--enable-unsafe-swiftshader",
  ];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    args,
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    acceptDownloads: true,
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Makes the page's animation frames wait until stepframes(page, n) lets n of them run,
// so a test sees the frames it asks for and no others.
const heldframes = () => {
  const waiting = [];
  window.requestAnimationFrame = (callback) => waiting.push(callback);
  window.runframes = (n) => {
    for (let i = 0; i < n && waiting.length > 0; ++i) waiting.shift()(performance.now());
  };
};

export async function holdframes(page) {
  await page.addInitScript(heldframes);
}

export async function stepframes(page, n) {
  await page.evaluate((count) => window.runframes(count), n);
}

// The canvas's pixels as a PNG, read from its drawing buffer (the page's own elements
// beside it are not in the picture).
export async function canvaspng(page) {
  const url = await page.evaluate(() => document.getElementById("canvas").toDataURL("image/png"));
  return Buffer.from(url.slice(url.indexOf(",") + 1), "base64");
}

// Opens the page at the query given and waits until it shows its seed; errors the page
// reports on its console or throws are collected in errors.
export async function openpage(context, address, errors, options = {}) {
  const page = await context.newPage();
  if (options.size) await page.setViewportSize(options.size);
  if (options.held) await holdframes(page);
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(address);
  await page.waitForFunction(() => document.getElementById("seed")?.textContent.startsWith("seed "), null, { polling: 50 });
  return page;
}

// Presses key on the page and returns the bytes of the download it starts.
export async function downloadafter(page, key) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press(key)]);
  const stream = await download.createReadStream();
  const chunks = [];
  for await (const chunk of stream) chunks.push(chunk);
  return { name: download.suggestedFilename(), bytes: Buffer.concat(chunks) };
}
