// The ways of measuring, as data: the form's fields, the program's options and answers,
// the page's address and the error margin's defaults are all read from these tables.
// The program asks both sites the same questions, so a way is chosen for the pair.
'use strict';

// Every field of the form. site: one for each site (NAME1, NAME2); unit and help say in
// words what is typed; value: the first value (an empty field keeps the program's
// default); kind: 'number' (a decimal comma or point), 'instant', 'text'.
const FIELDS = {
  azimuth: {site: true, label: "sun's azimuth", unit: 'deg', kind: 'number', value: ['7.2', '39.1'],
            help: 'from the south point, positive toward the west: south 0, west 90, east -90, north 180'},
  bearing: {site: true, label: "sun's compass bearing", unit: 'deg', kind: 'number', compass: true,
            help: 'from north, clockwise: east 90, south 180, west 270'},
  shadowBearing: {site: true, label: "shadow's compass bearing", unit: 'deg', kind: 'number', compass: true,
                  help: "from north, clockwise, from the stick's foot along the shadow: the sun's azimuth"},
  altitude: {site: true, label: "sun's altitude", unit: 'deg', kind: 'number', value: ['39.5', '43.0'],
             help: 'above the horizon, 90 at the zenith'},
  shadow: {site: true, label: "shadow's length", unit: "the stick's unit", kind: 'number',
           help: "from the stick's foot to the middle of the blurred end of the shadow"},
  time: {site: true, label: 'instant', unit: 'ISO 8601', kind: 'instant',
         help: '2026-04-22T12:30+02:00 is 12:30 at UTC+2 (summer time in central Europe); ' +
               'without an offset, or with Z, the time is UTC'},
  stick: {label: "stick's height", unit: 'any unit', kind: 'number', value: '100',
          help: 'from the ground to its tip; the shadows in the same unit'},
  distance: {label: 'distance between the sites', unit: 'km', kind: 'number', value: '2035',
             help: 'along the ground, the shortest way over the globe (not by road)'},
  declination: {label: "sun's declination", unit: 'deg', kind: 'number', value: '1.13',
                help: 'positive north of the equator'},
  date: {label: 'date', unit: 'ISO 8601', kind: 'instant', value: '2027-03-20',
         help: '2027-03-20 (noon UTC) or 2027-03-20T11:42 (UTC) or with an offset, +02:00'},
  latitude: {site: true, label: 'approximate latitude', unit: 'deg', kind: 'number',
             help: 'to within a few degrees, positive north (or 33.9S); empty: the program chooses'},
  pressure: {label: "the air's pressure", unit: 'hPa', kind: 'number', value: '1010',
             help: "at the sites, not reduced to sea level: about 1010 at sea level, 900 at 1000 m"},
  temperature: {label: "the air's temperature", unit: '\u00B0C', kind: 'number', value: '10',
                help: 'in the shade at the sites, below zero with a minus sign'},
};

// The air, a choice beside the ways, off by default as in the program: with the box
// ticked each measured altitude (typed or from a shadow) is corrected for the air's
// refraction and the sun's parallax. Its fields, and the option they make: the comma
// parts the two numbers, so each is given with a decimal point; an empty field keeps
// the program's default (the field's first value).
const AIR = {
  toggle: 'refraction', fields: ['pressure', 'temperature'],
  options: v => v.refraction !== '1' ? [] :
      ['--refraction=' + AIR.fields.map(f => pointed(v[f]) || FIELDS[f].value).join(',')],
};

// A number as an option's value: a decimal point.
function pointed(text) {
  return text.trim().replace(',', '.');
}

// The three choices of a measurement. Each way: its fields per site (in the program's
// order of questions) and for the pair, the options it adds, and the error margin's
// inputs with their defaults (NAME:SIZE of --uncertainty, with the unit it is typed in).
const WAYS = {
  direction: {
    legend: 'The direction of the sun',
    ways: {
      azimuth: {text: "the sun's azimuth", site: ['azimuth'],
                margin: [{name: 'azimuth', label: 'each direction', unit: 'deg', size: '0.5'}]},
      bearing: {text: "the sun's compass bearing", site: ['bearing'], options: () => ['--compass'],
                margin: [{name: 'azimuth', label: 'each bearing', unit: 'deg', size: '0.5'}]},
      // A shadow's bearing is its sun's azimuth: the program takes it as the azimuth.
      shadow: {text: "the shadow's compass bearing", site: ['shadowBearing'],
               margin: [{name: 'azimuth', label: "each shadow's bearing", unit: 'deg', size: '0.5'}]},
    },
  },
  height: {
    legend: 'The height of the sun',
    ways: {
      altitude: {text: "the sun's altitude", site: ['altitude'],
                 margin: [{name: 'altitude', label: 'each altitude', unit: 'deg', size: '0.2'}]},
      stick: {text: 'a stick and its shadow', pair: ['stick'], site: ['shadow'],
              options: v => ['--stick=' + v.stick],
              margin: [{name: 'altitude', label: "each shadow's length", unit: '%', size: '1'}]},
    },
  },
  time: {
    legend: 'When',
    ways: {
      declination: {text: "the sun's declination", pair: ['declination'], answers: v => [v.declination],
                    margin: [{name: 'declination', label: 'the declination', unit: 'deg', size: '0.01'}]},
      date: {text: 'one date for both', pair: ['date'], options: v => ['--date=' + v.date], answers: () => [''],
             margin: []},
      instants: {text: "each site's own instant", site: ['time'], options: () => ['--times'],
                 margin: [{name: 'time', label: 'each instant', unit: 's', size: '30'}]},
    },
  },
};

// Inputs of the error margin that every way has.
const MARGIN_ALWAYS = [{name: 'distance', label: 'the distance', unit: '%', size: '1'}];
const MARGIN_SAMPLES = '100000';

// The chosen ways: {direction: 'azimuth', height: 'altitude', time: 'declination'}.
const FIRST_WAYS = Object.fromEntries(Object.entries(WAYS).map(([k, g]) => [k, Object.keys(g.ways)[0]]));

function chosenWays(choice) {
  return Object.keys(WAYS).map(group => WAYS[group].ways[choice[group]]);
}

// The fields a choice shows, in the program's order of questions: [{field, site}],
// site 0 for a field of the pair. The distance comes after the sites.
function questions(choice) {
  const ways = chosenWays(choice);
  const list = [];
  for (const site of [1, 2])
    for (const way of ways)
      for (const field of way.site || [])
        list.push({field, site});
  list.push({field: 'distance', site: 0});
  return list;
}

function pairFields(choice) {
  return chosenWays(choice).flatMap(way => way.pair || []);
}

// The error margin's inputs for a choice, in the order the fields show them.
function marginInputs(choice) {
  return [...chosenWays(choice).flatMap(way => way.margin), ...MARGIN_ALWAYS];
}

// The element name of a field at a site (0: of the pair).
function fieldName(field, site) {
  return site ? field + site : field;
}
