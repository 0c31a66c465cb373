#pragma once
// A drawn frame against a picture kept from an earlier renderer: a faster drawing path must show the
// same frame. Edges may move by a pixel where a quad is filled another way, so a few pixels may
// differ widely; the rest stay within a few levels of each channel.
#include <string>

#include "engine/sdl/SdlCanvas.h"

struct FrameMatch {
    bool loaded = false;  // the picture was read and is the canvas's size
    long pixels = 0;
    long wide = 0;        // pixels off by more than kNear in some channel
    double mean = 0.;     // of every channel's difference
    int worst = 0;
    static constexpr int kNear = 24;

    // The canvas's frame against the PNG at `path`.
    static FrameMatch of(const engine::sdl::SdlCanvas& canvas, const std::string& path);
};
