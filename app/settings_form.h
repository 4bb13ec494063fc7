#pragma once

#include <string>

#include "convert/conversion_settings.h"
#include "screen/display.h"
#include "screen/key.h"
#include "screen/text_screen.h"

namespace dirweave {

/// Reads the eight answers from the answer column of the rows of kFormQuestions (column 30 of
/// rows 4-11), in order, and stores them in `settings`:
/// inputFileName, pageTitle, backgroundPicture, tableBorder, outputFileName, fileReference,
/// backName, backReference. Every field but backgroundPicture and tableBorder is asked again at
/// the same place, silently, until its answer is not empty. An empty tableBorder is stored as
/// "0"; its value, rounded to single precision, is then echoed from row 7, column 29 with
/// FormatSingle and a line end, over only as many cells as the echo holds. Sets no colour.
/// Passes on ProgramStop and RunError 62 from the editor, RunError 6 and 13 from the border.
void SettingsForm(ConversionSettings& settings, TextScreen& screen, Keyboard& keyboard,
                  Display& display);

/// Reads one answer at the cursor: EditLine, then a line end; the answer rules decide. A
/// refused line brings a line end, "Redo from start" with its line end, and a fresh edit from
/// the cursor then (column 1 of the row below the message). Returns the accepted answer.
std::string ReadAnswer(TextScreen& screen, Keyboard& keyboard, Display& display);

}  // namespace dirweave
