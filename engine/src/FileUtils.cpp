/*
 * Finds asset files on an ordered list of roots, reads them whole, and provides a writable folder.
 * The existence check and the readers go through fullPathForFilename, where an empty path means
 * not found. One non-recursive mutex guards the paths, resolution folders and notice state; it is
 * held while searching and released before a file's contents are read. The default writable folder
 * is chosen once, at construction, but folders are created when the writable path is asked for.
 */
#include "engine/FileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "engine/Singleton.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr const char* kTag = "FileUtils";

// An unset variable and an empty one give the same result, so callers test with empty() alone.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string absolute(const std::string& path) {
    // The library gives an absolute path back as it stands; it would still split it first.
    if (!path.empty() && path.front() == '/') return path;
    // With an error code the call reports failure instead of throwing, and the path is then
    // returned unchanged.
    std::error_code error;
    const fs::path result = fs::absolute(path, error);
    return error ? path : result.string();
}

// Stops at one character so that the root survives: "/a//" becomes "/a", while "/" stays as it is.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string join(const std::string& folder, const std::string& name) {
    // Without this case an empty folder would turn a relative name into one starting at the root.
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// What std::filesystem::is_regular_file asks (stat, links followed), without building a path of
// the name: a map's buttons and labels look their pictures up thousands of times.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string homeDirectory() {
    const std::string home = environment("HOME");
    if (!home.empty()) return home;
    // The entry lives in storage owned by the C library and may be overwritten by a later lookup;
    // returning a string copies it at once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "";
}

// The result can be relative, from the first variable or the last fallback. The constructor makes
// it absolute, so a later change of working directory does not move it.
std::string defaultWritablePath() {
    if (const std::string dataDir = environment("BUBBLES_DATA_DIR"); !dataDir.empty()) return dataDir;
    // Relative XDG paths are invalid and must be ignored.
    if (const std::string xdg = environment("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        return join(xdg, "bubbles");
    }
    if (const std::string home = homeDirectory(); !home.empty()) return join(home, ".local/share/bubbles");
    log(LogLevel::Warning, kTag, "no home directory; writing under the current directory");
    return "bubbles-data";
}

// mkdir -p where every folder made is private to the user.
bool makePrivateDirectories(const std::string& path) {
    std::string prefix;
    std::size_t position = 0;
    while (position != std::string::npos) {
        // Starting one past the last slash skips a leading one. For "/a/b" the prefixes are "/a"
        // and then, once no slash is left, the whole "/a/b".
        position = path.find('/', position + 1);
        prefix = path.substr(0, position);
        if (prefix.empty() || prefix == "/") continue;
        // Folders that exist already are accepted and keep their permissions. EEXIST is also given
        // for a plain file, hence the check of the full path after the loop.
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) return true;
    // The successful stat sets no useful error, so one is set here for the caller's log message.
    errno = ENOTDIR;
    return false;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    return Singleton<FileUtils>::get([] { return new FileUtils(); });
}

void FileUtils::resetInstance() { Singleton<FileUtils>::reset(); }

FileUtils::FileUtils()
    : _defaultWritablePath(withoutTrailingSlash(absolute(defaultWritablePath()))) {
    const std::string assets = environment("BUBBLES_ASSETS");
    _searchPaths.push_back(absolute(assets.empty() ? "assets" : assets));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Paths are kept as given; a relative one is resolved against the working directory at each
    // lookup.
    _searchPaths = paths;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.push_back(path);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    std::lock_guard<std::mutex> lock(_mutex);
    _resolutionsOrder = order;
}

std::vector<std::string> FileUtils::getSearchResolutionsOrder() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resolutionsOrder;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    std::lock_guard<std::mutex> lock(_mutex);
    std::string found = findFile(name);
    // The insert succeeds the first time a name is missed, which limits the log to one line per
    // name. With the notice off nothing is recorded, so the name can still be reported later.
    if (found.empty() && _missingFileNotice && _reportedMissing.insert(name).second) {
        log(LogLevel::Debug, kTag, "not found on the search paths: %s", name.c_str());
    }
    return found;
}

void FileUtils::setMissingFileNoticeEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(_mutex);
    _missingFileNotice = enabled;
}

bool FileUtils::isMissingFileNoticeEnabled() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _missingFileNotice;
}

// The caller holds the mutex and passes a non-empty name, since front() needs a character. Roots
// outrank resolution folders: with roots r1 and r2 and folder hd, the order is r1/hd, r1, r2/hd,
// r2.
std::string FileUtils::findFile(const std::string& name) const {
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    for (const std::string& root : _searchPaths) {
        for (const std::string& entry : _resolutionsOrder) {
            const std::string candidate = join(join(root, entry), name);
            if (isRegularFile(candidate)) return absolute(candidate);
        }
        const std::string candidate = join(root, name);
        if (isRegularFile(candidate)) return absolute(candidate);
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

// An empty result can mean a missing file, a failed read or a file with no bytes.
std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log(LogLevel::Error, kTag, "cannot read %s", path.c_str());
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::vector<unsigned char> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string& path = _writablePath.empty() ? _defaultWritablePath : _writablePath;
    // Done at each call, so a folder deleted in the meantime is made again. On failure the error
    // is logged and the path is returned all the same.
    if (!makePrivateDirectories(path)) {
        log(LogLevel::Error, kTag, "cannot create the writable folder %s: %s", path.c_str(), std::strerror(errno));
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    // An empty path drops the override and brings back the default chosen at construction.
    _writablePath = path.empty() ? "" : withoutTrailingSlash(absolute(path));
}

}  // namespace engine
