// A small model of an xterm-like terminal: plays the bytes a program wrote to its terminal and
// keeps the resulting cells. It knows printing with the wrap at the last column, CR, LF, BS,
// TAB, scrolling at the bottom, cursor moves (CUP, CUU, CUD, CUF, CUB, CNL, CPL, CHA, VPA,
// save and restore), erasing (ED, EL, ECH, with the current background) and SGR colours.
// Every other sequence (modes, cursor shape, charsets, OSC) is read and has no effect.
'use strict';

class TerminalModel {
  constructor(columns, rows) {
    this.columns = columns;
    this.rows = rows;
    this.cells = blankScreen(columns, rows, DEFAULT_BACKGROUND);
    this.row = 0;
    this.column = 0;
    this.wrapNext = false;
    this.attributes = freshAttributes();
    this.saved = { row: 0, column: 0 };
  }

  // Plays `text` (the stream decoded from UTF-8).
  play(text) {
    const characters = Array.from(text);
    for (let i = 0; i < characters.length; ++i) {
      const c = characters[i];
      if (c === '\x1b') i = this.escape(characters, i + 1);
      else if (c < ' ' || c === '\x7f') this.control(c);
      else this.print(c);
    }
  }

  print(glyph) {
    if (this.wrapNext) {
      this.column = 0;
      this.lineFeed();
    }
    const [foreground, background] = cellColours(this.attributes);
    this.cells[this.row][this.column] = { glyph, foreground, background, captured: false };
    if (this.column === this.columns - 1) this.wrapNext = true;
    else this.column += 1;
  }

  control(c) {
    if (c === '\r') this.moveTo(this.row, 0);
    else if (c === '\n' || c === '\x0b' || c === '\x0c') { this.wrapNext = false; this.lineFeed(); }
    else if (c === '\b') this.moveTo(this.row, Math.max(0, this.column - 1));
    else if (c === '\t') this.moveTo(this.row, Math.min(this.columns - 1, (Math.floor(this.column / 8) + 1) * 8));
  }

  lineFeed() {
    if (this.row < this.rows - 1) {
      this.row += 1;
      return;
    }
    this.cells.shift();
    const background = eraseBackground(this.attributes);
    this.cells.push(Array.from({ length: this.columns }, () => blankCell(background)));
  }

  moveTo(row, column) {
    this.row = Math.min(this.rows - 1, Math.max(0, row));
    this.column = Math.min(this.columns - 1, Math.max(0, column));
    this.wrapNext = false;
  }

  // Erases columns [from, to) of `row` with the current background.
  erase(row, from, to) {
    const background = eraseBackground(this.attributes);
    for (let c = Math.max(0, from); c < Math.min(this.columns, to); ++c) {
      this.cells[row][c] = blankCell(background);
    }
  }

  eraseDisplay(mode) {
    if (mode === 0) {
      this.erase(this.row, this.column, this.columns);
      for (let r = this.row + 1; r < this.rows; ++r) this.erase(r, 0, this.columns);
    } else if (mode === 1) {
      for (let r = 0; r < this.row; ++r) this.erase(r, 0, this.columns);
      this.erase(this.row, 0, this.column + 1);
    } else {
      for (let r = 0; r < this.rows; ++r) this.erase(r, 0, this.columns);
    }
  }

  eraseLine(mode) {
    if (mode === 0) this.erase(this.row, this.column, this.columns);
    else if (mode === 1) this.erase(this.row, 0, this.column + 1);
    else this.erase(this.row, 0, this.columns);
  }

  // Reads the escape sequence whose first character after ESC is at `i`; returns the index of
  // its last character.
  escape(characters, i) {
    const c = characters[i];
    if (c === '[') return this.controlSequence(characters, i + 1);
    if (c === ']') {  // OSC: up to BEL or ESC backslash
      let j = i + 1;
      while (j < characters.length && characters[j] !== '\x07' &&
             !(characters[j] === '\x1b' && characters[j + 1] === '\\')) ++j;
      return characters[j] === '\x1b' ? j + 1 : j;
    }
    if (c === '7') this.saved = { row: this.row, column: this.column };
    if (c === '8') this.moveTo(this.saved.row, this.saved.column);
    if (c === '(' || c === ')' || c === '*' || c === '+' || c === '#') return i + 1;
    return i;
  }

  // Reads a CSI sequence starting at `i` (after ESC [) and applies it; returns its last index.
  controlSequence(characters, i) {
    let j = i;
    let body = '';
    while (j < characters.length && !/[@-~]/.test(characters[j])) body += characters[j++];
    const final = characters[j];
    if (/^[0-9;]*$/.test(body)) this.apply(final, body);
    return j;
  }

  apply(final, body) {
    const numbers = body.split(';').map(s => (s === '' ? 0 : Number(s)));
    const n = Math.max(1, numbers[0]);
    switch (final) {
      case 'H': case 'f': this.moveTo(Math.max(1, numbers[0]) - 1, Math.max(1, numbers[1] || 0) - 1); break;
      case 'A': this.moveTo(this.row - n, this.column); break;
      case 'B': this.moveTo(this.row + n, this.column); break;
      case 'C': this.moveTo(this.row, this.column + n); break;
      case 'D': this.moveTo(this.row, this.column - n); break;
      case 'E': this.moveTo(this.row + n, 0); break;
      case 'F': this.moveTo(this.row - n, 0); break;
      case 'G': this.moveTo(this.row, n - 1); break;
      case 'd': this.moveTo(n - 1, this.column); break;
      case 'J': this.eraseDisplay(numbers[0]); break;
      case 'K': this.eraseLine(numbers[0]); break;
      case 'X': this.erase(this.row, this.column, this.column + n); break;
      case 'm': applySgrText(this.attributes, body); break;
      case 's': this.saved = { row: this.row, column: this.column }; break;
      case 'u': this.moveTo(this.saved.row, this.saved.column); break;
      default: break;
    }
  }
}
