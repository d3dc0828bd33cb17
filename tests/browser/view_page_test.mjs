// The page of `view` and of `watch --serve` in headless Chromium, driven through the DevTools
// protocol as a reader would use it: one browser for every check, each check waiting for the
// condition it needs rather than for a time. A screenshot of each state goes to
// SCENARIO_SCREENSHOTS.
//
//   SCENARIO_BUILDER=build/scenario-builder SCENARIO_SCREENSHOTS=build/screenshots \
//     node --test tests/browser/view_page_test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { appendFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const builder = process.env.SCENARIO_BUILDER;
const screenshots = process.env.SCENARIO_SCREENSHOTS;
// The generator of the scenario of a long line (bench/), when the build has it.
const generator = process.env.SCENARIO_GENERATOR;
const route = 'Valdora_Rova';
const train = '5284';
const trainFile = `${route}_${train}-.txt`;
// A bound for every wait: a condition that never comes fails the check instead of hanging.
const patience = 20000;

let work;
let browser;

function run(args) {
  const result = spawnSync(builder, args, { encoding: 'utf8', timeout: patience });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

function sources(folder) {
  mkdirSync(folder, { recursive: true });
  const made = run(['sources', '--dir', folder]);
  assert.equal(made.status, 0, made.stderr);
}

function writeView(folder, out) {
  const written = run(['view', '--dir', folder, '--route', route, '--train', train, '--out', out]);
  return written;
}

async function screenshot(page, name) {
  await page.screenshot({ path: join(screenshots, `${name}.png`) });
}

// A page that records what would make it fail: errors on its console, errors thrown in it,
// and every request it makes beyond the address it was opened at.
async function openPage(address) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  const faults = { console: [], requests: [] };
  page.on('console', (message) => {
    if (message.type() === 'error') {
      faults.console.push(message.text());
    }
  });
  page.on('pageerror', (error) => faults.console.push(String(error)));
  page.on('request', (request) => {
    if (request.url() !== address && !request.url().startsWith('data:')) {
      faults.requests.push(request.url());
    }
  });
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.scenarioView && window.scenarioView.redraws > 0, { timeout: patience });
  return { page, faults };
}

// Sets the view and waits until it has been drawn.
async function showRange(page, from, to) {
  const drawn = await page.evaluate(() => window.scenarioView.redraws);
  await page.evaluate((a, b) => window.scenarioView.setView(a, b), from, to);
  await page.waitForFunction((n) => window.scenarioView.redraws > n, { timeout: patience }, drawn);
}

async function canvasOrigin(page) {
  return page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { x: box.left, y: box.top };
  });
}

// The middle of a lane of the objects panel, in the page's coordinates.
async function laneY(page, lane) {
  const origin = await canvasOrigin(page);
  const objects = await page.evaluate(() => window.scenarioView.layout.objects);
  return origin.y + objects.top + objects.lane * (lane + 0.5);
}

async function pageX(page, metre) {
  const origin = await canvasOrigin(page);
  return origin.x + (await page.evaluate((m) => window.scenarioView.xOf(m), metre));
}

async function cardText(page) {
  await page.waitForSelector('#card:not([hidden])', { timeout: patience });
  return page.$eval('#card', (card) => card.textContent);
}

// The labels of the last frame, checked pairwise: no label meets another label, nor the mark
// of another object. `where` names the view in a failure.
async function assertLabelsCoverNothing(page, where) {
  const placement = await page.evaluate(() => window.scenarioView.placement);
  const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  const faults = [];
  placement.labels.forEach((label, i) => {
    for (const other of placement.labels.slice(i + 1)) {
      if (meet(label, other)) {
        faults.push(`"${label.text}" over the label "${other.text}"`);
      }
    }
    for (const mark of placement.marks) {
      if (mark.owner !== label.owner && meet(label, mark)) {
        faults.push(`"${label.text}" (${label.owner}) over the mark of ${mark.owner}`);
      }
    }
  });
  assert.deepEqual(faults.slice(0, 5), [], `${where}: ${faults.length} labels cover something`);
  assert.ok(placement.labels.length > 0, `${where}: some labels are drawn`);
  return placement;
}

