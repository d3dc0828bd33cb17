// The panels of series on the distance axis: the gradient, and the speed limit with its value
// at each change, its boards, slowdowns and warning boards, each drawing only what lies on
// screen.
'use strict';

function drawGradient(c, panel) {
  panelFrame(c, panel, 'gradient ‰');
  const steps = state.data.distance.gradient;
  const [low, high] = valueRange(steps, 5);
  const scale = (panel.height - 8) / (high - low);
  const yOf = (v) => panel.top + 4 + (high - v) * scale;
  const zero = yOf(0);
  const { low: lows, high: highs, width } = columnsOf(steps);
  clipTo(c, panel);
  // Runs of columns with the same reach are one rectangle each.
  let column = 0;
  while (column < width) {
    if (highs[column] === -Infinity) {
      column++;
      continue;
    }
    let end = column + 1;
    while (end < width && lows[end] === lows[column] && highs[end] === highs[column]) {
      end++;
    }
    const x = margin.left + column;
    if (highs[column] > 0) {
      c.fillStyle = colours.gradientUp;
      c.fillRect(x, yOf(highs[column]), end - column, zero - yOf(highs[column]));
    }
    if (lows[column] < 0) {
      c.fillStyle = colours.gradientDown;
      c.fillRect(x, zero, end - column, yOf(lows[column]) - zero);
    }
    column = end;
  }
  c.strokeStyle = colours.axis;
  c.beginPath();
  c.moveTo(margin.left, Math.round(zero) + 0.5);
  c.lineTo(state.width - margin.right, Math.round(zero) + 0.5);
  c.stroke();
  c.restore();
  c.fillStyle = colours.faint;
  c.font = `10px ${font}`;
  c.textAlign = 'right';
  c.textBaseline = 'middle';
  c.fillText(`${high}`, margin.left - 4, yOf(high));
  c.fillText(`${low}`, margin.left - 4, yOf(low));
}

function visible(metre) {
  return metre >= state.from && metre <= state.to;
}

function overlaps(from, to) {
  return to >= state.from && from <= state.to;
}

function panelBounds(panel) {
  return { left: margin.left, right: state.width - margin.right, top: panel.top, bottom: panel.top + panel.height };
}

// Room above the fastest limit for its value and the boards' speeds.
const speedHeadroom = 32;

