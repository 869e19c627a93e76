// The table view: a CSV table of observations (the batch mode's) opened or dropped,
// run through the program's --batch in this page, its result table shown and offered
// as a CSV file, with the table's picture. The file never leaves the page.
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

function showTable(rows) {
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
  document.getElementById('table-result').replaceChildren(table);
}

async function computeTable(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  tableState.textContent = `computing ${file.name} …`;
  document.getElementById('table-view').dataset.state = 'running';
  const out = [];
  let errors = '';
  const utf8 = new TextDecoder();
  // Under the file's own name, which the program's messages name.
  const name = file.name.replace(/[/\\]/g, '_') || 'table.csv';
  const {status, module} = await Program.run(['--batch=' + name, '--plot=/table.svg'], {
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
  const result = new Blob(out, {type: 'text/csv'});
  const text = await result.text();
  showTable(csvRows(text));
  document.getElementById('table-errors').textContent = errors;
  let svg = null;
  try {
    svg = module.FS.readFile('/table.svg', {encoding: 'utf8'});
  } catch (e) {
    // No picture: the table had no row to draw.
  }
  showPicture(svg, 'table-picture', file.name.replace(/\.[^.]*$/, '') + '-radii');
  const button = document.getElementById('table-save');
  button.hidden = false;
  button.onclick = () => save(result, file.name.replace(/(\.[^.]*)?$/, '-results.csv'));
  document.getElementById('table-view').dataset.state = 'done';
  document.getElementById('table-view').dataset.status = status;
  const rows = Math.max(0, csvRows(text).length - 1);
  tableState.textContent = `${file.name}: ${rows} rows, exit status ${status}` +
                           (status ? ' (see the messages below the table)' : '');
}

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