// The view of a jump typed into the box, once drawn.
async function typeJump(page, text) {
  await page.click('#jump-to', { clickCount: 3 });
  await page.keyboard.type(text);
  const drawn = await page.evaluate(() => window.scenarioView.redraws);
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => window.scenarioView.redraws > n, { timeout: patience }, drawn);
  return page.evaluate(() => window.scenarioView.view);
}

async function showWholeLine(page) {
  const axis = await page.evaluate(() => window.scenarioView.data.distance);
  await showRange(page, axis.from, axis.to);
}

// The colour of the canvas at a point of the page.
async function colourAt(page, x, y) {
  const origin = await canvasOrigin(page);
  return page.evaluate((px, py) => {
    const canvas = document.getElementById('canvas');
    const ratio = canvas.width / canvas.getBoundingClientRect().width;
    return Array.from(canvas.getContext('2d').getImageData(px * ratio, py * ratio, 1, 1).data);
  }, x - origin.x, y - origin.y);
}

before(async () => {
  assert.ok(builder, 'SCENARIO_BUILDER names the program');
  assert.ok(screenshots, 'SCENARIO_SCREENSHOTS names the folder of the screenshots');
  mkdirSync(screenshots, { recursive: true });
  work = mkdtempSync(join(tmpdir(), 'scenario-view-'));
  browser = await puppeteer.launch({
    executablePath: process.env.SCENARIO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      `--user-data-dir=${join(work, 'profile')}`,
    ],
  });
});

after(async () => {
  if (browser) {
    await browser.close();
  }
  if (work) {
    rmSync(work, { recursive: true, force: true });
  }
});

