#pragma once
// Registers every sprite frame the board code shows, each a 64 x 64 stand-in on the texture of
// the batch that holds it, as the level scene's sheets would.
class BubbleFrames {
public:
    static void install();
};
