// Paints screen cells onto a canvas: the background, then the glyph. Box-drawing and block
// characters are drawn as shapes that fill their cells, so that frame lines join.
'use strict';

const CELL_WIDTH = 12;
const CELL_HEIGHT = 24;
const FONT = '20px "DejaVu Sans Mono", monospace';

// Box-drawing characters as their four arms (up, right, down, left): 0 none, 1 single, 2 double.
const BOX = {
  '─': [0, 1, 0, 1], '│': [1, 0, 1, 0], '┌': [0, 1, 1, 0], '┐': [0, 0, 1, 1],
  '└': [1, 1, 0, 0], '┘': [1, 0, 0, 1], '├': [1, 1, 1, 0], '┤': [1, 0, 1, 1],
  '┬': [0, 1, 1, 1], '┴': [1, 1, 0, 1], '┼': [1, 1, 1, 1],
  '═': [0, 2, 0, 2], '║': [2, 0, 2, 0], '╔': [0, 2, 2, 0], '╗': [0, 0, 2, 2],
  '╚': [2, 2, 0, 0], '╝': [2, 0, 0, 2], '╠': [2, 2, 2, 0], '╣': [2, 0, 2, 2],
  '╦': [0, 2, 2, 2], '╩': [2, 2, 0, 2], '╬': [2, 2, 2, 2],
  '╒': [0, 2, 1, 0], '╕': [0, 0, 1, 2], '╘': [1, 2, 0, 0], '╛': [1, 0, 0, 2],
  '╓': [0, 1, 2, 0], '╖': [0, 0, 2, 1], '╙': [2, 1, 0, 0], '╜': [2, 0, 0, 1],
  '╞': [1, 2, 1, 0], '╡': [1, 0, 1, 2], '╟': [2, 1, 2, 0], '╢': [2, 0, 2, 1],
  '╤': [0, 2, 1, 2], '╧': [1, 2, 0, 2], '╥': [0, 1, 2, 1], '╨': [2, 1, 0, 1],
  '╪': [1, 2, 1, 2], '╫': [2, 1, 2, 1],
};
const LINE = 2;  // thickness of a line, in pixels
const GAP = 3;   // distance of each line of a double line from the centre

// How far past the centre the line of a double arm on `side` reaches (negative: it stops
// short), so that corners close, crossings stay open and single lines are met.
function doubleReach(arms, side) {
  if (arms[side] === 2) return -GAP;
  if (arms[side] === 1) return 0;
  return arms[(side + 2) % 4] === 2 ? GAP : 0;
}

// Draws one arm (0 up, 1 right, 2 down, 3 left) of a box character from its edge of the cell
// to the centre. A single arm reaches GAP past the centre when the character has a double arm,
// so that it meets the far line.
function drawArm(context, x, y, arms, direction) {
  const cx = x + Math.floor(CELL_WIDTH / 2) - LINE / 2;
  const cy = y + Math.floor(CELL_HEIGHT / 2) - LINE / 2;
  const vertical = direction % 2 === 0;
  const sides = vertical ? [3, 1] : [0, 2];
  const lines = arms[direction] === 2
      ? [[-GAP, doubleReach(arms, sides[0])], [GAP, doubleReach(arms, sides[1])]]
      : [[0, arms.includes(2) ? GAP : 0]];
  for (const [offset, reach] of lines) {
    if (direction === 0) context.fillRect(cx + offset, y, LINE, cy - y + LINE + reach);
    if (direction === 2) context.fillRect(cx + offset, cy - reach, LINE, y + CELL_HEIGHT - cy + reach);
    if (direction === 1) context.fillRect(cx - reach, cy + offset, x + CELL_WIDTH - cx + reach, LINE);
    if (direction === 3) context.fillRect(x, cy + offset, cx - x + LINE + reach, LINE);
  }
}

// Block and shade characters as the share of the cell they cover.
function drawBlock(context, x, y, glyph) {
  const shades = { '░': 0.25, '▒': 0.5, '▓': 0.75 };
  if (glyph in shades) {
    context.globalAlpha = shades[glyph];
    context.fillRect(x, y, CELL_WIDTH, CELL_HEIGHT);
    context.globalAlpha = 1;
  }
  if (glyph === '█') context.fillRect(x, y, CELL_WIDTH, CELL_HEIGHT);
  if (glyph === '▀') context.fillRect(x, y, CELL_WIDTH, CELL_HEIGHT / 2);
  if (glyph === '▄') context.fillRect(x, y + CELL_HEIGHT / 2, CELL_WIDTH, CELL_HEIGHT / 2);
  if (glyph === '▌') context.fillRect(x, y, CELL_WIDTH / 2, CELL_HEIGHT);
  if (glyph === '▐') context.fillRect(x + CELL_WIDTH / 2, y, CELL_WIDTH / 2, CELL_HEIGHT);
}

function drawCell(context, row, column, cell) {
  const x = column * CELL_WIDTH;
  const y = row * CELL_HEIGHT;
  context.fillStyle = PALETTE[cell.background];
  context.fillRect(x, y, CELL_WIDTH, CELL_HEIGHT);
  context.fillStyle = PALETTE[cell.foreground];
  if (cell.glyph in BOX) {
    const arms = BOX[cell.glyph];
    arms.forEach((kind, direction) => { if (kind) drawArm(context, x, y, arms, direction); });
  } else if ('░▒▓█▀▄▌▐'.includes(cell.glyph)) {
    drawBlock(context, x, y, cell.glyph);
  } else if (cell.glyph !== ' ') {
    context.fillText(cell.glyph, x + CELL_WIDTH / 2, y + CELL_HEIGHT / 2);
  }
}

function paintScreen(canvas, cells) {
  canvas.width = cells[0].length * CELL_WIDTH;
  canvas.height = cells.length * CELL_HEIGHT;
  const context = canvas.getContext('2d');
  context.font = FONT;
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  cells.forEach((row, r) => row.forEach((cell, c) => drawCell(context, r, c, cell)));
}
