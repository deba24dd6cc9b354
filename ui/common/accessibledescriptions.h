#pragma once

class QWidget;

namespace vantorel {

// The program's tooltips say "Left click to ..." ("Left click to close"), which a
// keyboard or screen-reader user would hear at every control. This gives each such
// control under `root`, root included, the same words without the mouse wording as its
// description for assistive tools ("Close"); the tooltips on screen stay as they are.
void describeWithoutMouseWording(QWidget* root);

}  // namespace vantorel
