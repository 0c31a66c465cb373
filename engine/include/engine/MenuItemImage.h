#pragma once
// A MenuItemSprite whose nodes are sprites of image files. An empty selected or disabled name means
// none; a missing file shows the texture cache's stub (logged).
#include <string>

#include "engine/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const MenuCallback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const MenuCallback& callback = nullptr);

    virtual bool initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const MenuCallback& callback);
};

}  // namespace engine
