// FontLibrary: the fonts labels draw with, opened once per file and size.
//
// System font names ("Arial", "Helvetica", "Marker Felt"...) map to font files of the Debian
// font packages through the table in FontLibrary.cpp:
//
//   Arial, Helvetica (+ Neue)        Liberation Sans       (fonts-liberation2), else DejaVu Sans
//   Arial Bold, Arial Rounded MT Bold,
//   Arial Black, Helvetica Bold      Liberation Sans Bold
//   Times New Roman, Times, Georgia  Liberation Serif (Bold)
//   Courier, Courier New, Menlo      Liberation Mono (Bold)
//   Verdana, Tahoma, Trebuchet MS,
//   Marker Felt, Chalkboard,
//   Comic Sans MS                    DejaVu Sans (Bold)    (fonts-dejavu-core), else Liberation
//
// Names are matched ignoring case, blanks, '-' and '_' ("Arial-BoldMT" is "Arial Bold MT").
// An unknown name falls back to the default sans with one log line per name. All of this runs
// on the main thread.
#pragma once

#include <string>

#include "engine/render/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// The file for a system font name, or the default sans when the name is unknown (`known`
/// then says false). Empty when no font at all is installed.
std::string systemFontPath(const std::string& name, bool bold, bool* known = nullptr);
/// The default sans-serif file (Liberation Sans, else DejaVu Sans), or empty.
std::string defaultFontPath(bool bold = false);

/// An open font from `path` at `pixelSize` with an outline of `outline` pixels (and emboldened
/// when `bold`), shared and owned by the library (valid until closeAllFonts()). Null with
/// `reason` set on failure.
TTF_Font* openFont(const std::string& path, int pixelSize, int outline, bool bold,
                   std::string& reason);
/// Closes every font (tests; the fonts reopen on demand).
void closeAllFonts();

/// One line of text as white pixels whose alpha is the glyph coverage (R G B A, top row
/// first). Empty for empty text or when the font cannot draw it.
Image renderTextLine(TTF_Font* font, const std::string& utf8);

}  // namespace engine
