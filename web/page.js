// The calculator's main window as a page. The WebAssembly module decides everything the desktop
// window decides and answers each handler with the window's state; this script owns the page:
// its fields, message box, results grid and picture.

const kGridRows = 8;
const kGridColumns = 3;
// What ends a pasted line, as single-line fields of the desktop keep it: LF, CR, VT, FF, NEL,
// LINE SEPARATOR, PARAGRAPH SEPARATOR and NUL.
const kLineEnd = /[\n\r\v\f\u0085\u2028\u2029\0]/;

function FirstLine(text) {
  const end = kLineEnd.exec(text);
  return end ? text.slice(0, end.index) : text;
}

// The browser language's decimal mark, as one UTF-16 code unit. A language that is no language
// tag (WebKitGTK gives "C" in the C locale) leaves it to Intl's own default.
function DecimalMark(language) {
  let format;
  try {
    format = new Intl.NumberFormat(language);
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    format = new Intl.NumberFormat();
  }
  const parts = format.formatToParts(1.5);
  const decimal = parts.find((part) => part.type === 'decimal');
  return decimal ? decimal.value.charCodeAt(0) : 0x2e;
}

// The single file defines the factory before this script runs; the site has it beside the page.
async function LoadFactory() {
  if (typeof globalThis.createCalculatorModule === 'function') {
    return globalThis.createCalculatorModule;
  }
  return (await import('./calculator.mjs')).default;
}

// The handler's texts on the module's heap, which it exports malloc and free for: cwrap puts a
// text on the stack at four bytes a character, which a pasted megabyte would overflow.
function HeapHandler(module, handle) {
  const encoder = new TextEncoder();
  const copy = (text) => {
    const bytes = encoder.encode(text);
    const start = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, start);
    module.HEAPU8[start + bytes.length] = 0;
    return start;
  };
  return (page, event, rsquare, count) => {
    const texts = [event, rsquare, count].map(copy);
    try {
      return handle(page, ...texts);
    } finally {
      texts.forEach((start) => module._free(start));
    }
  };
}

function OpenCalculator(module, mark) {
  const call = (name, result, args) => module.cwrap(name, result, args);
  const api = {
    newPage: call('rsq_page_new', 'number', ['number']),
    state: call('rsq_page_state', 'string', ['number']),
    handle: HeapHandler(module, call('rsq_page_handle', 'string', ['number', 'number', 'number', 'number'])),
    picture: call('rsq_page_picture', 'number', ['number', 'number']),
    pictureWidth: call('rsq_page_picture_width', 'number', ['number']),
    pictureHeight: call('rsq_page_picture_height', 'number', ['number']),
    svg: call('rsq_page_svg', 'string', ['number']),
  };
  const page = api.newPage(mark);
  return {
    state: () => JSON.parse(api.state(page)),
    handle: (event, rsquare, count) => JSON.parse(api.handle(page, event, rsquare, count)),
    svg: () => api.svg(page),
    picture(ratio) {
      const start = api.picture(page, ratio);
      const width = api.pictureWidth(page);
      const height = api.pictureHeight(page);
      // A view of the module's memory, not a copy: valid until the next call into the module,
      // which is after it is drawn. HEAPU8 is read again each time: a grown memory replaces it.
      const pixels = new Uint8ClampedArray(module.HEAPU8.buffer, start, width * height * 4);
      return new ImageData(pixels, width, height);
    },
  };
}

function FindView(doc) {
  const byId = (id) => doc.getElementById(id);
  return {
    doc,
    main: byId('window'),
    needs: byId('needs'),
    fields: { rsquare: byId('rsquare'), count: byId('count') },
    calculate: byId('calculate'),
    grid: byId('grid'),
    graph: byId('graph'),
    graphDetails: byId('graph-details'),
    copyGraph: byId('copy-graph'),
    savePng: byId('save-png'),
    saveSvg: byId('save-svg'),
    dialog: byId('message'),
    dialogText: byId('message-text'),
  };
}

function GridCell(view, row, column) {
  return view.grid.rows[row].cells[column];
}

// ---- The window's state ----

