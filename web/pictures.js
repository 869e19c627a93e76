// The program's pictures in the page: shown in the page's full width and never smaller
// than drawn (its smallest text is 12 px at its own size; a narrower screen scrolls the
// picture in its frame), opened at full size and zoomed on a tap, saved as SVG or PNG.
'use strict';

// Shows svg (the program's text) in the element with the id where (the form's picture
// by default); null clears it.
function showPicture(svg, where = 'picture', name = 'earthradius') {
  const box = document.getElementById(where);
  if (!svg) {
    box.replaceChildren();
    return;
  }
  const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
  picture.setAttribute('role', 'img');
  const title = picture.querySelector('title');
  picture.setAttribute('aria-label', title ? title.textContent : 'the picture of this computation');
  // A tap opens it at full size; by keyboard, the button Full size does, and the arrow
  // keys scroll it where it is wider than the screen.
  const frame = Object.assign(document.createElement('div'), {className: 'picture-frame', tabIndex: 0});
  frame.setAttribute('role', 'region');
  frame.setAttribute('aria-label', 'the picture');
  frame.append(document.importNode(picture, true));
  frame.addEventListener('click', () => openPicture(svg));
  const tools = document.createElement('p');
  tools.className = 'picture-tools';
  tools.append(button('Full size', () => openPicture(svg)),
               button('Save as SVG', () => save(new Blob([svg], {type: 'image/svg+xml'}), name + '.svg')),
               button('Save as PNG', () => savePng(svg, name + '.png')));
  box.replaceChildren(tools, frame);
}

function button(text, action) {
  const b = Object.assign(document.createElement('button'), {type: 'button', textContent: text});
  b.addEventListener('click', action);
  return b;
}

function save(blob, name) {
  const a = Object.assign(document.createElement('a'), {href: URL.createObjectURL(blob), download: name});
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

// The width the picture is drawn for (its viewBox's: its text 12 px at the least).
function drawnWidth(picture) {
  const box = (picture.getAttribute('viewBox') || '').split(/[\s,]+/).map(Number);
  return box[2] || 1188;
}

// The picture at twice its drawn size in pixels, on white.
function savePng(svg, name) {
  const image = new Image();
  const width = 2 * drawnWidth(new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement);
  image.onload = () => {
    const canvas = Object.assign(document.createElement('canvas'),
                                 {width, height: Math.round(width * image.naturalHeight / image.naturalWidth)});
    const g = canvas.getContext('2d');
    g.fillStyle = '#fff';
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.drawImage(image, 0, 0, canvas.width, canvas.height);
    canvas.toBlob(blob => save(blob, name), 'image/png');
  };
  image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
}

// The dialog with the picture at its own size (or zoomed), scrolled in both directions.
function openPicture(svg) {
  const dialog = document.getElementById('picture-dialog');
  const body = dialog.querySelector('.zoomed');
  const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
  const width = drawnWidth(picture);
  let zoom = 1;
  body.replaceChildren(document.importNode(picture, true));
  const shown = body.firstElementChild;
  const set = value => {
    zoom = Math.min(4, Math.max(0.25, value));
    shown.style.width = `${width * zoom}px`;
    shown.style.height = 'auto';
    dialog.querySelector('.zoom-level').textContent = `${Math.round(zoom * 100)} %`;
  };
  dialog.querySelector('.zoom-in').onclick = () => set(zoom * 1.5);
  dialog.querySelector('.zoom-out').onclick = () => set(zoom / 1.5);
  shown.addEventListener('click', () => set(zoom < 2 ? 2 : 1));
  set(1);
  dialog.showModal();
}

document.getElementById('picture-close').addEventListener('click', () =>
    document.getElementById('picture-dialog').close());
