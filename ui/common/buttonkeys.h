#pragma once

class QWidget;

namespace vantorel {

// Enter and the keypad's Enter press the focused push button of `window`, as Space
// does. No button becomes a default button: Enter in a text box keeps whatever that
// box does with it.
void pressFocusedButtonOnEnter(QWidget* window);

}  // namespace vantorel
