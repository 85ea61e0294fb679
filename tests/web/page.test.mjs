// The web page against the native programs: same seed and keys give the same dump bytes
// and the same settings changes, and the first frame looks like the window's snapshot.
// FORMWRIGHT_WEB names the folder with the page (build-web), FORMWRIGHT_BUILD the native
// build tree with formwright and formwright-evolve.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { serve, launch, openpage, downloadafter, stepframes, canvaspng } from "./browser.mjs";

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

// Runs a native program with --out-style file arguments in a folder of its own and
// returns the bytes of the file it wrote.
function nativefile(program, args) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "formwright-native-"));
  try {
    execFileSync(path.join(build, program), args(folder), { stdio: "ignore" });
    return fs.readFileSync(path.join(folder, "out"));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function pagestate(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall("page_state", "string", ["number"], [Module.session])));
}

test("?seed=5, R and T ten times give formwright-evolve's dump, offered as ga.txt", async () => {
  const errors = [];
  const page = await openpage(browser.context, `${origin}/formwright.html?seed=5`, errors);
  assert.equal(await page.textContent("#seed"), "seed 5");
  await page.keyboard.press("r");
  for (let i = 0; i < 10; ++i) await page.keyboard.press("t");
  const dump = await downloadafter(page, "d");
  assert.equal(dump.name, "ga.txt");
  const expected = nativefile("formwright-evolve", (folder) => [
    "--seed", "5", "--randomize", "-g", "10", "--dump", path.join(folder, "out"),
  ]);
  assert.ok(dump.bytes.equals(expected), "the dumps differ");
  assert.deepEqual(errors, []);
  await page.close();
});

