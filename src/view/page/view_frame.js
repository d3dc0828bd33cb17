// The page's frame of drawing: one redraw per animation frame at most, measured with
// performance marks; the panels' places; the kilometre axis with the posts' reading and the
// 50 m cells; and the reduction of a series to one minimum and maximum per pixel column.
'use strict';

// ---- drawing -------------------------------------------------------------------------------

function requestDraw() {
  if (state.frame === 0) {
    state.frame = requestAnimationFrame(draw);
  }
}

function layoutPanels(width, height) {
  const top = 8;
  const planHeight = Math.max(120, Math.round(height * 0.3));
  const axisTop = top + planHeight + 10;
  // The axis: the distance, the posts' reading and the markers of the diagnostics.
  const axisHeight = 62;
  const rest = height - axisTop - axisHeight - 8;
  const gradientHeight = Math.max(60, Math.round(rest * 0.22));
  const speedHeight = Math.max(80, Math.round(rest * 0.3));
  const objectsHeight = Math.max(lanes.length * 18, rest - gradientHeight - speedHeight - 16);
  const gradientTop = axisTop + axisHeight;
  const speedTop = gradientTop + gradientHeight + 8;
  const objectsTop = speedTop + speedHeight + 8;
  return {
    axisWidth: axisWidth(),
    plan: { top, height: planHeight },
    axis: { top: axisTop, height: axisHeight },
    gradient: { top: gradientTop, height: gradientHeight },
    speed: { top: speedTop, height: speedHeight },
    objects: { top: objectsTop, height: objectsHeight, lane: objectsHeight / lanes.length },
  };
}

function resize() {
  const box = canvas.getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  state.width = Math.max(320, Math.floor(box.width));
  state.height = Math.max(400, Math.floor(box.height));
  canvas.width = Math.floor(state.width * ratio);
  canvas.height = Math.floor(state.height * ratio);
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  requestDraw();
}

function draw() {
  state.frame = 0;
  if (state.data === null) {
    return;
  }
  performance.mark('scenario-redraw-start');
  const c = context;
  c.clearRect(0, 0, state.width, state.height);
  state.layout = layoutPanels(state.width, state.height);
  state.placement = newPlacement();
  // Every mark first, then the labels around them.
  drawPlan(c, state.layout.plan);
  drawAxis(c, state.layout.axis);
  drawGradient(c, state.layout.gradient);
  drawSpeed(c, state.layout.speed);
  drawObjects(c, state.layout.objects);
  drawStop(c, state.layout);
  drawMarkers(c, state.layout.axis);
  placeLabels(c);
  drawTarget(c);
  drawCursor(c);
  drawPointer(c);
  state.redraws += 1;
  performance.measure('scenario-redraw', 'scenario-redraw-start');
  performance.clearMarks('scenario-redraw-start');
  if (performance.getEntriesByName('scenario-redraw').length > 2000) {
    performance.clearMeasures('scenario-redraw');
  }
}

function panelFrame(c, panel, title) {
  c.fillStyle = colours.grid;
  c.fillRect(margin.left, panel.top, axisWidth(), panel.height);
  drawCellLines(c, panel.top, panel.height);
  c.fillStyle = colours.text;
  c.font = `bold 11px ${font}`;
  c.textBaseline = 'top';
  c.textAlign = 'left';
  c.fillText(title, 6, panel.top + 2);
}

function clipTo(c, panel) {
  c.save();
  c.beginPath();
  c.rect(margin.left, panel.top, axisWidth(), panel.height);
  c.clip();
}

// Kilometre ticks: 1, 2 or 5 times a power of ten metres, a label at least 90 pixels apart.
function tickStep() {
  const metresPerPixel = (state.to - state.from) / axisWidth();
  let step = 1;
  for (;;) {
    for (const factor of [1, 2, 5]) {
      if ((step * factor) / metresPerPixel >= 90) {
        return step * factor;
      }
    }
    step *= 10;
  }
}

function kmText(metre, step) {
  const digits = step >= 1000 ? 0 : step >= 100 ? 1 : step >= 10 ? 2 : 3;
  return `${(metre / 1000).toFixed(digits)} km`;
}

// A reading of the kilometre posts as the posts show it: "150+350".
function postsText(metres) {
  const sign = metres < 0 ? '-' : '';
  const whole = Math.abs(Math.round(metres));
  return `${sign}${Math.floor(whole / 1000)}+${String(whole % 1000).padStart(3, '0')}`;
}