function ShowState(app, state) {
  const { view } = app;
  for (const [name, field] of Object.entries(view.fields)) {
    if (field.value !== state[name]) field.value = state[name];
  }
  for (let row = 0; row < kGridRows; ++row) {
    for (let column = 0; column < kGridColumns; ++column) {
      const cell = GridCell(view, row, column);
      if (cell.textContent !== state.grid[row][column]) cell.textContent = state.grid[row][column];
    }
  }
  view.grid.setAttribute('aria-disabled', String(!state.gridEnabled));
  view.grid.tabIndex = state.gridEnabled ? 0 : -1;
  app.gridEnabled = state.gridEnabled;
  view.graph.setAttribute('aria-label', state.graphTitle);
  view.graphDetails.textContent = state.graphDetails;
  app.fileName = state.fileName;
  if (state.picture !== app.shownPicture) {
    app.shownPicture = state.picture;
    DrawPicture(app);
  }
}

function DrawPicture(app) {
  const picture = app.calculator.picture(window.devicePixelRatio || 1);
  const canvas = app.view.graph;
  canvas.width = picture.width;
  canvas.height = picture.height;
  canvas.getContext('2d').putImageData(picture, 0, 0);
}

// Draws again whenever the page moves to a screen of another device ratio or is zoomed.
function WatchDeviceRatio(app) {
  const watch = () => {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      DrawPicture(app);
      watch();
    }, { once: true });
  };
  watch();
}

// Runs a handler of the module; gives whether it raised a message.
function Run(app, event) {
  const { fields } = app.view;
  const state = app.calculator.handle(event, fields.rsquare.value, fields.count.value);
  if (state.messages.length === 0) {
    ShowState(app, state);
    return false;
  }
  QueueMessages(app, state.messages);
  return true;
}

// ---- Messages ----

// The boxes come up once the focus has settled on the control the user moved to, which gets it
// back when the last box closes; the fields take their texts then, as on the desktop.
function QueueMessages(app, messages) {
  const box = app.box;
  box.queue.push(...messages);
  app.pressRaisedMessage = true;
  if (box.waiting) return;
  box.waiting = true;
  // Until the page has taken the last box back; the dialog's close event comes a task later.
  app.view.doc.documentElement.dataset.message = 'due';
  setTimeout(() => {
    box.returnTo = app.view.doc.activeElement;
    ShowNextMessage(app);
  }, 0);
}

function ShowNextMessage(app) {
  const { dialog, dialogText } = app.view;
  const message = app.box.queue.shift();
  dialog.classList.toggle('error', message.error);
  dialogText.textContent = message.text;
  dialog.showModal();
}

function MessageClosed(app) {
  const box = app.box;
  if (box.queue.length > 0) {
    ShowNextMessage(app);
    return;
  }
  box.waiting = false;
  ShowState(app, app.calculator.state());
  const target = box.returnTo;
  box.returnTo = null;
  if (target && target.isConnected && target !== app.view.doc.body) target.focus();
  delete app.view.doc.documentElement.dataset.message;
}

