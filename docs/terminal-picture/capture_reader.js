// Reads a tmux capture (capture-pane -e -p -N) into rows of cells.
'use strict';

function blankCell(background) {
  return { glyph: ' ', foreground: DEFAULT_FOREGROUND, background, captured: false };
}

function blankScreen(columns, rows, background) {
  return Array.from({ length: rows }, () => Array.from({ length: columns }, () => blankCell(background)));
}

// The cells of the capture; a cell past the end of what its row holds keeps captured false.
// Attributes carry over from one line to the next, as tmux writes them.
function readCapture(text, columns, rows) {
  const cells = blankScreen(columns, rows, DEFAULT_BACKGROUND);
  const attributes = freshAttributes();
  const characters = Array.from(text);
  let row = 0;
  let column = 0;
  for (let i = 0; i < characters.length && row < rows; ++i) {
    const c = characters[i];
    if (c === '\x1b' && characters[i + 1] === '[') {
      let j = i + 2;
      let body = '';
      while (j < characters.length && !/[@-~]/.test(characters[j])) body += characters[j++];
      if (characters[j] === 'm') applySgrText(attributes, body);
      i = j;
    } else if (c === '\n') {
      row += 1;
      column = 0;
    } else if (column < columns) {
      const [foreground, background] = cellColours(attributes);
      cells[row][column++] = { glyph: c, foreground, background, captured: true };
    }
  }
  return cells;
}