test("save gives formwright-evolve's --save file; a loaded file goes on as it does there", async () => {
  const errors = [];
  const page = await openpage(browser.context, `${origin}/formwright.html?seed=5`, errors);
  await page.keyboard.press("r");
  for (let i = 0; i < 10; ++i) await page.keyboard.press("t");
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save")]);
  assert.equal(download.suggestedFilename(), "formwright-run.json");
  const saved = fs.readFileSync(await download.path());
  const expected = nativefile("formwright-evolve", (folder) => [
    "--seed", "5", "--randomize", "-g", "10", "--save", path.join(folder, "out"),
  ]);
  // The page's frames turn the scene while rotation is on, formwright-evolve draws none:
  // the files differ in that angle and so in the checksum over the whole. The run's
  // history series is the tool's, a row for each generation and key R named.
  const unturned = (bytes) => {
    const run = JSON.parse(bytes.toString());
    delete run.settings.rotz;
    delete run.checksum;
    return run;
  };
  assert.deepEqual(unturned(saved), unturned(expected), "the saved files differ");
  assert.equal(unturned(saved).history_series.rows.length, 10);
  // Its own checksum holds: formwright-evolve loads it.
  execFileSync(path.join(build, "formwright-evolve"), ["--load", await download.path(), "-g", "0", "-q"], {
    stdio: "ignore",
  });

  // Another run, loaded from the disk: the page takes its seed and goes on as --load does.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "formwright-load-"));
  try {
    const file = path.join(folder, "run.json");
    execFileSync(path.join(build, "formwright-evolve"), ["--seed", "7", "--randomize", "-g", "4", "--save", file], {
      stdio: "ignore",
    });
    await page.setInputFiles("#file", file);
    await page.waitForFunction(() => document.getElementById("seed").textContent === "seed 7", null, { polling: 50 });
    for (let i = 0; i < 3; ++i) await page.keyboard.press("t");
    const dump = await downloadafter(page, "d");
    const goneon = nativefile("formwright-evolve", (out) => ["--load", file, "-g", "3", "--dump", path.join(out, "out")]);
    assert.ok(dump.bytes.equals(goneon), "the dumps after loading differ");
    // Saved, the loaded run's series goes on with the rows of the generations bred here.
    const [again] = await Promise.all([page.waitForEvent("download"), page.click("#save")]);
    const resumed = nativefile("formwright-evolve", (out) => ["--load", file, "-g", "3", "--save", path.join(out, "out")]);
    const series = unturned(fs.readFileSync(await again.path())).history_series;
    assert.deepEqual(series, unturned(resumed).history_series, "the series after loading differs from the tool's");
    const loaded = JSON.parse(fs.readFileSync(file).toString()).history_series;
    assert.deepEqual(series.rows.slice(0, loaded.rows.length), loaded.rows);
    assert.deepEqual(series.rows.slice(loaded.rows.length).map((row) => row[0]), [5, 6, 7]);

    // A file that is no population file changes nothing and says why.
    const before = await pagestate(page);
    const bad = path.join(folder, "bad.json");
    fs.writeFileSync(bad, '{"format": "something else"}');
    await page.setInputFiles("#file", bad);
    await page.waitForFunction(() => document.getElementById("message").textContent.startsWith("bad.json: "), null, {
      polling: 50,
    });
    const after = await pagestate(page);
    delete before.rotz, delete after.rotz;  // the frames in between turned the scene
    assert.deepEqual(after, before);
    assert.equal(await page.textContent("#seed"), "seed 7");
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  assert.deepEqual(errors, []);
  await page.close();
});

// WebGL rasterises with another renderer than the desktop's Mesa: edges of triangles and
// lines fall on a few other pixels and colours round differently by a level or two. So at
// most 0.5% of the pixels may differ by more than 8 levels in a channel (measured: 0.04%),
// and of the pixels either picture draws black (the panels' text, the diagram's axes and
// labels) at most 0.1%, which holds the texts to the same places.
// The page opened at one size, and a page made larger before its first frame, which then
// follows the new size as a resized window does.
const framecases = [
  { name: "800x600", opened: { width: 800, height: 600 }, size: { width: 800, height: 600 } },
  { name: "resized to 1024x640", opened: { width: 640, height: 480 }, size: { width: 1024, height: 640 } },
];

for (const { name, opened, size } of framecases)
test(`the first frame matches formwright --snapshot of the same size: ${name}`, async () => {
  const errors = [];
  const page = await openpage(browser.context, `${origin}/formwright.html?seed=5`, errors, { size: opened, held: true });
  if (size.width !== opened.width) {
    await page.setViewportSize(size);
    // The page's resize handler sizes the canvas and queues the message the frame takes.
    await page.waitForFunction((width) => document.getElementById("canvas").width === width, size.width, {
      polling: 50,
    });
  }
  await stepframes(page, 1);
  const shown = await canvaspng(page);
  const expected = nativefile("formwright", (folder) => [
    "--snapshot", path.join(folder, "out"), "--size", `${size.width}x${size.height}`,
  ]);
  const counts = await page.evaluate(
    async ([a, b]) => {
      const pixels = async (base64) => {
        const image = new Image();
        image.src = "data:image/png;base64," + base64;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        return context.getImageData(0, 0, image.width, image.height);
      };
      const [p, q] = [await pixels(a), await pixels(b)];
      if (p.width !== q.width || p.height !== q.height) return null;
      let differ = 0, black = 0, blackdiffer = 0;
      for (let i = 0; i < p.data.length; i += 4) {
        let most = 0;
        for (let k = 0; k < 3; ++k) most = Math.max(most, Math.abs(p.data[i + k] - q.data[i + k]));
        const isblack = (d) => d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0;
        if (most > 8) ++differ;
        if (isblack(p.data) || isblack(q.data)) {
          ++black;
          if (most > 8) ++blackdiffer;
        }
      }
      return { total: p.data.length / 4, differ, black, blackdiffer };
    },
    [shown.toString("base64"), expected.toString("base64")],
  );
  assert.ok(counts, "the pictures differ in size");
  assert.ok(counts.black > 1000, `too few black pixels (${counts.black}): the text is missing`);
  assert.ok(counts.differ <= counts.total * 0.005, `${counts.differ} of ${counts.total} pixels differ`);
  assert.ok(counts.blackdiffer <= counts.black * 0.001, `${counts.blackdiffer} of ${counts.black} black pixels differ`);
  if (process.env.FORMWRIGHT_SCREENSHOT && size.width === opened.width) fs.writeFileSync(process.env.FORMWRIGHT_SCREENSHOT, shown);
  assert.deepEqual(errors, []);
  await page.close();
});

// The scene's turn per frame while rotation is on (geometry/settings.cpp).
const anistep = -0.1;

// Each key as the desktop key test presses it, and what it changes there.
const keycases = [
  ["y", { mutation: 45 }],
  ["u", { mutation: 35 }],
  ["h", { factor_angle: 0.49, factor_length: 0.51 }],
  ["j", { factor_angle: 0.51, factor_length: 0.49 }],
  ["b", { length: 0.105 }],
  ["n", { length: 0.095 }],
  ["c", { zoomfactor: 15.05 }],
  ["v", { zoomfactor: 14.95 }],
  ["q", { rotx: 17 }],
  ["w", { rotx: 13 }],
  ["a", { roty: 2 }],
  ["s", { roty: -2 }],
  ["z", { rotz: 2 }],
  ["x", { rotz: -2 }],
  ["i", { rendermode: 2 }],
  ["Shift+F", { mutants: 0 }],
  ["g", { cross: 1 }],
  ["o", { animation: 1, iterations: 1 }],  // and the frame after it evolves
  ["p", { rotation: 0 }],
  ["0", { cleanup: 0 }],
  ["1", { srcshape: 0 }],
  ["2", { trgshape: 0 }],
  ["3", { evoshape: 0 }],
  ["4", { hints: 0 }],
  ["5", { diagram: 0 }],
  ["6", { instruct: 1 }],
  ["7", { normalz: 1 }],
  ["l", { lighting: 0, light0: 0, light1: 0 }],
  ["t", { iterations: 1 }],
  ["Alt+T", {}],
  ["e", {}],
  ["ArrowLeft", {}],
];

test("each key of the table changes the state as in the desktop key test", async () => {
  const errors = [];
  const page = await openpage(browser.context, `${origin}/formwright.html?seed=5`, errors, { held: true });
  await stepframes(page, 1);
  const start = await pagestate(page);
  for (const [key, change] of keycases) {
    const before = await pagestate(page);
    await page.keyboard.press(key);
    await stepframes(page, 1);
    const after = await pagestate(page);
    // A frame turns the scene by anistep while rotation is on; that is not the key's doing.
    const turned = after.rotz - before.rotz - (after.rotation ? anistep : 0);
    assert.ok(Math.abs(turned - (change.rotz ?? 0)) < 1e-9, `${key}: rotz moved by ${turned}`);
    for (const [field, value] of Object.entries({ ...before, ...change })) {
      if (field === "rotz") continue;
      const near = typeof value === "number" && Math.abs(after[field] - value) < 1e-9;
      assert.ok(near, `${key}: ${field} is ${after[field]}, not ${value}`);
    }
    // Back to the start for the next key: reload keeps the cases apart.
    await page.reload();
    await page.waitForFunction(() => document.getElementById("seed")?.textContent.startsWith("seed "), null, { polling: 50 });
    await stepframes(page, 1);
    assert.deepEqual(await pagestate(page), start, `${key}: the reload did not start again`);
  }
  // Escape ends the program: no more frames, and the page says so.
  await page.keyboard.press("Escape");
  await stepframes(page, 1);
  assert.match(await page.textContent("#seed"), /^seed 5 - ended/);
  await page.keyboard.press("t");
  await stepframes(page, 1);
  assert.equal((await pagestate(page)).iterations, 0, "a key after Escape still ran");
  assert.deepEqual(errors, []);
  await page.close();
});
