#pragma once

namespace vantorel {

// Qt reports a menu entry that can be ticked as a plain menu entry that is checked or
// not, so a screen reader says "checked" for a ticked one and nothing at all for an
// unticked one. From the first call on, such an entry is a check box inside its menu,
// which is read with its state either way ("not checked").
void readCheckableMenuEntriesAsCheckBoxes();

}  // namespace vantorel
