/*
 * Keeps named secrets as one file each in a folder private to the user running the process.
 * Storing, reading and erasing check the name first, because it becomes part of a path. A store
 * writes a temporary file in the same folder and renames it over the destination, so a reader gets
 * either the previous text or the whole new one. Erasing also clears temporary copies that an
 * interrupted store left behind.
 */
#include "engine/ProtectedStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Singleton.h"

namespace engine {
namespace {

constexpr const char* kTag = "ProtectedStorage";
constexpr std::size_t kMaxNameLength = 64;
// mkstemp's suffix; temporary files are "." + name + "." + suffix, which no valid name can be.
constexpr const char* kTempSuffix = "XXXXXX";

// Logs a refused name without echoing it: a caller that swapped its arguments would pass the secret here.
bool acceptName(const std::string& name, const char* operation) {
    // The leading dot is reserved for temporary files, which also rules out "." and ".."; as a
    // slash is not allowed either, a name cannot lead out of the folder.
    bool valid = !name.empty() && name.size() <= kMaxNameLength && name.front() != '.';
    for (const char c : name) {
        valid = valid && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '.' || c == '-');
    }
    if (!valid) log(LogLevel::Error, kTag, "%s refused: invalid secret name (%zu bytes)", operation, name.size());
    return valid;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    // write may take only part of the text, so each round continues where the last one ended. A
    // signal just retries, and a return of 0 counts as failure so that the loop cannot spin.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::string tempTemplate(const std::string& folder, const std::string& name) {
    return folder + "/." + name + "." + kTempSuffix;
}

}  // namespace

ProtectedStorage* ProtectedStorage::getInstance() {
    return Singleton<ProtectedStorage>::get(
        [] { return new ProtectedStorage(FileUtils::getInstance()->getWritablePath() + "/protected"); });
}

void ProtectedStorage::resetInstance() { Singleton<ProtectedStorage>::reset(); }

ProtectedStorage::ProtectedStorage(std::string folder) : _folder(std::move(folder)) {}

bool ProtectedStorage::makeFolder() const {
    if (::mkdir(_folder.c_str(), 0700) == 0) return true;
    if (errno != EEXIST) {
        log(LogLevel::Error, kTag, "cannot create %s: %s", _folder.c_str(), std::strerror(errno));
        return false;
    }
    struct stat info {};
    // lstat does not follow links, so a symbolic link in the folder's place is refused even when
    // it points to a directory.
    if (::lstat(_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        log(LogLevel::Error, kTag, "%s is not a private folder of this user", _folder.c_str());
        return false;
    }
    // A folder made by someone else's umask or an older build is tightened.
    if ((info.st_mode & 0777) != 0700 && ::chmod(_folder.c_str(), 0700) != 0) {
        log(LogLevel::Error, kTag, "cannot restrict %s: %s", _folder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

void ProtectedStorage::syncFolder() const {
    const int fd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool ProtectedStorage::store(const std::string& name, const std::string& text) {
    if (!acceptName(name, "store") || !makeFolder()) return false;
    std::string tempPath = tempTemplate(_folder, name);
    // mkostemp replaces the six X characters inside tempPath itself, so the rename and unlink
    // below use the real file name.
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) {
        log(LogLevel::Error, kTag, "cannot create a file for %s: %s", name.c_str(), std::strerror(errno));
        return false;
    }
    // The data is synced before the rename; otherwise a crash could leave the final name on a file
    // whose contents never reached the disk.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tempPath.c_str(), pathFor(name).c_str()) == 0;
    if (!ok) {
        log(LogLevel::Error, kTag, "cannot store %s: %s", name.c_str(), std::strerror(errno));
        ::unlink(tempPath.c_str());
        return false;
    }
    syncFolder();
    return true;
}

std::optional<std::string> ProtectedStorage::read(const std::string& name) const {
    if (!acceptName(name, "read")) return std::nullopt;
    const int fd = ::open(pathFor(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // A name with no file is an ordinary answer and is not logged. A stored empty text comes
        // back as an empty string, not as nullopt.
        if (errno != ENOENT) log(LogLevel::Error, kTag, "cannot open %s: %s", name.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    }
    // Saved at once, since close may overwrite errno.
    const int readError = n < 0 ? errno : 0;
    ::close(fd);
    if (readError != 0) {
        log(LogLevel::Error, kTag, "cannot read %s: %s", name.c_str(), std::strerror(readError));
        return std::nullopt;
    }
    return text;
}

bool ProtectedStorage::erase(const std::string& name) {
    if (!acceptName(name, "erase")) return false;
    bool ok = ::unlink(pathFor(name).c_str()) == 0 || errno == ENOENT;
    if (!ok) log(LogLevel::Error, kTag, "cannot erase %s: %s", name.c_str(), std::strerror(errno));
    // A store cut short by a crash may have left its temporary copy of the secret behind.
    const std::string tempPrefix = "." + name + ".";
    // Comparing the exact length keeps other names apart: for "a" it is 3 + 6 = 9, so a temporary
    // file of "a.b", 11 long, is left alone.
    const std::size_t tempLength = tempPrefix.size() + std::strlen(kTempSuffix);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, error)) {
        const std::string file = entry.path().filename().string();
        if (file.size() == tempLength && file.compare(0, tempPrefix.size(), tempPrefix) == 0) {
            ok = ::unlink(entry.path().c_str()) == 0 && ok;
        }
    }
    syncFolder();
    return ok;
}

}  // namespace engine
