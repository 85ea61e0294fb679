// Generations per second of the page's engine in headless Chromium against the native
// formwright-evolve on one thread, in one sitting: rounds alternate between the two, and
// the native time is less that of a run of no generations (the process's start-up).
// Usage: FORMWRIGHT_WEB=build-web FORMWRIGHT_BUILD=build node tests/web/bench.mjs [GENERATIONS [ROUNDS]]
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { serve, launch, openpage } from "./browser.mjs";

const generations = Number(process.argv[2] ?? 2000);
const rounds = Number(process.argv[3] ?? 3);
const evolve = path.join(process.env.FORMWRIGHT_BUILD, "formwright-evolve");

function nativeseconds(count) {
  const start = process.hrtime.bigint();
  execFileSync(evolve, ["--seed", "5", "--randomize", "-g", String(count), "-t", "1", "--quiet"], { stdio: "ignore" });
  return Number(process.hrtime.bigint() - start) / 1e9;
}

const server = await serve(process.env.FORMWRIGHT_WEB);
const browser = await launch();
const errors = [];
const page = await openpage(browser.context, `http://127.0.0.1:${server.address().port}/formwright.html?seed=5`, errors);
await page.keyboard.press("r");
console.log(`${generations} generations a round, ${rounds} rounds; load ${os.loadavg().map((l) => l.toFixed(1)).join(" ")}`);
for (let round = 1; round <= rounds; ++round) {
  const pageseconds = await page.evaluate((count) => {
    const start = performance.now();
    Module.ccall("page_generations", null, ["number", "number"], [Module.session, count]);
    return (performance.now() - start) / 1000;
  }, generations);
  const native = nativeseconds(generations) - nativeseconds(0);
  const pagerate = generations / pageseconds;
  const nativerate = generations / native;
  console.log(
    `round ${round}: page ${pagerate.toFixed(0)}/s, native ${nativerate.toFixed(0)}/s, page/native ${(pagerate / nativerate).toFixed(2)}`,
  );
}
console.log(errors.length ? `page errors: ${errors.join("; ")}` : "no page errors");
await browser.close();
server.close();
