/*
 * Supplies ITestResPositioner as the shared layout and takes the director's visible origin and
 * size in the base constructor, for derived layouts to use.
 */
#include "app/IPositioner.h"

#include "app/ITestResPositioner.h"
#include "app/Singleton.h"
#include "engine/Director.h"

IPositioner* IPositioner::getInstance() {
    return Singleton<IPositioner>::get([] { return new ITestResPositioner(); });
}

void IPositioner::resetInstance() { Singleton<IPositioner>::reset(); }

IPositioner::IPositioner()
    : m_visibleOrigin(engine::Director::getInstance()->getVisibleOrigin()),
      m_visibleSize(engine::Director::getInstance()->getVisibleSize()) {}