// While a box is due or open nothing else reacts: no key reaches the page before it opens, and
// the click whose press moved the focus out of a field and raised it presses nothing.
function GuardWhileMessages(app) {
  const { doc, dialog } = app.view;
  doc.addEventListener('pointerdown', () => { app.pressRaisedMessage = false; }, true);
  doc.addEventListener('keydown', (event) => {
    if (app.box.waiting && !dialog.open) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);
  doc.addEventListener('click', (event) => {
    if (dialog.contains(event.target)) return;
    if (app.box.waiting || (event.detail > 0 && app.pressRaisedMessage)) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);
  dialog.addEventListener('close', () => MessageClosed(app));
}

// ---- The fields ----

function InsertFirstLine(field, text) {
  const line = FirstLine(text);
  field.setRangeText(line, field.selectionStart, field.selectionEnd, 'end');
  field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste', data: line }));
}

// Leaving a field is its exit: the focus went to another control of the page or to none of
// them, not away from the page with the window or the tab. Once for each time it took the focus.
function LeaveField(app, name, field, event) {
  if (app.box.waiting) return;
  if (event.relatedTarget === null && !app.view.doc.hasFocus()) return;
  if (!app.exitPending.delete(field)) return;
  Run(app, `${name}-exit`);
}

function BindFields(app) {
  // The fields' ids are their events' names: "rsquare-change", "count-exit".
  for (const [name, field] of Object.entries(app.view.fields)) {
    field.addEventListener('input', () => Run(app, `${name}-change`));
    field.addEventListener('focus', () => app.exitPending.add(field));
    field.addEventListener('blur', (blur) => LeaveField(app, name, field, blur));
    field.addEventListener('paste', (paste) => {
      paste.preventDefault();
      InsertFirstLine(field, paste.clipboardData.getData('text/plain'));
    });
    field.addEventListener('drop', (drop) => {
      const text = drop.dataTransfer && drop.dataTransfer.getData('text/plain');
      if (!text) return;
      drop.preventDefault();
      field.focus();
      InsertFirstLine(field, text);
    });
  }
}

// Calculate with the focus still in a field (a click that does not move it) takes the field
// over first, as the desktop's exit comes before the click; a message stops it there.
function CalculateClick(app) {
  const active = app.view.doc.activeElement;
  for (const [name, field] of Object.entries(app.view.fields)) {
    if (field === active && app.exitPending.delete(field)) {
      if (Run(app, `${name}-exit`)) return;
    }
  }
  Run(app, 'calculate');
}

// ---- The results grid: a contiguous selection of result cells, copied for a spreadsheet ----

function IsSelectable(row, column) {
  return row > 0 && column > 0;
}

function SelectRange(selection, anchor, current) {
  selection.anchor = anchor;
  selection.current = current;
  selection.cells.clear();
  for (let row = Math.min(anchor.row, current.row); row <= Math.max(anchor.row, current.row); ++row) {
    const left = Math.min(anchor.column, current.column);
    for (let column = left; column <= Math.max(anchor.column, current.column); ++column) {
      if (IsSelectable(row, column)) selection.cells.add(`${row},${column}`);
    }
  }
}

// The selected cells' bounding rectangle, a row a line, cells tab-separated and trimmed, and the
// cells inside it that are not selected empty.
function SelectionAsTabSeparatedText(cells, cellText) {
  if (cells.size === 0) return '';
  const places = [...cells].map((key) => key.split(',').map(Number));
  const rows = places.map(([row]) => row);
  const columns = places.map(([, column]) => column);
  let text = '';
  for (let row = Math.min(...rows); row <= Math.max(...rows); ++row) {
    const line = [];
    for (let column = Math.min(...columns); column <= Math.max(...columns); ++column) {
      line.push(cells.has(`${row},${column}`) ? cellText(row, column).trim() : '');
    }
    text += `${line.join('\t')}\n`;
  }
  return text;
}

function ShowSelection(app) {
  const { grid } = app.view;
  const { cells, current } = app.selection;
  for (let row = 0; row < kGridRows; ++row) {
    for (let column = 0; column < kGridColumns; ++column) {
      const cell = GridCell(app.view, row, column);
      const isCurrent = row === current.row && column === current.column;
      cell.classList.toggle('current', isCurrent);
      if (isCurrent) grid.setAttribute('aria-activedescendant', cell.id);
      if (IsSelectable(row, column)) {
        cell.setAttribute('aria-selected', String(cells.has(`${row},${column}`)));
      }
    }
  }
}

function CellPlace(target) {
  const cell = target instanceof Element ? target.closest('td, th') : null;
  if (!cell) return null;
  return { row: cell.parentElement.rowIndex, column: cell.cellIndex };
}

const kArrows = {
  ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1],
};

function GridKey(app, event) {
  const selection = app.selection;
  if ((event.ctrlKey || event.metaKey) && event.code === 'KeyA') {
    SelectRange(selection, { row: 1, column: 1 }, { row: kGridRows - 1, column: kGridColumns - 1 });
  } else if (kArrows[event.key] && !event.ctrlKey && !event.altKey && !event.metaKey) {
    const [down, right] = kArrows[event.key];
    const current = {
      row: Math.min(Math.max(selection.current.row + down, 0), kGridRows - 1),
      column: Math.min(Math.max(selection.current.column + right, 0), kGridColumns - 1),
    };
    SelectRange(selection, event.shiftKey ? selection.anchor : current, current);
  } else {
    return;
  }
  event.preventDefault();
  ShowSelection(app);
}

function BindGrid(app) {
  const { grid, doc } = app.view;
  for (let row = 0; row < kGridRows; ++row) {
    for (let column = 0; column < kGridColumns; ++column) {
      GridCell(app.view, row, column).id = `cell-${row}-${column}`;
    }
  }
  let dragging = false;
  grid.addEventListener('pointerdown', (event) => {
    const place = CellPlace(event.target);
    if (!place || !app.gridEnabled || event.button !== 0) return;
    const anchor = event.shiftKey ? app.selection.anchor : place;
    SelectRange(app.selection, anchor, place);
    ShowSelection(app);
    dragging = true;
  });
  grid.addEventListener('pointerover', (event) => {
    const place = CellPlace(event.target);
    if (!dragging || !place || (event.buttons & 1) === 0) return;
    SelectRange(app.selection, app.selection.anchor, place);
    ShowSelection(app);
  });
  doc.addEventListener('pointerup', () => { dragging = false; });
  grid.addEventListener('keydown', (event) => GridKey(app, event));
  doc.addEventListener('copy', (event) => {
    if (doc.activeElement !== grid) return;
    const cellText = (row, column) => GridCell(app.view, row, column).textContent;
    event.clipboardData.setData('text/plain', SelectionAsTabSeparatedText(app.selection.cells, cellText));
    event.preventDefault();
  });
  // The first result cell is current and selected, as on the desktop.
  SelectRange(app.selection, { row: 1, column: 1 }, { row: 1, column: 1 });
  ShowSelection(app);
}

// ---- Copy graph and Save graph as… ----

function Download(doc, blob, name) {
  const link = doc.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  doc.body.append(link);
  link.click();
  link.remove();
  // Long after the download has read it.
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function PictureAsPng(picture) {
  const canvas = document.createElement('canvas');
  canvas.width = picture.width;
  canvas.height = picture.height;
  canvas.getContext('2d').putImageData(picture, 0, 0);
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}

// At twice the size, as the desktop saves it.
async function SavePng(app) {
  const blob = await PictureAsPng(app.calculator.picture(2));
  Download(app.view.doc, blob, `${app.fileName}.png`);
}

function SaveSvg(app) {
  const blob = new Blob([app.calculator.svg()], { type: 'image/svg+xml' });
  Download(app.view.doc, blob, `${app.fileName}.svg`);
}

// The picture as the screen shows it.
async function CopyGraph(app) {
  const png = new Promise((resolve) => app.view.graph.toBlob(resolve, 'image/png'));
  try {
    await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
  } catch (error) {
    QueueMessages(app, [{ text: `The graph could not be copied: ${error.message}`, error: true }]);
  }
}

function BindGraphActions(app) {
  const { view } = app;
  view.copyGraph.addEventListener('click', () => CopyGraph(app));
  view.savePng.addEventListener('click', () => SavePng(app));
  view.saveSvg.addEventListener('click', () => SaveSvg(app));
  view.doc.addEventListener('keydown', (event) => {
    if (app.box.waiting || !event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.code === 'KeyC' && event.shiftKey) {
      CopyGraph(app);
    } else if (event.code === 'KeyS' && !event.shiftKey) {
      SavePng(app);
    } else {
      return;
    }
    event.preventDefault();
  });
}

// ---- Start ----

function ShowNeeds(view, text) {
  view.needs.textContent = text;
  view.needs.hidden = false;
}

async function Start(doc) {
  const view = FindView(doc);
  if (typeof WebAssembly !== 'object') {
    ShowNeeds(view, 'The R-square calculator needs WebAssembly, which this browser does not offer '
      + 'or has turned off.');
    return;
  }
  let module;
  try {
    module = await (await LoadFactory())();
  } catch (error) {
    ShowNeeds(view, `The R-square calculator could not start: ${error.message}`);
    throw error;
  }
  const app = {
    view,
    calculator: OpenCalculator(module, DecimalMark(navigator.language)),
    box: { queue: [], waiting: false, returnTo: null },
    exitPending: new Set(),
    pressRaisedMessage: false,
    selection: { anchor: null, current: null, cells: new Set() },
    gridEnabled: false,
    shownPicture: null,
    fileName: '',
  };
  GuardWhileMessages(app);
  BindFields(app);
  BindGrid(app);
  BindGraphActions(app);
  view.calculate.addEventListener('click', () => CalculateClick(app));
  const state = app.calculator.state();
  ShowState(app, state);
  WatchDeviceRatio(app);
  view.main.hidden = false;
  if (state.messages.length > 0) QueueMessages(app, state.messages);
  doc.documentElement.dataset.calculator = 'ready';
}

Start(document);
