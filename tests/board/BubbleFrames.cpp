/*
 * Fills the sprite frame cache with the names board sprites ask for, in three groups, each on the
 * texture whose path SharedFiles gives. It must run after the cache is reset and before bubbles
 * are made, since a reset loses the names.
 */
#include "BubbleFrames.h"

#include <string>

#include "app/SharedFiles.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

void addFrames(const char* texture, std::initializer_list<const char*> names) {
    // One texture serves the whole group, so its frames share a texture as members of one batch
    // must.
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage(texture);
    for (const char* name : names) {
        // All names get the same rectangle; they differ only by name.
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(tex, engine::Rect(0.f, 0.f, 64.f, 64.f)), name);
    }
}

}  // namespace

void BubbleFrames::install() {
    const SharedFiles* files = SharedFiles::getInstance();
    addFrames(files->GetBubblesImage(),
              {"none.png", "darkblue.png", "pink.png", "lightblue.png", "yellow.png", "green.png", "red.png",
               "darkblue_half.png", "pink_half.png", "lightblue_half.png", "yellow_half.png", "green_half.png",
               "red_half.png", "dark.png", "multicolor.png", "diamond.png", "transparent.png", "slime.png",
               "ribbon.png", "warp.png", "water.png", "b_teddy.png", "b_teddy1.png", "b_teddy2.png", "baby.png",
               "baby1.png", "baby2.png"});
    addFrames(files->GetSnowBubblesImage(),
              {"none2.png", "black_hole.png", "ice_spread.png", "snow_overlay.png", "darkblue_candy.png",
               "pink_candy.png", "lightblue_candy.png", "yellow_candy.png", "green_candy.png", "red_candy.png"});
    addFrames(files->GetBubbleAuraImage(), {"aura.png"});
}
