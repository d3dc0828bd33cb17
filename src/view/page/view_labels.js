// Labels that never cover another label or another object's mark. Each frame, the panels draw
// their marks first, noting the box of each with the object it belongs to, and ask for their
// labels: each with its priority, its texts from the longest to the shortest, and the places
// where it may stand. Then the labels are placed, the most important first: a label takes the
// first text and place whose box stays inside its panel and meets no label placed before it
// and no mark of another object; when none does, it is left out, and kept with its place on
// the axis for the card that the pointer opens there.
'use strict';

const labelHeight = 13;
// Two labels keep this many pixels between them; a label may touch a mark.
const labelGap = 3;
// Boxes are kept in buckets of this many pixels across and down, so that a label is tested
// only against what stands near it: the lanes of a long line hold thousands of marks.
const bucketPixels = 64;
const bucketRows = 16;
const bucketKey = (column, row) => column * 4096 + row;

// What asks for a label first: the stop, then the axis, then the objects, the most telling
// first.
const labelPriority = {
  stop: 0,
  axis: 1,
  posts: 2,
  plan: 3,
  timedStation: 10,
  station: 11,
  slowdown: 12,
  speedLimit: 13,
  warningBoard: 14,
  curve: 15,
  indicatorBoard: 16,
  reference: 17,
  cab: 18,
  speedBoard: 19,
};

function newPlacement() {
  return { buckets: new Map(), marks: [], labels: [], requests: [], dropped: [] };
}

function boxesMeet(a, b, gap) {
  return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;
}

function keepBox(entry) {
  const buckets = state.placement.buckets;
  const lastColumn = Math.floor(entry.right / bucketPixels);
  const lastRow = Math.floor(entry.bottom / bucketRows);
  for (let column = Math.floor(entry.left / bucketPixels); column <= lastColumn; column++) {
    for (let row = Math.floor(entry.top / bucketRows); row <= lastRow; row++) {
      const key = bucketKey(column, row);
      const bucket = buckets.get(key);
      if (bucket === undefined) {
        buckets.set(key, [entry]);
      } else {
        bucket.push(entry);
      }
    }
  }
}

// The mark of an object: the box it covers on the canvas.
function noteMark(owner, left, top, width, height) {
  const mark = { owner, left, top, right: left + width, bottom: top + height, label: false };
  state.placement.marks.push(mark);
  keepBox(mark);
}

function blocked(box, owner) {
  const buckets = state.placement.buckets;
  const lastColumn = Math.floor((box.right + labelGap) / bucketPixels);
  const lastRow = Math.floor((box.bottom + labelGap) / bucketRows);
  for (let column = Math.floor((box.left - labelGap) / bucketPixels); column <= lastColumn; column++) {
    for (let row = Math.floor((box.top - labelGap) / bucketRows); row <= lastRow; row++) {
      const bucket = buckets.get(bucketKey(column, row));
      if (bucket === undefined) {
        continue;
      }
      for (const entry of bucket) {
        if (entry.label ? boxesMeet(box, entry, labelGap) : entry.owner !== owner && boxesMeet(box, entry, 0)) {
          return true;
        }
      }
    }
  }
  return false;
}

// A label to place: `owner` names its object; `texts` from the longest to the shortest;
// `places` [{x, y, align}] where y is the top of its box and align says on which side of x
// it stands ('left': it begins just right of x, 'right': it ends just left of x, 'centre');
// `bounds` the box it must stay in (its panel); `anchor` the metre it tells of, for the card
// when it is left out (none for the labels of the axis and the plan).
function askLabel(request) {
  state.placement.requests.push(request);
}

const textWidths = new Map();

// Setting a context's font, and reading it back, parse a font text each time: the labels
// set it only when it changes, and key their widths by weight.
function textWidth(c, text, bold) {
  const key = bold ? `b|${text}` : text;
  let width = textWidths.get(key);
  if (width === undefined) {
    if (textWidths.size > 20000) {
      textWidths.clear();
    }
    width = c.measureText(text).width;
    textWidths.set(key, width);
  }
  return width;
}

function labelBox(place, width, bounds) {
  let left = place.x - width / 2;
  if (place.align === 'left') {
    left = place.x + 3;
  } else if (place.align === 'right') {
    left = place.x - 3 - width;
  }
  // A label of an object near an edge of its panel is moved inside it whole.
  left = Math.min(Math.max(left, bounds.left + 2), bounds.right - width - 2);
  return { left, top: place.y, right: left + width, bottom: place.y + labelHeight };
}

function tryLabel(c, request) {
  for (const text of request.texts) {
    const width = textWidth(c, text, request.bold);
    for (const place of request.places) {
      if (place.x < request.bounds.left || place.x > request.bounds.right) {
        continue;
      }
      const box = labelBox(place, width, request.bounds);
      if (box.left < request.bounds.left || box.top < request.bounds.top ||
          box.bottom > request.bounds.bottom || blocked(box, request.owner)) {
        continue;
      }
      return { text, box };
    }
  }
  return null;
}

function placeLabels(c) {
  const placement = state.placement;
  placement.requests.sort((a, b) => a.priority - b.priority);
  c.textAlign = 'left';
  c.textBaseline = 'top';
  let bold = null;
  for (const request of placement.requests) {
    if (Boolean(request.bold) !== bold) {
      bold = Boolean(request.bold);
      c.font = bold ? `bold 11px ${font}` : `11px ${font}`;
    }
    const placed = tryLabel(c, request);
    if (!placed) {
      if (request.anchor !== undefined) {
        placement.dropped.push({ text: request.texts[0], metre: request.anchor, owner: request.owner });
      }
      continue;
    }
    const { text, box } = placed;
    if (request.background) {
      c.fillStyle = request.background;
      c.fillRect(box.left - 2, box.top - 1, box.right - box.left + 4, labelHeight + 1);
    }
    c.fillStyle = request.colour || colours.text;
    c.fillText(text, box.left, box.top + 1);
    const label = { ...box, owner: request.owner, text, label: true };
    placement.labels.push(label);
    keepBox(label);
  }
}

// The labels left out near a point of the axis: the card there tells them.
function droppedNear(x) {
  if (state.placement === null) {
    return [];
  }
  return state.placement.dropped.filter((d) => Math.abs(xOf(d.metre) - x) <= 6);
}
