#pragma once
// Image sizes of assets that are not shipped with a headless build, one "name width height" a line.
// Blank lines and lines starting with '#' are skipped; a malformed line is logged and skipped.
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/Geometry.h"

namespace engine {

class AssetManifest {
public:
    static constexpr const char* kFileName = "assets.manifest";

    // Adds the entries of a manifest text; later entries replace earlier ones of the same name.
    void parse(const std::string& text);
    void add(const std::string& name, const Size& size);
    std::optional<Size> find(const std::string& name) const;
    void clear() { _sizes.clear(); }

private:
    std::unordered_map<std::string, Size> _sizes;
};

}  // namespace engine
