#include "io/pathreach.h"

#include "io/platform.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vantorel {

namespace {

// io/'s names (bytes on POSIX, UTF-8 on Windows) as the standard library's paths, and back.
std::filesystem::path pathOf(const std::string& name)
{
    if constexpr (kFileNamesAreUtf8)
        return std::filesystem::path(std::u8string(name.begin(), name.end()));
    else
        return std::filesystem::path(name);
}

std::string nameOf(const std::filesystem::path& path)
{
    if constexpr (kFileNamesAreUtf8) {
        const std::u8string name = path.u8string();
        return std::string(name.begin(), name.end());
    } else {
        return path.string();
    }
}

}  // namespace

std::string unsearchableFolder(const std::string& path)
{
    std::error_code code;
    std::filesystem::path folder = std::filesystem::absolute(pathOf(path), code);
    if (code)
        return {};
    folder = folder.lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();  // "a/b/" names b
    // A link is looked for where it leads: the folder in the way is on the road to its
    // file, not beside the link.
    for (int hop = 0; hop < 40; ++hop) {
        const std::filesystem::file_status kind = std::filesystem::symlink_status(folder, code);
        if (code || !std::filesystem::is_symlink(kind))
            break;
        const std::filesystem::path target = std::filesystem::read_symlink(folder, code);
        if (code)
            break;
        folder = (target.is_absolute() ? target : folder.parent_path() / target).lexically_normal();
    }
    do {
        const std::filesystem::path parent = folder.parent_path();
        if (parent == folder)
            return {};
        folder = parent;
        (void)std::filesystem::status(folder, code);
    } while (code);
    return nameOf(folder);
}

std::string unreachableReason(const std::string& path, int error)
{
    const std::string words = systemError(error).words;
    if (error != EACCES)
        return words;
    const std::string folder = unsearchableFolder(path);
    return folder.empty() ? words : "the folder " + folder + " cannot be searched (" + words + ")";
}

std::string currentFolder()
{
    std::error_code code;
    const std::filesystem::path folder = std::filesystem::current_path(code);
    return code ? std::string() : nameOf(folder);
}

}  // namespace vantorel