test('the page of the built-in scenario, opened from its file', async (t) => {
  const folder = join(work, 'builtin');
  sources(folder);
  const out = join(work, 'builtin.html');
  const written = writeView(folder, out);
  assert.equal(written.status, 0, written.stderr);
  const address = pathToFileURL(out).href;
  const { page, faults } = await openPage(address);

  await t.test('loads with no console error and no network request', async () => {
    const data = await page.evaluate(() => window.scenarioView.data);
    assert.equal(data.route, route);
    assert.ok(data.distance.signals.length > 0);
    await screenshot(page, 'view-whole-line');
    assert.deepEqual(faults.console, []);
    assert.deepEqual(faults.requests, []);
  });

  await t.test('hovering the cell of the first signal shows its position and source line', async () => {
    const first = await page.evaluate(() => window.scenarioView.data.distance.signals[0]);
    assert.equal(first, 1000);
    await showRange(page, 0, 3000);
    // A few pixels beside the signal: the card snaps to the nearest object.
    await page.mouse.move((await pageX(page, first)) + 3, await laneY(page, 1));
    const text = await cardText(page);
    assert.match(text, /cell 21 · 1\.000 km/);
    assert.match(text, /signal/);
    assert.match(text, new RegExp(`${trainFile.replace('.', '\\.')}:63`));
    await screenshot(page, 'view-hover-first-signal');
  });

  await t.test('zooming to 36-37 km shows the slowdown at 36500 m', async () => {
    await page.mouse.move(5, 5);
    await showRange(page, 36000, 37000);
    const x = await pageX(page, 36600);
    // The band of the slowdown is drawn in the speed panel: its colour is there.
    const speed = await page.evaluate(() => window.scenarioView.layout.speed);
    const origin = await canvasOrigin(page);
    const colour = await page.evaluate((px, py) => {
      const canvas = document.getElementById('canvas');
      const ratio = canvas.width / canvas.getBoundingClientRect().width;
      return Array.from(canvas.getContext('2d').getImageData(px * ratio, py * ratio, 1, 1).data);
    }, x - origin.x, speed.top + speed.height - 6);
    assert.ok(colour[0] > colour[2], `slowdown band colour at 36600 m, not ${colour}`);
    await page.mouse.move(await pageX(page, 36500), await laneY(page, 1));
    const text = await cardText(page);
    assert.match(text, /cell 731 · 36\.500 km/);
    assert.match(text, /slowdown/);
    assert.match(text, new RegExp(`${trainFile.replace('.', '\\.')}:57`));
    await screenshot(page, 'view-slowdown-36-37-km');
  });

  await t.test('the wheel zooms around the pointer, a drag and the keys pan', async () => {
    await page.mouse.move(5, 5);
    await showRange(page, 36000, 37000);
    const x = await pageX(page, 36500);
    await page.mouse.move(x, await laneY(page, 3));
    let drawn = await page.evaluate(() => window.scenarioView.redraws);
    await page.mouse.wheel({ deltaY: -200 });
    await page.waitForFunction((n) => window.scenarioView.redraws > n, { timeout: patience }, drawn);
    const zoomed = await page.evaluate(() => window.scenarioView.view);
    assert.ok(zoomed.to - zoomed.from < 1000, 'the wheel zooms in');
    assert.ok(Math.abs((await pageX(page, 36500)) - x) < 1, 'the metre under the pointer stays there');

    const before = await page.evaluate(() => window.scenarioView.view);
    await page.mouse.down();
    await page.mouse.move(x - 100, await laneY(page, 3), { steps: 5 });
    await page.mouse.up();
    const dragged = await page.evaluate(() => window.scenarioView.view);
    const metresPerPixel = (before.to - before.from) / (await page.evaluate(() => window.scenarioView.layout.axisWidth));
    assert.ok(Math.abs(dragged.from - before.from - 100 * metresPerPixel) < 3 * metresPerPixel);

    drawn = await page.evaluate(() => window.scenarioView.redraws);
    await page.keyboard.press('-');
    await page.waitForFunction((n) => window.scenarioView.redraws > n, { timeout: patience }, drawn);
    const out = await page.evaluate(() => window.scenarioView.view);
    assert.ok(Math.abs(out.to - out.from - 2 * (dragged.to - dragged.from)) < 1);
  });

  await t.test('labels cover no other label and no other object\'s mark, at the whole line and three zooms', async () => {
    await page.mouse.move(5, 5);
    await showWholeLine(page);
    const whole = await assertLabelsCoverNothing(page, 'the whole line');
    assert.ok(whole.marks.some((m) => m.owner.startsWith('signal:')), 'the signals are marks');
    assert.ok(whole.dropped.length > 0, 'at the whole line some labels find no room');
    for (const [from, to] of [[30000, 45000], [33000, 37000], [36000, 36600]]) {
      await showRange(page, from, to);
      await assertLabelsCoverNothing(page, `${from}-${to} m`);
    }
  });

  await t.test('the limit tells its value at each change, and a slowdown its speed', async () => {
    await showRange(page, 17000, 23000);
    const texts = (await page.evaluate(() => window.scenarioView.placement)).labels
      .filter((l) => l.owner.startsWith('limit:')).map((l) => l.text);
    // The changes at 17000, 18600, 20800 and 22150 m.
    for (const value of ['100', '90', '80']) {
      assert.ok(texts.includes(value), `the limit ${value} is labelled, among ${texts}`);
    }
    await showRange(page, 36000, 37000);
    const slowdown = (await page.evaluate(() => window.scenarioView.placement)).labels
      .filter((l) => l.owner.startsWith('slowdown:')).map((l) => l.text);
    assert.deepEqual(slowdown, ['80']);
  });

  await t.test('the 50 m cells are drawn once they can be told apart', async () => {
    const gradient = await page.evaluate(() => window.scenarioView.layout.gradient);
    const origin = await canvasOrigin(page);
    const y = origin.y + gradient.top + 3;
    const cellLineAt = async () => {
      const x = Math.round(await pageX(page, 36050));
      const [on, beside] = [await colourAt(page, x, y), await colourAt(page, x + 5, y)];
      return on.join() !== beside.join();
    };
    await showRange(page, 36000, 36600);
    assert.ok(await cellLineAt(), 'a line at 36050 m in a 600 m view');
    await showRange(page, 0, 40000);
    assert.ok(!(await cellLineAt()), 'no cell line in a 40 km view');
  });

  await t.test('the jump box takes a km and a station at the whole-line view', async () => {
    await showWholeLine(page);
    const km = await typeJump(page, '36,5 km');
    assert.ok(Math.abs((km.from + km.to) / 2 - 36500) < 1, `centred on 36.5 km: ${JSON.stringify(km)}`);
    assert.ok(km.to - km.from <= 2000, 'closer than the whole line');
    await showWholeLine(page);
    const empoli = await typeJump(page, 'empoli');
    const station = await page.evaluate(() => window.scenarioView.data.distance.stations.find((s) => s[3] === 'EMPOLI'));
    assert.ok(empoli.from < station[0] && empoli.to > station[1], 'the whole area of EMPOLI is shown');
    assert.ok(empoli.to - empoli.from < 10000);
  });

  await t.test('a label left out at the whole line is told by the card where it stands', async () => {
    await showWholeLine(page);
    const { dropped } = await page.evaluate(() => window.scenarioView.placement);
    const station = dropped.find((d) => d.owner.startsWith('station:'));
    assert.ok(station, 'a station\'s label is left out at the whole line');
    await page.mouse.move(await pageX(page, station.metre), await laneY(page, 0));
    assert.ok((await cardText(page)).includes(station.text), `the card tells "${station.text}"`);
    await page.mouse.move(5, 5);
  });

  await t.test('the legend tells the curves, their labels and the markers', async () => {
    // Home, from outside the jump box, shows the whole line again and forgets the jump.
    await page.evaluate(() => document.activeElement.blur());
    const drawn = await page.evaluate(() => window.scenarioView.redraws);
    await page.keyboard.press('Home');
    await page.waitForFunction((n) => window.scenarioView.redraws > n, { timeout: patience }, drawn);
    await page.click('#legend-button');
    await page.waitForSelector('#legend:not([hidden])', { timeout: patience });
    const legend = await page.$eval('#legend', (node) => node.textContent);
    for (const wanted of [/curve to the right/, /curve to the left/, /R 1000 s/, /error of the compile/, /posts read/, /abbattimento point that the compile added/]) {
      assert.match(legend, wanted);
    }
    await screenshot(page, 'view-legend');
    await page.click('#legend-button');
    await page.waitForSelector('#legend', { hidden: true, timeout: patience });
  });

  await t.test('jumping to EMPOLI centres its area', async () => {
    await page.mouse.move(5, 5);
    await page.click('#jump-to', { clickCount: 3 });
    await page.keyboard.type('EMPOLI');
    const drawn = await page.evaluate(() => window.scenarioView.redraws);
    await page.keyboard.press('Enter');
    await page.waitForFunction((n) => window.scenarioView.redraws > n, { timeout: patience }, drawn);
    const { view, station } = await page.evaluate(() => ({
      view: window.scenarioView.view,
      station: window.scenarioView.data.distance.stations.find((s) => s[3] === 'EMPOLI'),
    }));
    assert.ok(station, 'EMPOLI is a station of the scenario');
    assert.ok(Math.abs((view.from + view.to) / 2 - (station[0] + station[1]) / 2) < 1);
    assert.ok(view.from < station[0] && view.to > station[1], 'the whole area is shown');
    await screenshot(page, 'view-jump-empoli');
  });
  await page.close();
});

