// The web page against the native programs: same seed, same keys, same dump bytes.
// FORMWRIGHT_WEB names the folder with the page (build-web), FORMWRIGHT_BUILD the native
// build tree with formwright-evolve.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { serve, launch, openpage, downloadafter } from "./browser.mjs";

const web = process.env.FORMWRIGHT_WEB;
const build = process.env.FORMWRIGHT_BUILD;
let server;
let browser;
let origin;

before(async () => {
  assert.ok(web && build, "FORMWRIGHT_WEB and FORMWRIGHT_BUILD must name the page's folder and the native build");
  server = await serve(web);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// What formwright-evolve writes as its dump for the arguments given.
function evolvedump(args) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "formwright-dump-"));
  const file = path.join(folder, "ga.txt");
  try {
    execFileSync(path.join(build, "formwright-evolve"), [...args, "--dump", file], { stdio: "ignore" });
    return fs.readFileSync(file);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

test("?seed=5, R and T ten times give formwright-evolve's dump, offered as ga.txt", async () => {
  const errors = [];
  const page = await openpage(browser.context, `${origin}/formwright.html?seed=5`, errors);
  assert.equal(await page.textContent("#seed"), "seed 5");
  await page.keyboard.press("r");
  for (let i = 0; i < 10; ++i) await page.keyboard.press("t");
  const dump = await downloadafter(page, "d");
  assert.equal(dump.name, "ga.txt");
  assert.ok(dump.bytes.equals(evolvedump(["--seed", "5", "--randomize", "-g", "10"])), "the dumps differ");
  assert.deepEqual(errors, []);
  await page.close();
});
