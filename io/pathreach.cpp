#include "io/pathreach.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace vantorel {

std::string unsearchableFolder(const std::string& path)
{
    std::error_code code;
    std::filesystem::path folder = std::filesystem::absolute(path, code);
    if (code)
        return {};
    folder = folder.lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();  // "a/b/" names b
    struct stat status {};
    do {
        const std::filesystem::path parent = folder.parent_path();
        if (parent == folder)
            return {};
        folder = parent;
    } while (::stat(folder.c_str(), &status) != 0);
    return folder.string();
}

std::string unreachableReason(const std::string& path, int error)
{
    const std::string words = std::strerror(error);
    if (error != EACCES)
        return words;
    const std::string folder = unsearchableFolder(path);
    return folder.empty() ? words : "the folder " + folder + " cannot be searched (" + words + ")";
}

std::string currentFolder()
{
    std::error_code code;
    const std::filesystem::path folder = std::filesystem::current_path(code);
    return code ? std::string() : folder.string();
}

}  // namespace vantorel