test('the page of the 1,000,000 m line: labels at the whole line and three zooms, and the jump box', { skip: !generator && 'no generator of the long line in this build' }, async (t) => {
  const folder = join(work, 'long');
  mkdirSync(folder, { recursive: true });
  const generated = spawnSync(generator, [folder, '1000000'], { encoding: 'utf8', timeout: patience });
  assert.equal(generated.status, 0, generated.stderr);
  const out = join(work, 'long.html');
  const written = run(['view', '--dir', folder, '--route', 'Lunga', '--train', '9000', '--out', out]);
  assert.equal(written.status, 0, written.stderr);
  const { page, faults } = await openPage(pathToFileURL(out).href);

  await t.test('labels cover no other label and no other object\'s mark', async () => {
    const whole = await assertLabelsCoverNothing(page, 'the whole line');
    assert.ok(whole.marks.length > 500, `the marks of the whole line are noted: ${whole.marks.length}`);
    await screenshot(page, 'view-long-whole-line');
    for (const [from, to] of [[400000, 500000], [495000, 505000], [499000, 500000]]) {
      await showRange(page, from, to);
      await assertLabelsCoverNothing(page, `${from}-${to} m`);
    }
    await screenshot(page, 'view-long-one-km');
  });

  await t.test('the jump box takes a km and a station at the whole-line view', async () => {
    await showWholeLine(page);
    const km = await typeJump(page, '750.25');
    assert.ok(Math.abs((km.from + km.to) / 2 - 750250) < 1, JSON.stringify(km));
    await showWholeLine(page);
    const named = await typeJump(page, 'STAZIONE 20');
    const station = await page.evaluate(() => window.scenarioView.data.distance.stations.find((s) => s[3] === 'STAZIONE 20'));
    assert.ok(named.from < station[0] && named.to > station[1] && named.to - named.from < 10000, JSON.stringify(named));
  });
  assert.deepEqual(faults.console, []);
  await page.close();
});

