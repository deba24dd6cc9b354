#pragma once

namespace vantorel {

// A menu entry that can be ticked is read by Orca with its state only when it is ticked
// ("checked"): Qt 6.4 does not tell AT-SPI that an entry can be ticked at all, so an
// unticked one sounded like a plain command. From the first call on, such an entry's
// description says "not checked" while it is unticked; ticked, the screen reader says
// "checked" itself.
void tellStateOfCheckableMenuEntries();

}  // namespace vantorel
