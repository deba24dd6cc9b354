#pragma once

class QComboBox;

namespace vantorel {

// A drop-down list as screen readers read one: its chosen entry is its value (the text
// Orca reads after the box's name), its entries are its children, and a choice made
// with the arrow keys while the list is closed moves the reader's focus to the chosen
// entry, which is what makes it speak the new entry. Without this, Qt's drop-down list
// reports the change only as a new name, which Orca ignores for this kind of control,
// so Down and Up changed the shape in silence.
void speakChosenEntry(QComboBox* box);

}  // namespace vantorel
