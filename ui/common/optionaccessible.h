#pragma once

namespace vantorel {

// Qt tells assistive tools that an option button inside a titled frame is labelled by
// the frame. The frame is also the group the screen reader announces on entering it,
// so the title was read twice ("Use of structure panel. Use of structure."). From the
// first call on, an option button is named by its own caption and labelled only by
// what labels it directly; the frame still announces the group.
void nameOptionsByTheirOwnCaption();

}  // namespace vantorel
