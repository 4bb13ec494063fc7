// Plays the program's terminal output, checks the result against the tmux capture and paints it.
'use strict';

const COLUMNS = 80;
const ROWS = 25;

function decodeBase64(base64) {
  const binary = atob(base64);
  const bytes = Uint8Array.from(binary, c => c.charCodeAt(0));
  return new TextDecoder('utf-8').decode(bytes);
}

function describe(cell) {
  return `'${cell.glyph}' ${cell.foreground} on ${cell.background}`;
}

// The cells where the model and the capture differ, as text; blanks compare by background only.
function differences(model, capture) {
  const found = [];
  capture.forEach((row, r) => row.forEach((seen, c) => {
    if (!seen.captured) return;
    const played = model[r][c];
    const same = played.glyph === seen.glyph && played.background === seen.background &&
                 (seen.glyph === ' ' || played.foreground === seen.foreground);
    if (!same) found.push(`row ${r + 1} column ${c + 1}: played ${describe(played)}, captured ${describe(seen)}`);
  }));
  return found;
}

function main() {
  const terminal = new TerminalModel(COLUMNS, ROWS);
  terminal.play(decodeBase64(streamBase64));
  const capture = readCapture(decodeBase64(captureBase64), COLUMNS, ROWS);
  const found = differences(terminal.cells, capture);
  const captured = capture.flat().filter(cell => cell.captured).length;
  document.getElementById('verdict').textContent =
      found.length === 0 && captured > 0 ? 'agree' : `${found.length} of ${captured} cells differ\n` + found.slice(0, 20).join('\n');
  paintScreen(document.getElementById('screen'), terminal.cells);
}

main();