test('a compile that stops: the span it did not read as written, linked to its error', async (t) => {
  const folder = join(work, 'stopped');
  sources(folder);
  const trainPath = join(folder, trainFile);
  const linePath = join(folder, `${route}_linea.txt`);
  // A second signal in the cell of the one at 40800 m: error 16, which ends the reading of
  // the train file there. Before it, one value too many far along a speed limit's line: a
  // warning at a record that places no object. And kilometre references for the posts.
  const train = readFileSync(trainPath, 'latin1')
    .replace("velocita' limite , 42150    ,  150", `velocita' limite , 42150    ,  150${' '.repeat(100)}, 7`)
    .replace('segnale,  42150,', 'segnale,  40800,');
  writeFileSync(trainPath, train, 'latin1');
  const line = readFileSync(linePath, 'latin1')
    .replace('progressiva chilometrica uno,    0,    0,    0', 'progressiva chilometrica uno, 10000, 150000, 0')
    .replace('progressiva chilometrica due,    0,    0,    0', 'progressiva chilometrica due, 50000, 190500, 0');
  writeFileSync(linePath, line, 'latin1');
  const out = join(work, 'stopped.html');
  const written = writeView(folder, out);
  assert.equal(written.status, 1, written.stderr);
  const { page, faults } = await openPage(pathToFileURL(out).href);
  const data = await page.evaluate(() => window.scenarioView.data);
  const error = data.diagnostics.findIndex((d) => d.code === '16');
  assert.ok(error >= 0, 'error 16 is listed');

  await t.test('a hatched band runs from the stop to the end, labelled with its error', async () => {
    const band = await page.evaluate(() => window.scenarioView.stopBand);
    assert.ok(band, 'the band is drawn');
    assert.ok(Math.abs(band.left - (await page.evaluate(() => window.scenarioView.xOf(40800)))) < 1);
    assert.ok(Math.abs(band.right - (await page.evaluate((m) => window.scenarioView.xOf(m), data.distance.to))) < 1);
    const placement = await assertLabelsCoverNothing(page, 'the whole line, stopped');
    const label = placement.labels.find((l) => l.owner === 'stop');
    assert.ok(label, 'the band is labelled');
    assert.match(label.text, /stopped at Valdora_Rova_5284-\.txt:87 \(error 16\)/);
    await page.mouse.move(await pageX(page, 60000), await laneY(page, 1));
    assert.match(await cardText(page), /Not what the sources say from 40\.800 km on: the compile stopped reading Valdora_Rova_5284-\.txt at line 87: error 16/);
    await screenshot(page, 'view-stopped');
  });

  await t.test('a click on the band opens the error; the error\'s entry in the list brings the band into view', async () => {
    const x = await pageX(page, 60000);
    const y = await laneY(page, 4);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.up();
    await page.waitForSelector('#message:not([hidden])', { timeout: patience });
    const message = await page.$eval('#message', (node) => node.textContent);
    assert.match(message, /error 16/);
    assert.match(message, /It ended the reading/);
    await page.keyboard.press('Escape');
    await showRange(page, 0, 3000);
    await page.click('#messages-button');
    await page.waitForSelector('#messages:not([hidden])', { timeout: patience });
    const drawn = await page.evaluate(() => window.scenarioView.redraws);
    await page.$$eval('#messages .item.stops', (items) => items[0].click());
    await page.waitForFunction((n) => window.scenarioView.redraws > n, { timeout: patience }, drawn);
    const view = await page.evaluate(() => window.scenarioView.view);
    assert.ok(view.from < 40800 && 40800 < view.to, JSON.stringify(view));
    assert.ok(await page.evaluate(() => window.scenarioView.stopBand !== null));
  });

  await t.test('every diagnostic with a place has its marker, and the caret of a long line shows', async () => {
    await showWholeLine(page);
    const placed = data.diagnostics.filter((d) => d.metre !== null).length;
    assert.equal(placed, data.diagnostics.length, 'the warning at the speed limit\'s line has its place');
    const markers = await page.evaluate(() => window.scenarioView.markers);
    assert.equal(markers.reduce((sum, m) => sum + m.count, 0), placed);
    await page.click('#messages-button');
    await page.waitForSelector('#messages:not([hidden])', { timeout: patience });
    const quoted = await page.$$eval('#messages .item', (items) => items.map((item) => {
      const pre = item.querySelector('pre');
      return { message: item.textContent, text: pre.textContent, fits: pre.scrollWidth <= pre.clientWidth };
    }));
    const warning = quoted.find((q) => q.message.includes("velocita' limite record at 42150 m"));
    assert.ok(warning, 'the speed limit\'s warning is listed');
    const [shown, caret] = warning.text.split('\n');
    assert.equal(shown[caret.indexOf('^')], '7', `the caret points at the surplus value:\n${warning.text}`);
    assert.ok(warning.fits, 'the quoted line fits its box');
    await screenshot(page, 'view-stopped-messages');
    await page.keyboard.press('Escape');
  });

  await t.test('the axis tells the kilometre posts\' reading beside the distance', async () => {
    await showRange(page, 45000, 55000);
    const posts = (await page.evaluate(() => window.scenarioView.placement)).labels.filter((l) => l.owner === 'posts');
    const at = (text) => posts.find((l) => l.text === text);
    assert.ok(at('190+000') && at('191+000'), posts.map((l) => l.text).join(' '));
    // From the reference at 50000 m the posts read 190+500: 191+000 stands at 50500 m.
    const x = await page.evaluate(() => window.scenarioView.xOf(50500));
    const label = at('191+000');
    assert.ok(Math.abs((label.left + label.right) / 2 - x) < 2);
  });
  assert.deepEqual(faults.console, []);
  await page.close();
});

