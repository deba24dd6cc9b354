/*
 * Lets minizip read and write an archive through a QIODevice. The callback table built here treats
 * the pointer given as the path as the stream itself, and each callback casts it back and calls
 * the device. The device's position is the archive's position, and the device is neither opened
 * nor closed here.
 */
#include "files/zipdevice.h"

#include <QIODevice>

#include <limits>

namespace vantorel {

namespace {

QIODevice* deviceOf(voidpf stream)
{
    return static_cast<QIODevice*>(stream);
}

voidpf ZCALLBACK openDevice(voidpf, const void* path, int)
{
    // The path pointer is the device, and what this returns is the stream that every later
    // callback gets.
    return const_cast<void*>(path);
}

uLong ZCALLBACK readDevice(voidpf, voidpf stream, void* buffer, uLong size)
{
    const qint64 got = deviceOf(stream)->read(static_cast<char*>(buffer), qint64(size));
    // A failed read (-1) is handed back as 0 bytes read.
    return got < 0 ? 0 : uLong(got);
}

uLong ZCALLBACK writeDevice(voidpf, voidpf stream, const void* buffer, uLong size)
{
    const qint64 wrote = deviceOf(stream)->write(static_cast<const char*>(buffer), qint64(size));
    return wrote < 0 ? 0 : uLong(wrote);
}

ZPOS64_T ZCALLBACK tellDevice(voidpf, voidpf stream)
{
    return ZPOS64_T(deviceOf(stream)->pos());
}

long ZCALLBACK seekDevice(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    QIODevice* device = deviceOf(stream);
    qint64 base = 0;
    // Example: SEEK_END with offset 20 on a 100-byte device seeks to 120.
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = device->size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // An offset past what a qint64 holds is no place in any file.
    if (offset > ZPOS64_T(std::numeric_limits<qint64>::max() - base))
        return -1;
    return device->seek(base + qint64(offset)) ? 0 : -1;
}

int ZCALLBACK closeDevice(voidpf, voidpf)
{
    return 0;  // the device's owner closes it
}

int ZCALLBACK deviceError(voidpf, voidpf)
{
    return 0;  // a failed read or seek already shows in its own return value
}

}  // namespace

zlib_filefunc64_def zipFunctionsOverDevice()
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openDevice;
    functions.zread_file = readDevice;
    functions.zwrite_file = writeDevice;
    functions.ztell64_file = tellDevice;
    functions.zseek64_file = seekDevice;
    functions.zclose_file = closeDevice;
    functions.zerror_file = deviceError;
    functions.opaque = nullptr;
    return functions;
}

}  // namespace vantorel
