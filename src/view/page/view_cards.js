// The cards: what a cell holds under the pointer, with the source line that placed each object,
// the labels left out there and whether the compile read it as written; and the compile's
// errors and warnings, one marker's messages or the whole list, each source line cut so that
// its caret shows.
'use strict';

// ---- the hover card -------------------------------------------------------------------------

function stepValue(steps, metre) {
  const i = lowerBound(steps, metre, (s) => s[1]);
  if (i < steps.length && steps[i][0] <= metre) {
    return steps[i][2];
  }
  return null;
}

// The cell under the pointer: the cell of the nearest point object within six pixels, or
// else the cell whose object would stand at the nearest 50 m.
function cellAt(x) {
  const cellMetres = state.data.cell_metres;
  const metre = metreOf(x);
  const cells = state.pointCells;
  const guess = Math.round(metre / cellMetres) + 1;
  const i = lowerBound(cells, guess);
  let best = null;
  for (const j of [i - 1, i, i + 1]) {
    if (j >= 0 && j < cells.length) {
      const distance = Math.abs(xOf((cells[j] - 1) * cellMetres) - x);
      if (distance <= 6 && (best === null || distance < best.distance)) {
        best = { cell: cells[j], distance };
      }
    }
  }
  return best ? best.cell : Math.max(0, guess);
}

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) {
    node.className = className;
  }
  if (text !== undefined) {
    node.textContent = text;
  }
  return node;
}

function sourceText(source) {
  if (!source) {
    return null;
  }
  const where = `${source.file}:${source.line}`;
  return source.added ? `added by the compile for ${source.record}, ${where}` : `${source.record}, ${where}`;
}

function objectNode(object) {
  const node = element('div', 'object');
  const head = element('div');
  head.appendChild(element('span', 'kind', object.kind + (object.name ? ` ${object.name}` : '')));
  node.appendChild(head);
  const fields = object.fields
    .filter((f) => f[1] !== '' && f[1] !== 'none')
    .map((f) => `${f[0]} ${f[1]}`)
    .join(' · ');
  if (fields) {
    node.appendChild(element('div', 'fields', fields));
  }
  const source = sourceText(object.source);
  if (source) {
    const line = element('div', 'source', source);
    if (servedWithEditor()) {
      line.classList.add('link');
      line.title = 'show this line in the editor';
      line.addEventListener('click', () => showInEditor(object.source.file, object.source.line));
    }
    node.appendChild(line);
  }
  return node;
}

// A served page asks its server to have the editor show a source line; a server with no
// editor behind it (`watch --serve`) says so once, and the lines are no links after.
function servedWithEditor() {
  return /^https?:$/.test(location.protocol) && !state.noEditor;
}

function showInEditor(file, line) {
  const query = `show?file=${encodeURIComponent(file)}&line=${line}`;
  fetch(query, { method: 'POST' }).then((answer) => {
    if (answer.status === 404) {
      state.noEditor = true;
    }
  }, () => {});
}

function showCard(x, y) {
  if (state.cardPinned) {
    return;
  }
  const data = state.data;
  const cell = cellAt(x);
  const metre = (cell - 1) * data.cell_metres;
  state.pointer.snapX = xOf(metre);
  card.replaceChildren();
  const posts = postsAt(metre);
  const reading = posts === null ? '' : ` · posts ${postsText(posts)}`;
  card.appendChild(element('h2', '', `cell ${cell} · ${(metre / 1000).toFixed(3)} km (${metre} m)${reading}`));
  const stop = data.stop;
  if (stop && stop.metre !== null && metre >= stop.metre) {
    card.appendChild(element('div', 'stop', stopText(stop)));
  }
  const hidden = droppedNear(x).map((d) => d.text);
  if (hidden.length > 0) {
    card.appendChild(element('div', 'hidden-labels', `not labelled at this zoom: ${[...new Set(hidden)].join(' · ')}`));
  }
  const series = [];
  const gradient = stepValue(data.distance.gradient, metre);
  const speed = stepValue(data.distance.speed, metre);
  const adherence = stepValue(data.adherence, metre);
  if (gradient !== null) {
    series.push(`gradient ${gradient} ‰`);
  }
  if (speed !== null) {
    series.push(`speed limit ${speed} km/h`);
  }
  if (adherence !== null) {
    series.push(`adherence ${adherence}`);
  }
  if (series.length > 0) {
    card.appendChild(element('div', 'series', series.join(' · ')));
  }
  const shown = new Set();
  for (const object of state.objectsByCell.get(cell) || []) {
    card.appendChild(objectNode(object));
    shown.add(object);
  }
  for (const object of data.objects) {
    if (!shown.has(object) && object.span && object.span[0] <= metre && metre < object.span[1]) {
      card.appendChild(objectNode(object));
    }
  }
  card.hidden = false;
  const box = card.getBoundingClientRect();
  const left = x + 16 + box.width > state.width ? x - 16 - box.width : x + 16;
  const top = Math.min(Math.max(4, y - box.height / 2), state.height - box.height - 4);
  card.style.left = `${Math.max(4, left)}px`;
  card.style.top = `${Math.max(4, top)}px`;
}

// A click on the panels keeps the card open where it is, so that its source lines can be
// clicked; another click, or Escape, lets it go.
function pinCard(pinned) {
  state.cardPinned = pinned && !card.hidden;
  card.classList.toggle('pinned', state.cardPinned);
}

