#include "platform/packages/sky/sky_state.h"

#include <algorithm>
#include <cmath>

namespace kb {
namespace {

// The sun rises at 6:00 in the east, is highest at 12:00 and sets at 18:00.
constexpr float kSunrise = 6.0f;
constexpr float kHighestSun = 62.0f;  // degrees at noon
constexpr float kMoonElevation = 42.0f;

float SmoothStep(float a, float b, float x) {
  float t = Mathf::Clamp01((x - a) / (b - a));
  return t * t * (3.0f - 2.0f * t);
}

Color Mix(const Color& a, const Color& b, float t) {
  return Color::Lerp(a, b, t);
}

Vector3 FromAngles(float elevationDeg, float azimuthDeg) {
  float e = elevationDeg * Mathf::Deg2Rad, a = azimuthDeg * Mathf::Deg2Rad;
  return Vector3{std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)}.normalized();
}

}  // namespace

SkyState SkyState::At(float hour, float northDegrees) {
  SkyState s;
  if (!std::isfinite(hour)) hour = 12.0f;
  s.hour = (hour >= 0.0f && hour <= 24.0f) ? hour : Mathf::Repeat(hour, 24.0f);

  const float dayAngle = (s.hour - kSunrise) / 12.0f * Mathf::PI;  // 0 at sunrise, pi at sunset
  s.sunElevation = kHighestSun * std::sin(dayAngle);
  // East (+X) at sunrise, behind -Z at noon, west (-X) at sunset.
  s.sunAzimuth = Mathf::Repeat(90.0f + (s.hour - kSunrise) * 15.0f + northDegrees, 360.0f);
  s.toSun = FromAngles(s.sunElevation, s.sunAzimuth);

  const float e = s.sunElevation;
  const float day = SmoothStep(-6.0f, 8.0f, e);            // 0 night .. 1 day
  const float lowSun = 1.0f - SmoothStep(2.0f, 25.0f, e);  // warm light near the horizon
  const float dusk =
      std::max(0.0f, 1.0f - std::fabs(e - 1.0f) / 10.0f);  // the red band of twilight

  // The scene's light: the sun above -2 degrees, the moon below.
  if (e > -2.0f) {
    s.moonlight = false;
    s.lightDirection = -s.toSun;
    s.lightColor = Mix(Color{1.0f, 0.96f, 0.9f}, Color{1.0f, 0.58f, 0.3f}, lowSun);
    s.lightIntensity = 1.0f * SmoothStep(-2.0f, 6.0f, e);
  } else {
    s.moonlight = true;
    s.lightDirection = -FromAngles(kMoonElevation, s.sunAzimuth + 180.0f);
    s.lightColor = Color{0.55f, 0.65f, 0.95f};
    s.lightIntensity = 0.22f * SmoothStep(-2.0f, -12.0f, e);
  }

  const Color nightZenith{0.008f, 0.012f, 0.035f}, dayZenith{0.2f, 0.42f, 0.8f};
  const Color nightHorizon{0.03f, 0.04f, 0.08f}, dayHorizon{0.66f, 0.76f, 0.9f};
  const Color duskHorizon{0.92f, 0.52f, 0.3f};
  s.skyZenith = Mix(nightZenith, dayZenith, day);
  s.skyHorizon = Mix(Mix(nightHorizon, dayHorizon, day), duskHorizon, dusk * 0.65f);
  s.skyGround = Mix(Color{0.02f, 0.02f, 0.03f}, Color{0.36f, 0.37f, 0.38f}, day);
  s.ambient = Mix(Color{0.07f, 0.08f, 0.12f}, Color{0.36f, 0.39f, 0.46f}, day);
  s.fogColor = s.skyHorizon;
  s.fogStart = Mathf::Lerp(40.0f, 120.0f, day);
  s.fogEnd = Mathf::Lerp(380.0f, 900.0f, day);
  return s;
}

}  // namespace kb
