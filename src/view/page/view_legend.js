// The legend: what each colour, mark and label of the drawing means, in the colours the
// drawing uses, opened and closed by its button in the header.
'use strict';

const legendButton = document.getElementById('legend-button');
const legendCard = document.getElementById('legend');

// [what the sample looks like, its colour, the sample's text, what it means]
const legendEntries = [
  ['plan'],
  ['line', colours.track, '', 'the track of the part on the axis; in grey, the line around it'],
  ['glyph', colours.stationText, '●', 'a station; a signal is a red square once the plan is close enough'],
  ['distance axis'],
  ['text', colours.axis, '36.0 km', 'the distance from the origin of the line'],
  ['text', colours.reference, '150+350', 'what the kilometre posts read, from the line\'s kilometre references'],
  ['tick', colours.cellLine, '', 'the bounds of the 50 m cells, once they can be told apart'],
  ['glyph', colours.error, '▲', 'an error of the compile at its place (amber: only warnings); a click opens it'],
  ['hatch', colours.stop, '', 'after the compile stopped reading a source: not what the sources say'],
  ['series'],
  ['band', colours.gradientUp, '', 'rising gradient, ‰ (falling: green)'],
  ['line', colours.speed, '130', 'the speed limit, km/h, with its value at each change'],
  ['band', colours.slowdown, '80', 'a slowdown and its speed'],
  ['glyph', colours.warningBoard, '▲⚠80', 'the warning board before a slowdown'],
  ['text', colours.board, '105/115/120', 'a maximum-speed board and the speeds of its face'],
  ['objects'],
  ['band', colours.station, 'NAME 13:25:00', 'a station\'s area, its position (the bar), its name and its time'],
  ['glyph', colours.stationEnd, '⊥', 'the cell that ends a station\'s area'],
  ['tick', colours.signal, '', 'a signal'],
  ['glyph', colours.pointAdded, '◇', 'an abbattimento point that the compile added around a slowdown'],
  ['glyph', colours.pointWritten, '◆', 'an abbattimento point that a record wrote'],
  ['tick', colours.indicator, '', 'an indicator board, with its text'],
  ['band', colours.mountain[0], '', 'a mountain-side stretch (one colour per side)'],
  ['band', colours.curveRight, 'R 1000', 'a curve to the right, its radius in metres'],
  ['band', colours.curveLeft, 'R 1000 s', 'a curve to the left ("s", sinistra), its radius in metres'],
  ['band', colours.cab, '4 codes', 'the stretch with cab signal repetition'],
  ['tick', colours.reference, 'reads 12.000 km', 'a kilometre reference: the posts\' reading there'],
  ['note', '', '', 'A label that finds no room is left out; pointing there tells it.'],
];

function legendSample(kind, colour, text) {
  const sample = element('span', `sample ${kind}`);
  if (kind === 'band') {
    sample.style.background = colour;
  } else if (kind === 'tick') {
    sample.style.borderLeftColor = colour;
  } else if (kind === 'line') {
    sample.style.borderBottomColor = colour;
    sample.style.color = colour;
  } else if (kind === 'hatch') {
    sample.style.backgroundImage = `repeating-linear-gradient(135deg, ${colour} 0 2px, transparent 2px 6px)`;
  } else {
    sample.style.color = colour;
  }
  if (text) {
    sample.textContent = text;
  }
  return sample;
}

function fillLegend() {
  legendCard.replaceChildren();
  const close = element('button', 'close', '×');
  close.type = 'button';
  close.addEventListener('click', () => toggleLegend(false));
  legendCard.appendChild(close);
  for (const [kind, colour, text, meaning] of legendEntries) {
    if (meaning === undefined) {
      legendCard.appendChild(element('h2', '', kind));
      continue;
    }
    const row = element('div', 'entry');
    if (kind !== 'note') {
      row.appendChild(legendSample(kind, colour, text));
    }
    row.appendChild(element('span', 'meaning', meaning));
    legendCard.appendChild(row);
  }
}

function toggleLegend(open) {
  if (open && legendCard.childElementCount === 0) {
    fillLegend();
  }
  legendCard.hidden = !open;
  legendButton.setAttribute('aria-expanded', String(open));
}

legendButton.addEventListener('click', () => toggleLegend(legendCard.hidden));