test("a warning's marker on the axis opens its message", async () => {
  const folder = join(work, 'warning');
  sources(folder);
  // One value too many on the line of the first signal (line 63): a warning at 1000 m.
  const path = join(folder, trainFile);
  const text = readFileSync(path, 'latin1').replace('segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0',
    'segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0, 7');
  writeFileSync(path, text, 'latin1');
  const out = join(work, 'warning.html');
  const written = writeView(folder, out);
  assert.equal(written.status, 0, written.stderr);
  assert.match(written.stderr, /warning/);
  const { page, faults } = await openPage(pathToFileURL(out).href);
  await showRange(page, 0, 4000);
  const markers = await page.evaluate(() => window.scenarioView.markers);
  assert.equal(markers.length, 1);
  const origin = await canvasOrigin(page);
  await page.mouse.click(origin.x + markers[0].x, origin.y + markers[0].y);
  await page.waitForSelector('#message:not([hidden])', { timeout: patience });
  const message = await page.$eval('#message', (node) => node.textContent);
  assert.match(message, /warning/);
  assert.match(message, /takes 11 values, and its line holds 1 more/);
  assert.match(message, new RegExp(`${trainFile.replace('.', '\\.')}:63`));
  assert.match(message, /segnale, {3}1000/);
  await screenshot(page, 'view-warning-message');
  assert.deepEqual(faults.console, []);
  await page.close();
});

