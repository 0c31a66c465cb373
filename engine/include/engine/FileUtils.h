#pragma once
// Finds assets along search roots and resolution folders, reads files, and names the folder
// the game may write to. Safe to call from any thread.
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance() starts from the defaults (and re-reads the environment).
    static void resetInstance();

    // Roots searched in order. Default: $BUBBLES_ASSETS if set, else "assets" under the current directory.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    std::vector<std::string> getSearchPaths() const;

    // Folders tried inside each root before the root itself, e.g. {"resources-high"}.
    void setSearchResolutionsOrder(const std::vector<std::string>& order);
    std::vector<std::string> getSearchResolutionsOrder() const;

    // The absolute path of the first existing file: an absolute name as it is, else
    // <root>/<entry>/<name> for each resolution entry, then <root>/<name>, root by root. "" if none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whether a name not found is logged (once per name). On by default; callers that probe for
    // optional files switch it off around the probe.
    void setMissingFileNoticeEnabled(bool enabled);
    bool isMissingFileNoticeEnabled() const;
    // The file's bytes; empty when it cannot be found or read.
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // Without trailing slash; created (mode 0700) when missing. Default: $BUBBLES_DATA_DIR,
    // else $XDG_DATA_HOME/bubbles, else $HOME/.local/share/bubbles.
    std::string getWritablePath() const;
    // An empty path restores the default.
    void setWritablePath(const std::string& path);

private:
    FileUtils();
    std::string findFile(const std::string& name) const;

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolutionsOrder;
    std::string _defaultWritablePath;
    std::string _writablePath;
    mutable std::set<std::string> _reportedMissing;  // each missing name is logged once
    bool _missingFileNotice = true;
};

}  // namespace engine
