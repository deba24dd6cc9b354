/*
 * Hands the path straight to the system's own stamp lookup.
 */
#include "io/filestamp.h"

#include "io/systemfile.h"

namespace vantorel {

FileStamp fileStamp(const std::string& path)
{
    return systemfile::stampAt(path);
}

}  // namespace vantorel
