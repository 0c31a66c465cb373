#pragma once
// Secrets (such as access tokens) kept apart from the key/value store: one file per name, mode 0600,
// in "<writable path>/protected" (mode 0700). Writes are atomic. Secret texts are never logged.
#include <optional>
#include <string>

namespace engine {

class ProtectedStorage {
public:
    // The folder is taken from FileUtils' writable path when the instance is made.
    static ProtectedStorage* getInstance();
    static void resetInstance();

    // Names: 1 to 64 of [A-Za-z0-9_.-], not starting with '.'; any other name is refused and logged.
    // Replaces any earlier text; false when the name is refused or the text could not be written.
    bool store(const std::string& name, const std::string& text);
    // nullopt when nothing is stored under the name (or the name is refused).
    std::optional<std::string> read(const std::string& name) const;
    // True when nothing is stored under the name afterwards.
    bool erase(const std::string& name);

private:
    explicit ProtectedStorage(std::string folder);
    bool makeFolder() const;
    void syncFolder() const;
    std::string pathFor(const std::string& name) const { return _folder + "/" + name; }

    std::string _folder;
};

}  // namespace engine
