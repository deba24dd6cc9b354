#pragma once

namespace vantorel {

// Qt reports a one-line field's text attributes as an empty run ("0-0") at every
// offset; a screen reader that reads the text run by run then drops its last character
// ("20" heard as "2", "Acme Ltd" as "Acme Lt"). From the first call on, every line edit
// of the program (its own fields and those of the file dialogs) tells assistive tools
// its text, selection and caret as Qt does, with one run of attributes over the whole
// text.
void readLineEditsWhole();

}  // namespace vantorel
