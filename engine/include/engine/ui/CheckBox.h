#pragma once
// A box that a release on it ticks or unticks. The listener hears 0 when it becomes selected and
// 1 when it becomes unselected; changes made in code are not reported.
#include <functional>
#include <string>

#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class CheckBoxEventType { Selected = 0, Unselected = 1 };

class CheckBox : public Widget {
public:
    using Listener = std::function<void(Ref* sender, CheckBoxEventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::Local);
    bool init() override;
    virtual bool init(const std::string& background, const std::string& cross, TextureResType type);

    void loadTextures(const std::string& background, const std::string& cross,
                      TextureResType type = TextureResType::Local);
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    void addEventListener(const Listener& listener) { _listener = listener; }
    Node* getVirtualRenderer() override { return _background.get(); }

protected:
    void releaseUpEvent() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    RefPtr<Sprite> _background;
    RefPtr<Sprite> _cross;
    std::string _backgroundName, _crossName;
    TextureResType _textureType = TextureResType::Local;
    bool _selected = false;
    Listener _listener;
};

}  // namespace engine::ui
