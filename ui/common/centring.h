#pragma once

class QWidget;

namespace vantorel {

// Centres a top-level window by its outer frame (title bar and borders included) on
// `owner`'s outer frame, or on the available area of the screen when owner is null.
// Call it just before the window is shown. Until the window system has reported the
// window's own frame, the frame of another window on screen stands in for it; once
// the real frame is known, the window is placed again if it differs.
void centreByFrame(QWidget* window, const QWidget* owner = nullptr);

}  // namespace vantorel
