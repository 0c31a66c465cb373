#pragma once
// A drawn pixel against the colour the game gives a bubble of that colour code elsewhere.
#include <SDL.h>
#include <gtest/gtest.h>

#include "board/Ball.h"

inline void expectBubbleColour(const SDL_Color& shown, int colour, int tolerance) {
    const engine::Color3B expected = Ball::GetColor(colour);
    EXPECT_NEAR(shown.r, expected.r, tolerance);
    EXPECT_NEAR(shown.g, expected.g, tolerance);
    EXPECT_NEAR(shown.b, expected.b, tolerance);
}
