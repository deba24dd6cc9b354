#include "io/filestamp.h"

#include <cerrno>
#include <sys/stat.h>

namespace vantorel {

FileStamp stampOf(const struct stat& status)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modifiedSeconds = status.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = status.st_mtim.tv_nsec;
    stamp.folder = S_ISDIR(status.st_mode);
    return stamp;
}

FileStamp fileStamp(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        FileStamp missing;
        missing.error = errno;
        return missing;
    }
    return stampOf(status);
}

}  // namespace vantorel
