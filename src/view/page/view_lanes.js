// The lanes of objects under the series: stations (area, position, the cell that ends the
// area), signals, "abbattimento" points (those the compile added told from the author's),
// indicator boards, mountain sides, curves, the cab-signal stretch and the kilometre
// references; and the band of the line that the compile did not read as written, after a stop.
// Each draws only what lies on screen, notes its marks and asks for its labels.
'use strict';

// Point objects: one stroke per pixel column however many objects share it, the mark of the
// first of them.
function drawTicks(c, metres, top, height, colour, ownerOf) {
  c.fillStyle = colour;
  const first = lowerBound(metres, state.from);
  let lastColumn = -Infinity;
  for (let i = first; i < metres.length && metres[i] <= state.to; i++) {
    const x = Math.round(xOf(metres[i]));
    if (x !== lastColumn) {
      c.fillRect(x, top, 1.5, height);
      noteMark(ownerOf(i), x, top, 1.5, height);
      lastColumn = x;
    }
  }
}

// Stretches, each noted as its object's mark when `ownerOf` names it.
function drawBands(c, bands, top, height, colourOf, ownerOf) {
  bands.forEach((band, i) => {
    if (!overlaps(band[0], band[1])) {
      return;
    }
    const a = Math.max(xOf(band[0]), margin.left - 1);
    const b = Math.min(Math.max(xOf(band[1]), a + 1), state.width - margin.right + 1);
    c.fillStyle = colourOf(band);
    c.fillRect(a, top, b - a, height);
    if (ownerOf) {
      noteMark(ownerOf(i), a, top, b - a, height);
    }
  });
}

function laneBounds(top, lane) {
  return { left: margin.left, right: state.width - margin.right, top, bottom: top + lane };
}

// A name cut to a few letters, for a label that has little room.
function shortName(name) {
  return name.length > 9 ? `${name.slice(0, 7)}…` : name;
}

function drawStations(c, top, lane) {
  const stations = state.data.distance.stations;
  drawBands(c, stations, top + 2, lane - 4, () => colours.station, (i) => `station:${i}`);
  const bounds = laneBounds(top, lane);
  const y = top + (lane - labelHeight) / 2;
  stations.forEach(([from, to, position, name, time], i) => {
    if (!overlaps(from, to)) {
      return;
    }
    const x = xOf(position);
    c.fillStyle = colours.stationText;
    c.fillRect(Math.round(x), top + 2, 1.5, lane - 4);
    noteMark(`station:${i}`, Math.round(x), top + 2, 1.5, lane - 4);
    const texts = time ? [`${name} ${time}`, name, shortName(name)] : [name, shortName(name)];
    askLabel({ owner: `station:${i}`, priority: time ? labelPriority.timedStation : labelPriority.station,
      texts: [...new Set(texts)], anchor: position, colour: colours.stationText,
      places: [{ x, y, align: 'left' }, { x, y, align: 'right' }], bounds });
  });
  // The cell that ends each area: a bracket at the bottom of the lane.
  const ends = state.data.line_marks.station_ends;
  c.fillStyle = colours.stationEnd;
  for (const end of ends) {
    if (!visible(end.metre)) {
      continue;
    }
    const index = stations.findIndex((s) => s[3] === end.station);
    const x = Math.round(xOf(end.metre));
    c.fillRect(x - 3, top + lane - 4, 7, 2);
    c.fillRect(x, top + lane - 9, 1.5, 7);
    noteMark(`station:${index}`, x - 3, top + lane - 9, 7, 7);
  }
}

// "abbattimento" points: a hollow diamond where the compile added one around a slowdown, a
// filled one where a record wrote it.
function drawPoints(c, top, lane) {
  const points = state.data.line_marks.abbattimento_points;
  const y = top + lane / 2;
  const first = lowerBound(points, state.from, (p) => p.metre);
  const added = new Path2D();
  const written = new Path2D();
  let lastColumn = -Infinity;
  for (let i = first; i < points.length && points[i].metre <= state.to; i++) {
    const x = Math.round(xOf(points[i].metre));
    if (x === lastColumn) {
      continue;
    }
    lastColumn = x;
    const path = points[i].added ? added : written;
    path.moveTo(x, y - 5);
    path.lineTo(x + 4, y);
    path.lineTo(x, y + 5);
    path.lineTo(x - 4, y);
    path.closePath();
    noteMark(`point:${i}`, x - 5, y - 6, 10, 12);
  }
  c.strokeStyle = colours.pointAdded;
  c.lineWidth = 1.5;
  c.stroke(added);
  c.lineWidth = 1;
  c.fillStyle = colours.pointWritten;
  c.fill(written);
}

function drawIndicatorBoards(c, top, lane) {
  const boards = state.data.distance.indicator_boards;
  drawTicks(c, boards.map((b) => b[0]), top + 3, lane - 6, colours.indicator, (i) => `indicator:${i}`);
  const bounds = laneBounds(top, lane);
  const y = top + (lane - labelHeight) / 2;
  boards.forEach(([metre, text], i) => {
    if (visible(metre) && text) {
      const x = xOf(metre);
      askLabel({ owner: `indicator:${i}`, priority: labelPriority.indicatorBoard, texts: [...new Set([text, shortName(text)])],
        anchor: metre, colour: colours.indicator, places: [{ x, y, align: 'left' }, { x, y, align: 'right' }], bounds });
    }
  });
}

