#pragma once

#include <QList>

class QRadioButton;

namespace vantorel {

// Makes an option group a single stop of the Tab key: the selected option, or the
// first one while none is selected. The arrow keys still move within the group.
void keepOneTabStop(const QList<QRadioButton*>& group);

}  // namespace vantorel