test('with --serve, editing a source redraws the open page with the new object, keeping its zoom', async () => {
  const folder = join(work, 'served');
  sources(folder);
  const watch = spawn(builder, ['watch', '--dir', folder, '--route', route, '--train', train, '--serve', '0'],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  let said = '';
  const address = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address in: ${said}`)), patience);
    watch.stderr.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/serving the page at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    watch.on('exit', (status) => reject(new Error(`watch ended with ${status}: ${said}`)));
  });
  const ended = new Promise((resolve) => watch.on('exit', (status, signal) => resolve({ status, signal })));
  try {
    const { page, faults } = await openPage(address);
    await page.waitForFunction(() => window.scenarioView.generation > 0, { timeout: patience });
    await showRange(page, 36000, 37000);
    const generation = await page.evaluate(() => window.scenarioView.generation);
    assert.ok(!(await page.evaluate(() => window.scenarioView.data.distance.signals.includes(36100))));

    appendFileSync(join(folder, trainFile), 'segnale,  36100, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0\r\n', 'latin1');
    await page.waitForFunction((n) => window.scenarioView.generation > n, { timeout: patience }, generation);
    const after = await page.evaluate(() => ({
      view: window.scenarioView.view,
      signals: window.scenarioView.data.distance.signals,
    }));
    assert.ok(after.signals.includes(36100), 'the new signal is on the page');
    assert.deepEqual(after.view, { from: 36000, to: 37000 });
    await page.mouse.move(await pageX(page, 36100), await laneY(page, 1));
    assert.match(await cardText(page), new RegExp(`signal[\\s\\S]*${trainFile.replace('.', '\\.')}`));
    await screenshot(page, 'view-served-after-edit');

    // A save that leaves no line to draw: the page keeps its drawing, says that it is no
    // longer the scenario's, and lists the new errors; the next good save clears it.
    const lineFile = join(folder, `${route}_linea.txt`);
    const line = readFileSync(lineFile, 'latin1');
    const stale = async (n) => {
      await page.waitForFunction((k) => window.scenarioView.generation > k, { timeout: patience }, n);
      return page.evaluate(() => ({
        banner: document.getElementById('stale').hidden ? '' : document.getElementById('stale').textContent,
        count: document.getElementById('messages-button').textContent,
        view: window.scenarioView.view,
      }));
    };
    const beforeBreak = await page.evaluate(() => window.scenarioView.generation);
    const canvasBox = () => page.$eval('#canvas', (node) => JSON.stringify(node.getBoundingClientRect()));
    const drawingBefore = await canvasBox();
    writeFileSync(lineFile, line.replace('[generale]', '[generali]'), 'latin1');
    const broken = await stale(beforeBreak);
    assert.match(broken.banner, /^Not redrawn: there is no line to show/);
    assert.equal(await canvasBox(), drawingBefore, 'the banner moves nothing of the drawing');
    assert.match(broken.count, /^1 error/);
    assert.deepEqual(broken.view, { from: 36000, to: 37000 });
    await screenshot(page, 'view-served-no-line');
    const beforeMend = await page.evaluate(() => window.scenarioView.generation);
    writeFileSync(lineFile, line, 'latin1');
    assert.equal((await stale(beforeMend)).banner, '');
    assert.deepEqual(faults.console, []);
    await page.close();
  } finally {
    watch.kill('SIGINT');
  }
  const end = await ended;
  assert.equal(end.status, 0, said);
  assert.match(said, /stopped/);
});

// The language server's side of an editor: framed messages written to `lsp --serve 0`, and
// the server's own messages read back as they come.
function startLanguageServer() {
  const server = spawn(builder, ['lsp', '--serve', '0'], { stdio: ['pipe', 'pipe', 'pipe'] });
  const client = { server, said: '', messages: [], output: Buffer.alloc(0) };
  server.stderr.on('data', (chunk) => {
    client.said += chunk;
  });
  server.stdout.on('data', (chunk) => {
    client.output = Buffer.concat([client.output, chunk]);
    for (;;) {
      const text = client.output.toString('latin1');
      const head = text.match(/^Content-Length: (\d+)\r\n\r\n/);
      if (!head || client.output.length < head[0].length + Number(head[1])) {
        break;
      }
      const body = client.output.subarray(head[0].length, head[0].length + Number(head[1]));
      client.messages.push(JSON.parse(body.toString('utf8')));
      client.output = client.output.subarray(head[0].length + Number(head[1]));
    }
  });
  client.send = (message) => {
    const body = Buffer.from(JSON.stringify({ jsonrpc: '2.0', ...message }), 'utf8');
    server.stdin.write(`Content-Length: ${body.length}\r\n\r\n`);
    server.stdin.write(body);
  };
  // Resolves with the first message that `wanted` accepts, within the patience.
  client.message = async (wanted) => {
    for (let waited = 0; waited < patience; waited += 50) {
      const found = client.messages.find(wanted);
      if (found) {
        return found;
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`no such message from the server; it said: ${client.said}`);
  };
  client.address = async () => {
    for (let waited = 0; waited < patience; waited += 50) {
      const found = client.said.match(/serving the page of the scenario at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (found) {
        return found[1];
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`no address in: ${client.said}`);
  };
  return client;
}

test('with lsp --serve, the page follows the editor: unsaved changes, the record under the cursor, a click on its source line', async () => {
  const folder = join(work, 'live');
  sources(folder);
  const client = startLanguageServer();
  const ended = new Promise((resolve) => client.server.on('exit', (status, signal) => resolve({ status, signal })));
  try {
    const address = await client.address();
    const uri = pathToFileURL(join(folder, trainFile)).href;
    const text = readFileSync(join(folder, trainFile), 'latin1');
    client.send({ id: 1, method: 'initialize', params: { capabilities: { window: { showDocument: { support: true } } } } });
    client.send({ method: 'initialized', params: {} });
    client.send({ method: 'textDocument/didOpen', params: { textDocument: { uri, languageId: 'scenario', version: 1, text } } });
    // The page is served once the first compile is drawn; until then the address answers
    // with nothing.
    for (let waited = 0; (await (await fetch(address)).text()) === ''; waited += 50) {
      assert.ok(waited < patience, 'the first compile is drawn');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const { page, faults } = await openPage(address);
    await page.waitForFunction(() => window.scenarioView.generation > 0, { timeout: patience });
    await showRange(page, 36000, 37000);
    const generation = await page.evaluate(() => window.scenarioView.generation);

    // A signal typed in the editor, not saved: the page draws it, keeping its zoom.
    const changed = `${text}segnale,  36100, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0\r\n`;
    client.send({ method: 'textDocument/didChange', params: { textDocument: { uri, version: 2 }, contentChanges: [{ text: changed }] } });
    await page.waitForFunction((n) => window.scenarioView.generation > n, { timeout: patience }, generation);
    const redrawn = await page.evaluate(() => ({ view: window.scenarioView.view, signals: window.scenarioView.data.distance.signals }));
    assert.ok(redrawn.signals.includes(36100), 'the unsaved signal is on the page');
    assert.deepEqual(redrawn.view, { from: 36000, to: 37000 });
    assert.ok(!readFileSync(join(folder, trainFile), 'latin1').includes('segnale,  36100'), 'nothing was saved');

    // The cursor on a signal far from the view: the page highlights it and brings it into view
    // at the same zoom.
    const line = changed.split('\n').findIndex((l) => l.startsWith('segnale,   4600,'));
    assert.ok(line > 0);
    client.send({ id: 2, method: 'textDocument/hover', params: { textDocument: { uri }, position: { line, character: 2 } } });
    await page.waitForFunction(() => window.scenarioView.cursor !== null, { timeout: patience });
    await page.waitForFunction(() => {
      const cursor = window.scenarioView.cursor;
      const view = window.scenarioView.view;
      return cursor.objects > 0 && view.from <= cursor.from && cursor.to <= view.to;
    }, { timeout: patience });
    const cursor = await page.evaluate(() => ({ cursor: window.scenarioView.cursor, view: window.scenarioView.view }));
    assert.equal(cursor.cursor.file, trainFile);
    assert.equal(cursor.cursor.line, line + 1);
    assert.ok(cursor.cursor.from <= 4600 && 4600 <= cursor.cursor.to, JSON.stringify(cursor));
    assert.equal(Math.round(cursor.view.to - cursor.view.from), 1000, 'the zoom is kept');
    await screenshot(page, 'view-live-cursor');

    // A click on the signal pins its card; a click on the card's source line has the editor
    // show that line.
    await page.mouse.click(await pageX(page, 4600), await laneY(page, 1));
    assert.match(await cardText(page), new RegExp(`signal[\\s\\S]*${trainFile.replace('.', '\\.')}:${line + 1}`));
    const links = await page.$$('#card .source.link');
    const texts = await Promise.all(links.map((link) => link.evaluate((node) => node.textContent)));
    const signalLine = texts.findIndex((t) => t.endsWith(`${trainFile}:${line + 1}`));
    assert.ok(signalLine >= 0, `the signal's source line is a link: ${texts.join(' | ')}`);
    await links[signalLine].click();
    const show = await client.message((m) => m.method === 'window/showDocument');
    assert.equal(show.params.uri, uri);
    assert.equal(show.params.selection.start.line, line);
    assert.match(String(show.id), /^scenario-builder-/);
    assert.deepEqual(faults.console, []);
    await page.close();
    client.send({ id: 99, method: 'shutdown' });
    client.send({ method: 'exit' });
  } finally {
    client.server.stdin.end();
  }
  const end = await ended;
  assert.equal(end.status, 0, client.said);
});
