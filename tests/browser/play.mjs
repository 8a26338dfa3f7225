// Plays the web build in headless Chromium as a phone: 360 x 640 CSS pixels at a pixel ratio of 2,
// with touch. The title comes up, a puzzle is scratched by dragging and spelt by tapping its tiles,
// it pays; a second browser launch on the same profile finds the coins and the solved count kept.
//   node play.mjs URL OUT_DIR   (screenshots title.png and solved.png go to OUT_DIR)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error("usage: node play.mjs URL OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "glimmerlo-browser-"));
const phone = {
  viewport: {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  userAgent: "Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) " +
      "Chrome/120.0 Mobile Safari/537.36",
};
const figures = {};
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures++;
  return ok;
}

async function launch() {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"],
  });
  const page = await browser.newPage();
  await page.emulate(phone);
  page.on("pageerror", (e) => console.log("page error: " + e.message));
  return {browser, page};
}

// The game's own view of itself, read through the page (read-only) once the game has started.
const state = (page) => page.evaluate(() =>
    window.Module && Module.calledRun ? JSON.parse(UTF8ToString(Module._glimmerlo_state())) : null);
const objects = (page) => page.evaluate(() =>
    window.Module && Module.calledRun ? JSON.parse(UTF8ToString(Module._glimmerlo_tree())).objects : []);

async function waitFor(page, what, test, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > end) throw new Error("gave up waiting for " + what + ": " + JSON.stringify(s));
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Canvas units (the 320 x 480 content, letterboxed and centred in the page) to CSS pixels.
function toPage(x, y) {
  const {width, height} = phone.viewport;
  const scale = Math.min(width / 320, height / 480);
  return {x: (width - 320 * scale) / 2 + x * scale, y: (height - 480 * scale) / 2 + y * scale};
}

async function find(page, test) {
  const all = await objects(page);
  return all.filter(test).pop();
}

// The topmost object that passes, once it is on the screen and has come to rest (an entering
// screen slides in).
async function settled(page, what, test, ms = 10000) {
  const end = Date.now() + ms;
  let last = null;
  for (;;) {
    const o = await find(page, (o) => test(o) && o.alpha > 0.99);
    if (o && last && o.x === last.x && o.y === last.y) return o;
    last = o;
    if (Date.now() > end) throw new Error("no " + what + " on the screen");
    await new Promise((r) => setTimeout(r, 150));
  }
}

async function tapObject(page, o) {
  const at = toPage(o.x + o.width / 2, o.y + o.height / 2);
  await page.touchscreen.tap(at.x, at.y);
}

const tap = async (page, name) => tapObject(page, await settled(page, name, (o) => o.name === name));
const tapText = async (page, text) =>
    tapObject(page, await settled(page, text, (o) => o.text === text && o.width > 0));

// Drags a finger back and forth over the cover, counting the page's frames meanwhile.
async function scratch(page) {
  const splotches = (await objects(page)).filter((o) => o.name === "splotch");
  if (!splotches.length) throw new Error("no cover to scratch");
  const left = Math.min(...splotches.map((o) => o.x)), top = Math.min(...splotches.map((o) => o.y));
  const cover = {x: left, y: top, width: Math.max(...splotches.map((o) => o.x + o.width)) - left,
                 height: Math.max(...splotches.map((o) => o.y + o.height)) - top};
  const frames = page.evaluate(() => new Promise((done) => {
    let n = 0;
    const start = performance.now();
    const count = (t) => (t - start < 3000 ? (n++, requestAnimationFrame(count)) : done(n / ((t - start) / 1000)));
    requestAnimationFrame(count);
  }));
  const a = toPage(cover.x + 4, cover.y + 4);
  const b = toPage(cover.x + cover.width - 4, cover.y + cover.height - 4);
  await page.touchscreen.touchStart(a.x, a.y);
  const started = Date.now();
  for (let i = 0; Date.now() - started < 3000; i++) {
    const t = (i % 20) / 20, row = Math.floor(i / 20) % 6;
    const y = a.y + (b.y - a.y) * (row + 0.5) / 6;
    await page.touchscreen.touchMove(a.x + (b.x - a.x) * (row % 2 ? 1 - t : t), y);
  }
  await page.touchscreen.touchEnd();
  return frames;
}

// The title may open an advert and a Facebook offer over itself first (the server's settings
// and the advert rotation decide): each is closed or declined as a player would.
async function clearTitle(page) {
  await settled(page, "Play!", (o) => o.name === "Play!");
  await waitFor(page, "the settings", (s) => s.toast !== "Initializing...");
  const closers = [["ad card", (o) => o.name === "ad close"], ["fb connect offer", (o) => o.text === "I don't want coins."]];
  for (let round = 0; round < 4; round++) {
    const all = await objects(page);
    const s = await state(page);
    const open = closers.find(([what]) => all.some((o) => o.name === what) || s.popups.includes(what));
    if (!open) return;
    const [what, closer] = open;
    await tapObject(page, await settled(page, "a way to close the " + what, closer));
    const end = Date.now() + 5000;
    while ((await objects(page)).some(closer) && Date.now() < end) await new Promise((r) => setTimeout(r, 100));
  }
}

