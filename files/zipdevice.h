#pragma once

#include <minizip/ioapi.h>

class QIODevice;

namespace vantorel {

// minizip's file functions over a QIODevice that is open already and stays its
// owner's: minizip reads (or, for tests and the fuzz target, writes) a zip archive in
// any file Qt opens, whatever its name, or in memory. Give the device itself as the
// path to unzOpen2_64 or zipOpen2_64.
zlib_filefunc64_def zipFunctionsOverDevice();

}  // namespace vantorel