function hideCard() {
  if (state.cardPinned) {
    return;
  }
  card.hidden = true;
  if (state.pointer) {
    state.pointer.snapX = undefined;
  }
}

// ---- diagnostics -------------------------------------------------------------------------

// What a stop means for the drawing, in a card or beside its error.
function stopText(stop) {
  const d = stop.diagnostic !== null ? state.data.diagnostics[stop.diagnostic] : null;
  const error = d ? `: ${d.severity}${d.code ? ` ${d.code}` : ''}, ${d.message}` : '';
  return `Not what the sources say from ${(stop.metre / 1000).toFixed(3)} km on: the compile stopped reading ` +
    `${stop.file} at line ${stop.line}${error}`;
}

// The source lines that a message quotes are cut around the column it points at, so that
// the caret under it is always in sight.
const quotedColumns = 56;

function quotedExcerpt(line, column) {
  const text = line.replace(/\t/g, ' ');
  if (text.length <= quotedColumns) {
    return { text, column };
  }
  // The column's character stands two thirds along the excerpt; "..." stands for what is cut.
  const wanted = Math.max(column - 1, 0);
  const start = Math.max(0, Math.min(wanted - Math.floor((quotedColumns * 2) / 3), text.length - quotedColumns));
  let shown = text.slice(start, start + quotedColumns);
  if (start > 0) {
    shown = `...${shown.slice(3)}`;
  }
  if (start + quotedColumns < text.length) {
    shown = `${shown.slice(0, -3)}...`;
  }
  return { text: shown, column: column > 0 ? column - start : 0 };
}

function messageNode(d) {
  const node = element('div', 'item');
  const head = element('div');
  head.appendChild(element('span', `severity-${d.severity}`, d.code ? `${d.severity} ${d.code}` : d.severity));
  const where = d.file ? ` ${d.file}:${d.line}` : '';
  const at = d.metre !== null ? ` at ${(d.metre / 1000).toFixed(3)} km` : '';
  head.appendChild(document.createTextNode(`${where}${at}`));
  node.appendChild(head);
  node.appendChild(element('div', '', d.message));
  for (const [file, line, note] of d.related || []) {
    node.appendChild(element('div', 'related', `${note} (${file}:${line})`));
  }
  if (d.source_line) {
    const excerpt = quotedExcerpt(d.source_line, d.column);
    const caret = excerpt.column > 0 ? `\n${' '.repeat(excerpt.column - 1)}^` : '';
    node.appendChild(element('pre', '', excerpt.text + caret));
  }
  const stop = state.data.stop;
  if (stop && stop.diagnostic !== null && state.data.diagnostics[stop.diagnostic] === d && stop.metre !== null) {
    node.classList.add('stops');
    node.appendChild(element('div', 'stop',
      `It ended the reading: the hatched span from ${(stop.metre / 1000).toFixed(3)} km on is not what the sources say.`));
  }
  return node;
}

// The stop's span in view: its start a quarter across the axis, at the zoom of the view or
// closer.
function showStop() {
  const stop = state.data.stop;
  const span = Math.min(state.to - state.from, 4 * jumpSpanMetres);
  setView(stop.metre - span / 4, stop.metre + (span * 3) / 4);
}

function openMessages(indexes, x, y) {
  messageCard.replaceChildren();
  const close = element('button', 'close', '×');
  close.type = 'button';
  close.addEventListener('click', () => {
    messageCard.hidden = true;
  });
  messageCard.appendChild(close);
  for (const index of indexes) {
    messageCard.appendChild(messageNode(state.data.diagnostics[index]));
  }
  messageCard.hidden = false;
  const box = messageCard.getBoundingClientRect();
  messageCard.style.left = `${Math.max(4, Math.min(x - box.width / 2, state.width - box.width - 4))}px`;
  messageCard.style.top = `${y + 12}px`;
}

function showMessageCount() {
  const diagnostics = state.data.diagnostics;
  const errors = diagnostics.filter((d) => d.severity === 'error').length;
  const warnings = diagnostics.length - errors;
  messagesButton.textContent = `${errors} error${errors === 1 ? '' : 's'}, ${warnings} warning${warnings === 1 ? '' : 's'}`;
  messagesButton.classList.toggle('has-errors', errors > 0);
  messageList.hidden = true;
}

messagesButton.addEventListener('click', () => {
  if (!messageList.hidden) {
    messageList.hidden = true;
    return;
  }
  messageList.replaceChildren();
  const stop = state.data.stop;
  state.data.diagnostics.forEach((d, index) => {
    const node = messageNode(d);
    if (stop && stop.diagnostic === index && stop.metre !== null) {
      node.addEventListener('click', () => {
        showStop();
        messageList.hidden = true;
      });
    } else if (d.metre !== null) {
      node.addEventListener('click', () => {
        centreOn(d.metre, Math.min(state.to - state.from, jumpSpanMetres));
        messageList.hidden = true;
      });
    }
    messageList.appendChild(node);
  });
  if (state.data.diagnostics.length === 0) {
    messageList.appendChild(element('div', '', 'The compile found nothing to report.'));
  }
  messageList.hidden = false;
});

function markerAt(x, y) {
  for (const marker of state.markers) {
    if (Math.abs(marker.x - x) <= 7 && Math.abs(marker.y - y) <= 8) {
      return marker;
    }
  }
  return null;
}