async function firstVisit() {
  const {browser, page} = await launch();
  const loaded = Date.now();
  await page.goto(url);
  const title = await waitFor(page, "the title", (s) => s.scene === "scene_title");
  figures.titleMs = Date.now() - loaded;
  await page.waitForFunction(() => document.getElementById("status").style.display === "none");
  await new Promise((r) => setTimeout(r, 1500));
  await page.screenshot({path: path.join(outDir, "title.png")});
  check(await find(page, (o) => o.name === "Play!"), "the title shows Play! " + `(${figures.titleMs} ms)`);
  const coinsBefore = title.coins;

  await clearTitle(page);
  await tap(page, "Play!");
  await waitFor(page, "the pack list", (s) => s.scene === "scene_choose_level");
  await tap(page, "pack 1");
  let s = await waitFor(page, "the puzzle", (s) => s.scene === "scene_question" && s.thing);
  for (const ok of ["Tell Me More", "Tell Me More", "Ok, let's play!"]) {
    await tapText(page, ok);
    await new Promise((r) => setTimeout(r, 600));
  }
  s = await waitFor(page, "the board in play", (s) => s.inPlay);

  figures.scratchFps = await scratch(page);
  s = await state(page);
  check(s.scratched > 0, `dragging scratched ${s.scratched} splotches`);

  // The answer's letters, each from a tile not yet used.
  const used = new Set();
  for (const letter of s.thing.toUpperCase()) {
    const tile = s.tiles.find((t) => t.letter.toUpperCase() === letter && !used.has(t.index) && t.whereUsed < 0);
    if (!check(tile, "a tile for " + letter)) break;
    used.add(tile.index);
    await tap(page, "tile " + tile.index);
    await waitFor(page, "the tile placed", (s) => s.tiles.some((t) => t.index === tile.index && t.whereUsed >= 0));
  }
  s = await waitFor(page, "the puzzle solved", (s) => s.solved, 5000);
  check(s.answer === s.thing, "the tapped answer " + s.answer + " solves it");
  // The reward is counted up on the screen after it is saved.
  s = await waitFor(page, "the reward", (s) => s.coins > coinsBefore, 8000);
  check(s.coins > coinsBefore, `it paid ${s.coins - coinsBefore} coins`);
  await new Promise((r) => setTimeout(r, 3000));
  await page.screenshot({path: path.join(outDir, "solved.png")});
  const kept = s.coins;
  // What was saved is on IndexedDB once a copy made after it has finished.
  await page.evaluate(() => new Promise((done) => {
    Module.onPersisted = () => done();
    Module.glimmerloPersist();
  }));
  await browser.close();
  return kept;
}

async function secondVisit(coins) {
  const {browser, page} = await launch();
  await page.goto(url);
  const s = await waitFor(page, "the title again", (s) => s.scene === "scene_title");
  check(s.coins === coins, `the coins are still ${coins} (${s.coins})`);
  await clearTitle(page);
  await tap(page, "Play!");
  await waitFor(page, "the pack list", (s) => s.scene === "scene_choose_level");
  await settled(page, "a solved count", (o) => /^Solved \d+ of/.test(o.text || ""));
  const counts = (await objects(page)).map((o) => o.text || "").filter((t) => /^Solved \d+ of/.test(t));
  check(counts.some((t) => /^Solved 1 of/.test(t)), "a pack says Solved 1: " + counts.join(", "));
  // The browser's back is the back key: on the title it asks whether to leave.
  await tap(page, "back button");
  await waitFor(page, "the title", (s) => s.scene === "scene_title");
  await clearTitle(page);
  await page.evaluate(() => history.back());
  const asked = await settled(page, "the leaving question", (o) => o.text === "Are you sure?", 5000)
      .catch(() => null);
  check(asked, "the browser's back on the title asks whether to leave");
  await browser.close();
}

try {
  const coins = await firstVisit();
  await secondVisit(coins);
} catch (e) {
  check(false, e.message);
}
fs.rmSync(profile, {recursive: true, force: true});
console.log(`figures: title after ${figures.titleMs} ms, ${Number(figures.scratchFps || 0).toFixed(1)} frames a second while scratching`);
console.log(`${failures ? 0 : 1} passed, ${failures ? 1 : 0} failed`);
process.exit(failures ? 1 : 0);
