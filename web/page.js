// The page's views (the form, the terminal, the table) as tabs, and its start: the
// form's first result at once, and where the page is served over http, the service
// worker that keeps it for use offline (a page opened from a file needs none).
'use strict';

const VIEWS = ['form', 'terminal', 'table'];

function show(view) {
  for (const name of VIEWS) {
    const tab = document.getElementById('tab-' + name);
    tab.setAttribute('aria-selected', String(name === view));
    tab.tabIndex = name === view ? 0 : -1;
    document.getElementById(name + '-view').hidden = name !== view;
  }
  if (view === 'terminal') {
    if (!terminal)
      startTerminal();
    else if (!line.disabled)
      line.focus({preventScroll: true});
  }
  history.replaceState(null, '', location.href.replace(/#.*$/, '') + (view === 'form' ? '' : '#' + view));
}

const viewOfHash = () => VIEWS.find(v => location.hash === '#' + v) || 'form';

for (const name of VIEWS)
  document.getElementById('tab-' + name).addEventListener('click', () => show(name));
// The tabs as a tab list: the arrow keys move between them.
document.querySelector('[role=tablist]').addEventListener('keydown', event => {
  const at = VIEWS.indexOf(event.target.id.replace('tab-', ''));
  const step = {ArrowRight: 1, ArrowLeft: -1}[event.key];
  if (at < 0 || !step)
    return;
  const next = VIEWS[(at + step + VIEWS.length) % VIEWS.length];
  show(next);
  document.getElementById('tab-' + next).focus();
});
window.addEventListener('hashchange', () => show(viewOfHash()));
performance.mark('scripts-run');
show(viewOfHash());
compute();

// Over http the page installs as an app (a page from a file may load no manifest).
if (location.protocol.startsWith('http')) {
  document.head.append(Object.assign(document.createElement('link'), {rel: 'manifest', href: 'manifest.webmanifest'}));
  if ('serviceWorker' in navigator)
    navigator.serviceWorker.register('sw.js').catch(() => {});
}
