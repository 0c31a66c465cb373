#include "app/IPositioner.h"

#include <memory>

#include "app/ITestResPositioner.h"
#include "engine/Director.h"

namespace {
std::unique_ptr<IPositioner> s_instance;
}  // namespace

IPositioner* IPositioner::getInstance() {
    if (!s_instance) s_instance = std::make_unique<ITestResPositioner>();
    return s_instance.get();
}

void IPositioner::resetInstance() { s_instance.reset(); }

IPositioner::IPositioner()
    : m_visibleOrigin(engine::Director::getInstance()->getVisibleOrigin()),
      m_visibleSize(engine::Director::getInstance()->getVisibleSize()) {}
