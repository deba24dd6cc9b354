#pragma once

namespace vantorel {

// Maps the Windows fonts the layout was drawn with onto metric-compatible ones:
// Arial and Times New Roman onto Liberation, "MS Sans Serif" onto a close sans.
// Where the system lacks Arial or Times New Roman and Liberation alike (Windows without
// them, Wine), the Liberation fonts in fonts/ beside the program are loaded first.
// The report is set in Arial and Times New Roman, so every program that prints one
// (the window, the batch tool) installs these first, once its Qt application exists.
void installFontSubstitutes();

}  // namespace vantorel
