/*
 * Holds the single layout object, an ITestResPositioner handed out through Singleton, and the
 * replaceable function that supplies the banner height.
 */
#include "app/IPositioner.h"

#include <utility>

#include "app/ITestResPositioner.h"
#include "app/Singleton.h"
#include "engine/Director.h"

IPositioner* IPositioner::getInstance() {
    return Singleton<IPositioner>::get([] { return new ITestResPositioner(); });
}

void IPositioner::resetInstance() { Singleton<IPositioner>::reset(); }

namespace {
// A function-local static is built on first use, so a source can be registered before any layout
// exists.
IPositioner::BannerHeightSource& bannerHeightSource() {
    static IPositioner::BannerHeightSource source;
    return source;
}
}  // namespace

void IPositioner::SetBannerHeightSource(BannerHeightSource source) { bannerHeightSource() = std::move(source); }

// Calling an empty std::function throws, hence the test. The source is asked again on each call.
int IPositioner::BannerHeight() { return bannerHeightSource() ? bannerHeightSource()() : 0; }

IPositioner::IPositioner()
    : m_visibleOrigin(engine::Director::getInstance()->getVisibleOrigin()),
      m_visibleSize(engine::Director::getInstance()->getVisibleSize()) {}
