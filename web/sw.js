// The service worker of the page served over http: every file of the page kept in the
// cache at its installation and answered from there, so that the page opens offline
// once it has been opened; each answer from the cache is fetched anew behind it, so the
// next opening has a newer page where the host has one.
'use strict';

const CACHE = 'earthradius-page';
const FILES = ['./', 'index.html', 'page.css', 'earthradius.js', 'program.js', 'ways.js', 'form.js',
               'instants.js', 'pictures.js', 'terminal.js', 'table.js', 'page.js', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith(caches.open(CACHE).then(async cache => {
    const hit = await cache.match(event.request, {ignoreSearch: true});
    const fresh = fetch(event.request).then(response => {
      if (response.ok)
        cache.put(event.request, response.clone());
      return response;
    });
    if (!hit)
      return fresh;
    fresh.catch(() => {});
    return hit;
  }));
});
