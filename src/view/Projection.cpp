#include "view/Projection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace orb {

namespace {

constexpr Extended kPixelLimit = PixelLimit;

static_assert(std::numeric_limits<Extended>::digits == 64 && sizeof(Extended) >= 10 &&
                  std::endian::native == std::endian::little,
              "the rounding reads the x87 80-bit format");

// Nearest integer to v, |v| <= 2^30, an exact half going to the even
// neighbour, whatever the current rounding mode. Read from the bits, with no
// floating-point operation: v = m * 2^(e - 63), m the 64-bit significand with
// its leading bit explicit, so for 0 <= e <= 30 the integer part is m >> (63 - e)
// and the fraction's bits are what the shift drops, m << (e + 1), in which an
// exact half is the top bit alone.
std::int32_t RoundHalfEven(Extended v) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &v, sizeof bytes);
  std::uint64_t m;
  std::uint16_t signAndExponent;
  std::memcpy(&m, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  const int e = (signAndExponent & 0x7FFF) - 16383;
  if (e < -1) return 0;  // |v| < 0.5, zero and subnormals included
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  std::uint64_t whole, fraction;
  if (e == -1) {  // 0.5 <= |v| < 1
    whole = 0;
    fraction = m;
  } else {
    whole = m >> (63 - e);
    fraction = m << (e + 1);
  }
  if (fraction > half || (fraction == half && (whole & 1) != 0)) ++whole;
  const auto r = static_cast<std::int32_t>(whole);  // at most 2^30
  return (signAndExponent & 0x8000) != 0 ? -r : r;
}

// A finite value rounded and clamped into the drawable range.
std::int32_t ToPixel(Extended v) {
  return RoundHalfEven(std::clamp(v, -kPixelLimit, kPixelLimit));
}

// Rx(theta) * Ry(psi) * Rz(phi) for column vectors: a point is turned about z
// by phi, then about y by psi, then about x by theta.
void BuildMatrix(Global& g, Extended theta, Extended psi, Extended phi) {
  const Extended st = sinl(theta), ct = cosl(theta);
  const Extended sp = sinl(psi), cp = cosl(psi);
  const Extended sf = sinl(phi), cf = cosl(phi);
  Extended(&R)[3][3] = g.RotMatrix;
  R[0][0] = cp * cf;
  R[0][1] = -cp * sf;
  R[0][2] = sp;
  R[1][0] = st * sp * cf + ct * sf;
  R[1][1] = -st * sp * sf + ct * cf;
  R[1][2] = -st * cp;
  R[2][0] = -ct * sp * cf + st * sf;
  R[2][1] = ct * sp * sf + st * cf;
  R[2][2] = ct * cp;
}

struct Rotated {
  Extended x, y, z;
};

// All three results come from the old coordinates, so callers may store
// them back into the point they rotated.
Rotated Rotate(const Global& g, Extended x, Extended y, Extended z) {
  const Extended(&R)[3][3] = g.RotMatrix;
  return {R[0][0] * x + R[0][1] * y + R[0][2] * z,
          R[1][0] * x + R[1][1] * y + R[1][2] * z,
          R[2][0] * x + R[2][1] * y + R[2][2] * z};
}

void StoreScreen(Global& g, int k, Extended xr, Extended zr) {
  if (const std::optional<Pixel> p = ProjectToScreen(g, xr, zr)) {
    g.ScreenX[k] = p->x;
    g.ScreenY[k] = p->y;
    g.ScreenValid[k] = 1;
  } else {
    g.ScreenValid[k] = 0;
  }
}

}  // namespace

void BuildSpinMatrix(Global& g) { BuildMatrix(g, g.SpinTheta, g.SpinPsi, g.SpinPhi); }

void BuildViewMatrix(Global& g) { BuildMatrix(g, g.ViewTheta, g.ViewPsi, g.ViewPhi); }

std::optional<Pixel> ProjectToScreen(const Global& g, Extended xr, Extended zr) {
  const Extended px = static_cast<Extended>(g.CenterX) + (xr * g.Scale) / 2 + g.PanX;
  const Extended py = static_cast<Extended>(g.CenterY) + (zr * g.Scale) / 2 + g.PanY;
  if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
  return Pixel{ToPixel(px), ToPixel(py)};
}

void RotateAndProjectPoints(Global& g, int N) {
  const int last = std::min(N, MaxTaons);
  for (int k = 1; k <= last; ++k) {
    const Rotated r = Rotate(g, g.PlotX[k], g.PlotY[k], g.PlotZ[k]);
    g.PlotX[k] = r.x;
    g.PlotY[k] = r.y;
    g.PlotZ[k] = r.z;
    StoreScreen(g, k, g.PlotX[k], g.PlotZ[k]);
  }
}

void ProjectTaons(Global& g) {
  BuildViewMatrix(g);
  const int last = std::min(g.TaonCount, MaxTaons);
  for (int k = 1; k <= last; ++k) {
    if (!g.TaonPresent[k]) continue;
    const Rotated r = Rotate(g, g.PlotX[k], g.PlotY[k], g.PlotZ[k]);
    g.RotX[k] = r.x;
    g.RotY[k] = r.y;
    g.RotZ[k] = r.z;
    StoreScreen(g, k, g.RotX[k], g.RotZ[k]);
  }
}

void ComputeCenter(Global& g, int outerWidth, int panTop) {
  // Half of any 32-bit integer lies within the range RoundHalfEven takes.
  g.CenterX = RoundHalfEven(static_cast<Extended>(outerWidth) / 2);
  g.CenterY = RoundHalfEven(static_cast<Extended>(panTop) / 2);
}

}  // namespace orb
