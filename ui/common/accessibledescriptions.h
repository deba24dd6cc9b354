#pragma once

#include <QString>

class QWidget;

namespace vantorel {

// The program's tooltips say "Left click to ..." ("Left click to close"), which a
// keyboard or screen-reader user would hear at every control. This gives each such
// control under `root`, root included, the same words without the mouse wording as its
// description for assistive tools ("Close"); the tooltips on screen stay as they are.
void describeWithoutMouseWording(QWidget* root);

// The same words for one tooltip: without "Left click to ", capitalised; a tooltip
// without the mouse wording is returned as it is.
QString descriptionWithoutMouseWording(const QString& tooltip);

}  // namespace vantorel
