#pragma once

namespace vantorel {

// Maps the Windows fonts the layout was drawn with onto metric-compatible ones:
// Arial and Times New Roman onto Liberation, "MS Sans Serif" onto a close sans.
// The report is set in Arial and Times New Roman, so every program that prints one
// (the window, the batch tool) installs these first.
void installFontSubstitutes();

}  // namespace vantorel
