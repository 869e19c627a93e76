// The table view: a CSV table opened or dropped, run through the program in this page:
// a batch table through --batch, its result table shown and offered as a CSV file; a
// campaign through --campaign, its report, the schools' and the pairs' tables shown and
// offered as files. Each with its picture. The file never leaves the page.
'use strict';

const tableState = document.getElementById('table-state');

// The fields of a CSV text as the program wrote it: its separator (the input's) taken
// from the header line, quotes doubled inside quoted fields. For showing the table only;
// the program itself reads the input.
function csvRows(text) {
  const first = text.slice(0, text.indexOf('\n') >>> 0);
  const separator = [';', '\t', ','].find(s => first.includes(s)) || ',';
  const rows = [];
  let row = [], field = '', quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"')
        field += text[++i];
      else if (c === '"')
        quoted = false;
      else
        field += c;
    } else if (c === '"') {
      quoted = true;
    } else if (c === separator) {
      row.push(field);
      field = '';
    } else if (c === '\n' || c === '\r') {
      if (c === '\r' && text[i + 1] === '\n')
        ++i;
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
    } else {
      field += c;
    }
  }
  if (field !== '' || row.length)
    rows.push([...row, field]);
  return rows;
}

// The two kinds of table the program reads, told apart by the header: a column school
// makes a campaign (--campaign), any other table is the batch mode's (--batch). Each:
// its option; what the run gives (standard output where file is null, else the file an
// option of its own writes), the element it is shown in, as a table or as text, under
// a heading of its own or none, and the button and name it is saved under (after the
// table's own name); the picture's name.
const TABLE_KINDS = {
  batch: {option: '--batch', picture: '-radii', outputs: [
    {file: null, shown: 'table-result', label: 'the result table', save: 'table-save',
     saveText: 'Save the results as CSV', suffix: '-results.csv'}]},
  campaign: {option: '--campaign', picture: '-picture', outputs: [
    {file: null, shown: 'campaign-report', title: 'The campaign', label: "the campaign's report", text: true,
     save: 'report-save', saveText: 'Save the report as text', suffix: '-report.txt'},
    {file: '/schools.csv', option: '--schools', shown: 'campaign-schools', title: 'The schools',
     label: "the schools' table", save: 'schools-save', saveText: 'Save the schools as CSV', suffix: '-schools.csv'},
    {file: '/pairs.csv', option: '--pairs', shown: 'campaign-pairs', title: 'The pairs',
     label: "the pairs' table", save: 'pairs-save', saveText: 'Save the pairs as CSV', suffix: '-pairs.csv'}]},
};

// The places of the outputs, a batch table's shown first.
function buildTableOutputs() {
  const box = document.getElementById('table-outputs');
  for (const [id, kind] of Object.entries(TABLE_KINDS)) {
    for (const o of kind.outputs) {
      const heading = o.title && o.shown + '-heading';
      const part = element(o.title ? 'section' : 'div', {class: o.title ? 'panel table-output' : 'table-output',
                                                          hidden: id !== 'batch', 'aria-labelledby': heading});
      if (o.title)
        part.append(element('h2', {id: heading, text: o.title}));
      part.append(element('p', {}, element('button', {type: 'button', id: o.save, hidden: true, text: o.saveText})),
                  element(o.text ? 'pre' : 'div', {id: o.shown, class: o.text ? 'report' : 'table-scroll',
                                                   tabindex: '0', 'aria-label': o.label}));
      box.append(part);
    }
  }
}

// The kind of a table from its header's names (in any case, quoted or not).
function tableKind(bytes) {
  const text = new TextDecoder().decode(bytes.subarray(0, 4096)).replace(/^\uFEFF/, '');
  const header = csvRows(text.split(/\r?\n/)[0])[0] || [];
  return header.some(name => name.trim().toLowerCase() === 'school') ? 'campaign' : 'batch';
}

function showTable(rows, where) {
  const table = document.createElement('table');
  const [head, ...body] = rows;
  const line = (cells, tag) => {
    const tr = document.createElement('tr');
    for (const cell of cells)
      tr.append(Object.assign(document.createElement(tag), {textContent: cell}));
    return tr;
  };
  const thead = document.createElement('thead'), tbody = document.createElement('tbody');
  if (head)
    thead.append(line(head, 'th'));
  for (const cells of body)
    tbody.append(line(cells, 'td'));
  table.append(thead, tbody);
  document.getElementById(where).replaceChildren(table);
}

async function computeTable(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const view = document.getElementById('table-view');
  const kind = TABLE_KINDS[tableKind(bytes)];
  tableState.textContent = `computing ${file.name} …`;
  view.dataset.state = 'running';
  const out = [];
  let errors = '';
  const utf8 = new TextDecoder();
  // Under the file's own name, which the program's messages name.
  const name = file.name.replace(/[/\\]/g, '_') || 'table.csv';
  const written = kind.outputs.filter(o => o.file);
  const {status, module} = await Program.run(
      [`${kind.option}=${name}`, ...written.map(o => `${o.option}=${o.file}`), '--plot=/table.svg'], {
        charset: 'UTF-8',
        read: () => new Uint8Array(0),
        write(stream, data) {
          if (stream === 1)
            out.push(data);
          else
            errors += utf8.decode(data, {stream: true});
        },
        inputWaits: () => false,
      }, {[name]: bytes});
  const readFile = path => {
    try {
      return module.FS.readFile(path);
    } catch (e) {
      return null;  // not written: the table had no row to compute
    }
  };
  // Each output shown and offered as a file; the other kind's are hidden.
  for (const other of Object.values(TABLE_KINDS))
    for (const o of other.outputs)
      document.getElementById(o.shown).closest('.table-output').hidden = other !== kind;
  const stem = file.name.replace(/\.[^.]*$/, '');
  let rows = 0;
  for (const o of kind.outputs) {
    const data = o.file ? readFile(o.file) : new Blob(out);
    const blob = new Blob(data ? [data] : [], {type: o.text ? 'text/plain' : 'text/csv'});
    const text = await blob.text();
    if (o.text)
      document.getElementById(o.shown).textContent = text;
    else
      showTable(csvRows(text), o.shown);
    if (!o.text && !rows)
      rows = Math.max(0, csvRows(text).length - 1);
    const button = document.getElementById(o.save);
    button.hidden = !data;
    button.onclick = () => save(blob, stem + o.suffix);
  }
  document.getElementById('table-errors').textContent = errors;
  const svg = readFile('/table.svg');
  showPicture(svg && utf8.decode(svg), 'table-picture', stem + kind.picture);
  view.dataset.state = 'done';
  view.dataset.status = status;
  view.dataset.kind = kind.option.slice(2);
  tableState.textContent = `${file.name}: ${kind === TABLE_KINDS.campaign ? 'a campaign of ' : ''}` +
                           `${rows} ${kind === TABLE_KINDS.campaign ? 'schools' : 'rows'}, exit status ${status}` +
                           (status ? ' (see the messages below)' : '');
}

buildTableOutputs();
const tableFile = document.getElementById('table-file');
tableFile.addEventListener('change', () => {
  if (tableFile.files[0])
    computeTable(tableFile.files[0]);
});
const drop = document.getElementById('table-drop');
drop.addEventListener('dragover', event => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', event => {
  event.preventDefault();
  drop.classList.remove('over');
  if (event.dataTransfer.files[0])
    computeTable(event.dataTransfer.files[0]);
});