function drawCurves(c, top, lane, bandHeight) {
  const curves = state.data.distance.curves;
  drawBands(c, curves, top + (lane - bandHeight) / 2, bandHeight,
    (curve) => (curve[3] ? colours.curveLeft : colours.curveRight), (i) => `curve:${i}`);
  const bounds = laneBounds(top, lane);
  const y = top + (lane - labelHeight) / 2;
  curves.forEach(([from, to, , left, radius], i) => {
    if (overlaps(from, to)) {
      const r = Math.round(radius);
      const x = (Math.max(xOf(from), margin.left) + Math.min(xOf(to), state.width - margin.right)) / 2;
      askLabel({ owner: `curve:${i}`, priority: labelPriority.curve, texts: [`R ${r}${left ? ' s' : ''}`, `${r}${left ? 's' : ''}`],
        anchor: (from + to) / 2, places: [{ x, y, align: 'centre' }], bounds });
    }
  });
}

function drawObjects(c, panel) {
  panelFrame(c, panel, '');
  const d = state.data.distance;
  const lane = panel.lane;
  const laneTop = (name) => panel.top + lanes.indexOf(name) * lane;
  c.font = `10px ${font}`;
  c.textBaseline = 'middle';
  c.textAlign = 'right';
  c.fillStyle = colours.faint;
  lanes.forEach((name) => c.fillText(name, margin.left - 4, laneTop(name) + lane / 2));
  clipTo(c, panel);
  const bandHeight = Math.min(lane - 4, 12);

  drawStations(c, laneTop('stations'), lane);
  drawTicks(c, d.signals, laneTop('signals') + 3, lane - 6, colours.signal, (i) => `signal:${i}`);
  drawPoints(c, laneTop('abbattimento'), lane);
  drawIndicatorBoards(c, laneTop('indicator boards'), lane);
  const mountainTop = laneTop('mountain side') + (lane - bandHeight) / 2;
  drawBands(c, d.mountains, mountainTop, bandHeight, (m) => colours.mountain[(m[2] - 1 + 3) % 3]);
  drawCurves(c, laneTop('curves'), lane, bandHeight);

  if (d.cab_signals) {
    const top = laneTop('cab signals');
    drawBands(c, [d.cab_signals], top + (lane - bandHeight) / 2, bandHeight, () => colours.cab, () => 'cab');
    const [from, to, codes] = d.cab_signals;
    if (overlaps(from, to)) {
      const x = (Math.max(xOf(from), margin.left) + Math.min(xOf(to), state.width - margin.right)) / 2;
      askLabel({ owner: 'cab', priority: labelPriority.cab, texts: [`${codes} codes`], anchor: from,
        places: [{ x, y: top + (lane - labelHeight) / 2, align: 'centre' }], bounds: laneBounds(top, lane) });
    }
  }

  const referenceTop = laneTop('km references');
  const references = d.kilometre_references;
  drawTicks(c, references.map((k) => k[0]), referenceTop + 3, lane - 6, colours.reference, (i) => `reference:${i}`);
  references.forEach(([metre, reading], i) => {
    if (visible(metre)) {
      const x = xOf(metre);
      const km = (reading / 1000).toFixed(3);
      askLabel({ owner: `reference:${i}`, priority: labelPriority.reference, texts: [`reads ${km} km`, km],
        anchor: metre, colour: colours.reference, bounds: laneBounds(referenceTop, lane),
        places: [{ x, y: referenceTop + (lane - labelHeight) / 2, align: 'left' },
          { x, y: referenceTop + (lane - labelHeight) / 2, align: 'right' }] });
    }
  });
  c.restore();
}

// ---- the stop --------------------------------------------------------------------------------

let stopPattern = null;

function hatching() {
  if (stopPattern === null) {
    const tile = document.createElement('canvas');
    tile.width = 10;
    tile.height = 10;
    const t = tile.getContext('2d');
    t.strokeStyle = colours.stop;
    t.lineWidth = 2;
    t.beginPath();
    for (const offset of [-10, 0, 10]) {
      t.moveTo(offset, 10);
      t.lineTo(offset + 10, 0);
    }
    t.stroke();
    stopPattern = context.createPattern(tile, 'repeat');
  }
  return stopPattern;
}

// Where the compile stopped reading a source, what the page shows from there on is not what
// the author wrote: a hatched band over the panels of the axis, from the stop to the end of
// the line, with a line at the stop and a label that names the error.
function drawStop(c, layout) {
  state.stopBand = null;
  const stop = state.data.stop;
  if (!stop || stop.metre === null) {
    return;
  }
  const end = state.data.distance.to;
  if (!overlaps(stop.metre, end)) {
    return;
  }
  const right = state.width - margin.right;
  const left = Math.max(xOf(stop.metre), margin.left);
  const top = layout.gradient.top;
  const bottom = layout.objects.top + layout.objects.height;
  const width = Math.max(Math.min(xOf(end), right) - left, 1);
  c.fillStyle = hatching();
  c.fillRect(left, top, width, bottom - top);
  state.stopBand = { left, right: left + width, top, bottom };
  if (visible(stop.metre)) {
    c.fillStyle = colours.error;
    c.fillRect(Math.round(left) - 1, top, 2, bottom - top);
    noteMark('stop', Math.round(left) - 1, top, 2, bottom - top);
  }
  const d = stop.diagnostic !== null ? state.data.diagnostics[stop.diagnostic] : null;
  const error = d && d.code ? ` (error ${d.code})` : '';
  const where = `${stop.file}:${stop.line}`;
  askLabel({ owner: 'stop', priority: labelPriority.stop, colour: colours.error, background: colours.stopBack,
    bold: true, bounds: panelBounds(layout.gradient),
    texts: [`not as written from here: the compile stopped at ${where}${error}`,
      `the compile stopped at ${where}${error}`, `stopped${error}`],
    places: [{ x: left, y: top + 3, align: 'left' }] });
}
