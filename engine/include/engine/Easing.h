#pragma once
// Easing curves over t in [0, 1]: each maps 0 to 0 and 1 to 1. Back curves leave [0, 1] on the way.

namespace engine::easing {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

float backIn(float t);
float backOut(float t);
float backInOut(float t);
// t to the power of rate, and t to the power of 1 / rate.
float powerIn(float t, float rate);
float powerOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float bounceOut(float t);
float bounceIn(float t);

}  // namespace engine::easing
