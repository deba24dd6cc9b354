#pragma once

#include "io/filestamp.h"

#include <QString>

namespace vantorel {

// Whether a file that could not be looked at is simply not there (nothing at the name,
// or a folder on the way is missing), rather than out of reach.
bool isGone(const FileStamp& stamp);

// Why the file at `path` could not be looked at, from its stamp (`exists` false), in
// words to follow "name: ": "the file does not exist", "the folder /a/b cannot be
// searched (Permission denied)" naming the folder that stops the way, or "the file
// cannot be looked at (reason)".
QString whyNotThere(const QString& path, const FileStamp& stamp);

// Why the file at `path` cannot be read as an ordinary file, in the same words
// ("this is a named pipe, not a file", "the file cannot be read (Permission denied)"),
// or the empty text when it can. Nothing is waited for: a pipe is not opened.
QString whyNotReadable(const QString& path);

}  // namespace vantorel
