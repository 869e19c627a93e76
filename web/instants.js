// A site's instant as the program reads it (ISO 8601 with the offset from UTC), filled
// from a date and time picker in a time zone chosen for the site (the device's by
// default: a partner school may lie in another), or Now, by the device's clock and zone.
// The offset of a zone at a moment comes from the browser's time zone data.
'use strict';

const DEVICE_ZONE = Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';

// Minutes east of UTC in zone at the moment utc (ms since 1970).
function zoneOffset(zone, utc) {
  const part = new Intl.DateTimeFormat('en-US', {timeZone: zone, timeZoneName: 'longOffset'})
      .formatToParts(new Date(utc)).find(p => p.type === 'timeZoneName');
  const m = /GMT([+-])(\d\d):(\d\d)/.exec(part ? part.value : '');
  return m ? (m[1] === '-' ? -1 : 1) * (Number(m[2]) * 60 + Number(m[3])) : 0;
}

const two = n => String(n).padStart(2, '0');

function isoText(fields, offset) {
  const sign = offset < 0 ? '-' : '+', minutes = Math.abs(offset);
  return `${fields.slice(0, 3).map((n, i) => i ? two(n) : String(n).padStart(4, '0')).join('-')}T` +
         `${fields.slice(3).map(two).join(':')}${sign}${two(Math.trunc(minutes / 60))}:${two(minutes % 60)}`;
}

// The picker's local time (YYYY-MM-DDTHH:MM[:SS]) in zone, with the zone's offset then.
function instantInZone(local, zone) {
  const [y, mo, d, h, mi, s = 0] = local.split(/[-T:]/).map(Number);
  const wall = Date.UTC(y, mo - 1, d, h, mi, s);
  let offset = zoneOffset(zone, wall);
  offset = zoneOffset(zone, wall - offset * 60000);
  return isoText([y, mo, d, h, mi, s], offset);
}

// Now by the device's clock, in the device's zone.
function instantNow() {
  const now = new Date();
  return isoText([now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(), now.getMinutes(),
                  now.getSeconds()], -now.getTimezoneOffset());
}

function instantPicker(input, site) {
  const picker = element('input', {type: 'datetime-local', step: '1', class: 'picker',
                                   'aria-label': `pick the local date and time at site ${site}`});
  const zones = typeof Intl.supportedValuesOf === 'function' ? Intl.supportedValuesOf('timeZone') : [];
  const zone = element('select', {name: 'zone' + site, class: 'zone', 'aria-label': `the time zone at site ${site}`});
  for (const name of new Set([DEVICE_ZONE, ...zones, 'UTC']))
    zone.append(element('option', {value: name, text: name.replace(/_/g, ' '), selected: name === DEVICE_ZONE}));
  const fill = () => {
    if (picker.value)
      input.value = instantInZone(picker.value, zone.value);
  };
  picker.addEventListener('change', fill);
  zone.addEventListener('change', fill);
  const now = element('button', {type: 'button', class: 'now', text: 'Now',
                                 'aria-label': `Now: the instant at site ${site} by this device's clock and time zone`});
  now.addEventListener('click', () => {
    zone.value = DEVICE_ZONE;
    input.value = instantNow();
  });
  return element('span', {class: 'time-tools'},
                 element('label', {class: 'tool'}, 'local time ', picker),
                 element('label', {class: 'tool'}, 'in ', zone), now);
}