function drawSpeed(c, panel) {
  panelFrame(c, panel, 'speed km/h');
  const distance = state.data.distance;
  const [, high] = valueRange(distance.speed, 0);
  const top = Math.ceil(Math.max(high, 40) / 20) * 20;
  const bottom = panel.top + panel.height - 3;
  const yOf = (v) => bottom - (v / top) * (panel.height - speedHeadroom);
  const bounds = panelBounds(panel);
  clipTo(c, panel);
  distance.slowdowns.forEach(([from, to, speed], i) => {
    if (!overlaps(from, to)) {
      return;
    }
    const a = xOf(from);
    const b = Math.max(xOf(to), a + 2);
    c.fillStyle = colours.slowdown;
    c.fillRect(a, yOf(speed), b - a, bottom + 3 - yOf(speed));
    const x = (Math.max(a, margin.left) + Math.min(b, bounds.right)) / 2;
    askLabel({ owner: `slowdown:${i}`, priority: labelPriority.slowdown, texts: [`${speed}`], anchor: from,
      colour: colours.slowdownText, bold: true,
      places: [{ x, y: yOf(speed) - labelHeight - 1, align: 'centre' }, { x, y: yOf(speed) + 2, align: 'centre' }],
      bounds });
  });
  drawLimit(c, distance.speed, yOf);
  askLimitValues(distance.speed, yOf, bounds);
  const triangles = new Path2D();
  distance.warnings.forEach(([metre, speed], i) => {
    if (!visible(metre)) {
      return;
    }
    const x = xOf(metre);
    triangles.moveTo(x, bottom - 9);
    triangles.lineTo(x - 5, bottom + 1);
    triangles.lineTo(x + 5, bottom + 1);
    triangles.closePath();
    noteMark(`warning:${i}`, x - 5, bottom - 9, 10, 10);
    askLabel({ owner: `warning:${i}`, priority: labelPriority.warningBoard, texts: [`⚠${speed}`], anchor: metre,
      colour: colours.warningBoard, places: [{ x, y: bottom - 10 - labelHeight, align: 'centre' }], bounds });
  });
  c.fillStyle = colours.warningBoard;
  c.fill(triangles);
  let lastColumn = -1;
  distance.boards.forEach(([metre, speed, text], i) => {
    if (!visible(metre)) {
      return;
    }
    const x = Math.round(xOf(metre));
    if (x !== lastColumn) {
      c.fillStyle = colours.board;
      c.fillRect(x - 1, yOf(speed) - 6, 3, 6);
      noteMark(`board:${i}`, x - 1, yOf(speed) - 6, 3, 6);
      lastColumn = x;
    }
    const y = yOf(speed) - 7 - labelHeight;
    askLabel({ owner: `board:${i}`, priority: labelPriority.speedBoard, texts: [text], anchor: metre,
      colour: colours.board, places: [{ x, y, align: 'centre' }, { x, y, align: 'right' }, { x, y, align: 'left' }],
      bounds });
  });
  c.restore();
  c.fillStyle = colours.faint;
  c.font = `10px ${font}`;
  c.textAlign = 'right';
  c.textBaseline = 'middle';
  c.fillText(`${Math.round(top)}`, margin.left - 4, yOf(top));
  c.fillText('0', margin.left - 4, yOf(0));
}

// The limit: a level line where a column holds one value, a vertical stroke where it holds
// several.
function drawLimit(c, steps, yOf) {
  const { low, high: highs, width } = columnsOf(steps);
  c.strokeStyle = colours.speed;
  c.lineWidth = 1.5;
  c.beginPath();
  let open = false;
  for (let column = 0; column < width; column++) {
    if (highs[column] === -Infinity) {
      open = false;
      continue;
    }
    const x = margin.left + column;
    if (!open) {
      c.moveTo(x, yOf(low[column]));
      open = true;
    } else {
      c.lineTo(x, yOf(low[column]));
    }
    if (highs[column] !== low[column]) {
      c.lineTo(x, yOf(highs[column]));
      c.lineTo(x, yOf(low[column]));
    }
    c.lineTo(x + 1, yOf(low[column]));
  }
  c.stroke();
  c.lineWidth = 1;
}

// The value of the limit at each change on screen, above its level just after the change,
// or else below it; the stroke of each change is its mark, which no other label may cover.
function askLimitValues(steps, yOf, bounds) {
  const first = Math.max(0, lowerBound(steps, state.from, (s) => s[1]));
  // A change at the right edge itself tells nothing of what is on screen.
  for (let i = first; i < steps.length && steps[i][0] < state.to; i++) {
    const [from, , value] = steps[i];
    const before = i > 0 && steps[i - 1][1] === from ? steps[i - 1][2] : null;
    if (before === value) {
      continue;
    }
    const x = xOf(from);
    const owner = `limit:${i}`;
    if (before !== null && visible(from)) {
      const yHigh = yOf(Math.max(before, value));
      noteMark(owner, Math.round(x) - 1, yHigh, 2, yOf(Math.min(before, value)) - yHigh);
    }
    // The first step on screen tells its value at the left edge.
    const at = Math.max(x, margin.left);
    askLabel({ owner, priority: labelPriority.speedLimit, texts: [`${value}`], anchor: Math.max(from, state.from),
      colour: colours.speed, bold: true,
      places: [{ x: at, y: yOf(value) - labelHeight - 2, align: 'left' }, { x: at, y: yOf(value) + 2, align: 'left' }],
      bounds });
  }
}