// Where the posts read `reading` metres within a stretch (view_data.h: kilometre_posts).
function postsStretches() {
  const stretches = state.data.kilometre_posts || [];
  return stretches.map((s, i) => ({
    from: s.from,
    to: i + 1 < stretches.length ? stretches[i + 1].from : Infinity,
    reads: s.reads,
  }));
}

function postsAt(metre) {
  let reading = null;
  for (const s of postsStretches()) {
    if (metre >= s.from || reading === null) {
      reading = s.reads + (metre - s.from);
    }
  }
  return reading;
}

function cellPixels() {
  return (state.data.cell_metres / (state.to - state.from)) * axisWidth();
}

// The 50 m cells' bounds, once a cell is wide enough to be told apart.
function drawCellLines(c, top, height) {
  const pixels = cellPixels();
  if (pixels < 6) {
    return;
  }
  const cell = state.data.cell_metres;
  c.fillStyle = pixels >= 20 ? colours.cellLine : colours.cellLineFaint;
  for (let m = Math.ceil(state.from / cell) * cell; m <= state.to; m += cell) {
    c.fillRect(Math.round(xOf(m)), top, 1, height);
  }
}

function drawAxis(c, panel) {
  const step = tickStep();
  const right = state.width - margin.right;
  const bounds = { left: margin.left, right, top: panel.top, bottom: panel.top + panel.height };
  c.strokeStyle = colours.axis;
  c.fillStyle = colours.axis;
  c.lineWidth = 1;
  c.beginPath();
  c.moveTo(margin.left, panel.top + 0.5);
  c.lineTo(right, panel.top + 0.5);
  c.stroke();
  drawCellLines(c, panel.top, 3);
  c.font = `10px ${font}`;
  c.textAlign = 'right';
  c.textBaseline = 'top';
  c.fillStyle = colours.faint;
  c.fillText('distance', margin.left - 4, panel.top + 8);
  const stretches = postsStretches();
  if (stretches.length > 0) {
    c.fillStyle = colours.reference;
    c.fillText('posts read', margin.left - 4, panel.top + 24);
  }
  c.fillStyle = colours.axis;
  for (let m = Math.ceil(state.from / step) * step; m <= state.to; m += step) {
    const x = Math.round(xOf(m)) + 0.5;
    c.fillRect(x - 0.5, panel.top, 1, 5);
    askLabel({ owner: 'axis', priority: labelPriority.axis, texts: [kmText(m, step)],
      places: [{ x, y: panel.top + 6, align: 'centre' }], bounds, colour: colours.axis });
  }
  // The posts' reading at its own round values, stretch by stretch: a reference can make
  // the posts jump.
  for (const s of stretches) {
    const from = Math.max(s.from, state.from);
    const to = Math.min(s.to, state.to);
    const first = s.reads + (from - s.from);
    for (let p = Math.ceil(first / step) * step; p - s.reads + s.from <= to; p += step) {
      const x = Math.round(xOf(s.from + (p - s.reads))) + 0.5;
      c.fillStyle = colours.reference;
      c.fillRect(x - 0.5, panel.top + 20, 1, 3);
      askLabel({ owner: 'posts', priority: labelPriority.posts, texts: [postsText(p)],
        places: [{ x, y: panel.top + 22, align: 'centre' }], bounds, colour: colours.reference });
    }
  }
  const end = state.data.distance.line_end;
  if (end !== null && end >= state.from && end <= state.to) {
    c.fillStyle = colours.text;
    c.fillRect(Math.round(xOf(end)), panel.top - 4, 2, 10);
    noteMark('line end', Math.round(xOf(end)), panel.top - 4, 2, 10);
  }
}

// One minimum and maximum per pixel column of the steps [from, to, value] on screen.
function columnsOf(steps) {
  const width = Math.ceil(axisWidth());
  const low = new Float64Array(width).fill(Infinity);
  const high = new Float64Array(width).fill(-Infinity);
  const first = lowerBound(steps, state.from, (s) => s[1]);
  for (let i = first; i < steps.length && steps[i][0] <= state.to; i++) {
    const [from, to, value] = steps[i];
    const a = Math.max(0, Math.floor(xOf(from) - margin.left));
    const b = Math.min(width - 1, Math.ceil(xOf(to) - margin.left) - 1);
    for (let column = a; column <= Math.max(a, b) && column < width; column++) {
      low[column] = Math.min(low[column], value);
      high[column] = Math.max(high[column], value);
    }
  }
  return { low, high, width };
}

function valueRange(steps, atLeast) {
  let low = -atLeast;
  let high = atLeast;
  for (const s of steps) {
    low = Math.min(low, s[2]);
    high = Math.max(high, s[2]);
  }
  return [low, high];
}
