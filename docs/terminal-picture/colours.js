// Colours of the PC text screen, and the SGR attributes that select them on a terminal.
'use strict';

// The PC text palette, by PC colour number.
const PALETTE = ['#000000', '#0000AA', '#00AA00', '#00AAAA', '#AA0000', '#AA00AA', '#AA5500',
                 '#AAAAAA', '#555555', '#5555FF', '#55FF55', '#55FFFF', '#FF5555', '#FF55FF',
                 '#FFFF55', '#FFFFFF'];
// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white) as PC numbers.
const ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7];
const DEFAULT_FOREGROUND = 7;
const DEFAULT_BACKGROUND = 0;

function freshAttributes() {
  return { foreground: -1, background: -1, bold: false, reverse: false };
}

// A 256-colour number as a PC colour; -1 (the default) beyond the first sixteen.
function indexedColour(n) {
  if (n < 8) return ANSI_TO_PC[n];
  return n < 16 ? ANSI_TO_PC[n - 8] + 8 : -1;
}

// Applies the SGR parameter at `index` to the attributes; returns how many parameters it used.
function applySgr(attributes, parameters, index) {
  const p = parameters[index];
  if (p === 0) Object.assign(attributes, freshAttributes());
  else if (p === 1) attributes.bold = true;
  else if (p === 22) attributes.bold = false;
  else if (p === 7) attributes.reverse = true;
  else if (p === 27) attributes.reverse = false;
  else if (p >= 30 && p <= 37) attributes.foreground = ANSI_TO_PC[p - 30];
  else if (p >= 90 && p <= 97) attributes.foreground = ANSI_TO_PC[p - 90] + 8;
  else if (p === 39) attributes.foreground = -1;
  else if (p >= 40 && p <= 47) attributes.background = ANSI_TO_PC[p - 40];
  else if (p >= 100 && p <= 107) attributes.background = ANSI_TO_PC[p - 100] + 8;
  else if (p === 49) attributes.background = -1;
  else if ((p === 38 || p === 48) && parameters[index + 1] === 5) {
    const colour = indexedColour(parameters[index + 2]);
    if (p === 38) attributes.foreground = colour; else attributes.background = colour;
    return 3;
  } else if ((p === 38 || p === 48) && parameters[index + 1] === 2) {
    return 5;  // direct colour: not a PC colour, left as it was
  }
  return 1;
}

// Applies a whole SGR parameter text ("93;44", "" for a reset).
function applySgrText(attributes, text) {
  const parameters = text === '' ? [0] : text.split(';').map(s => (s === '' ? 0 : Number(s)));
  for (let k = 0; k < parameters.length;) k += applySgr(attributes, parameters, k);
}

// The colours a cell shows with the given attributes, as PC numbers [foreground, background].
function cellColours(attributes) {
  let foreground = attributes.foreground < 0 ? DEFAULT_FOREGROUND : attributes.foreground;
  if (attributes.bold && foreground < 8) foreground += 8;
  const background = attributes.background < 0 ? DEFAULT_BACKGROUND : attributes.background;
  return attributes.reverse ? [background, foreground] : [foreground, background];
}

// The background that erasing gives with these attributes (reverse video aside).
function eraseBackground(attributes) {
  return attributes.background < 0 ? DEFAULT_BACKGROUND : attributes.background;
}
