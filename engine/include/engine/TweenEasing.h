#pragma once
// The easing codes of skeletal-animation key frames: 0 linear; 1-3 sine in, out, in-out; 4-6 quad;
// 7-9 cubic; 10-12 quart; 13-15 quint; 16-18 expo; 19-21 circ; 22-24 elastic; 25-27 back;
// 28-30 bounce; -1 no easing (linear). Unknown codes are linear.

namespace engine::easing {

float tweenEasing(int code, float t);

}  // namespace engine::easing
