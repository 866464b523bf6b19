#include "testkit/LiteralLaw.h"

#include <cmath>

#include "dynamics/FloatFaultGuard.h"

namespace orb::literal {

namespace {

int ScopeSign(const LawSettings& s) { return s.mode == DisplayMode::Taoscope ? 1 : -1; }

int PairSign(int k, int j, const LawSettings& s) { return ((k - j) % 2 == 0) ? 1 : -ScopeSign(s); }

enum class Axis { X, Y, Z };

// Which parameter a quotient 1.029 / P belongs to.
enum Shaper { ShaperB, ShaperC, ShaperD, ShaperF, ShaperCount };

// The quotients 1.029 / P, each formed the first time a pair needs it: a
// parameter that no visited pair uses (a 0 under "E", a group without
// partners) then cannot make the division fail.
class Quotients {
 public:
  explicit Quotients(const Global& g) : g_(g) {}

  Extended Of(int group, Shaper which) {
    if (!formed_[group][which]) {
      const GroupParameters p = ParametersOfGroup(g_, group);
      const Extended P = which == ShaperB ? p.B : which == ShaperC ? p.C : which == ShaperD ? p.D : p.F;
      value_[group][which] = 1.029L / P;
      formed_[group][which] = true;
    }
    return value_[group][which];
  }

 private:
  const Global& g_;
  Extended value_[4][ShaperCount] = {};
  bool formed_[4][ShaperCount] = {};
};

// G(P) with kappa = 1.029 / P at distance r.
Extended ShellExponent(Extended kappa, Extended r) {
  const Extended u = kappa * r;
  return Power(0.1L * kappa * r, -1) * (2.5L - Power(u, 20));
}

// M(P) with kappa = 1.029 / P at distance r.
Extended ShellSlope(Extended kappa, Extended r) {
  const Extended u = kappa * r;
  return (1 - logl(u)) * ((2.5L - Power(u, 20)) * (Power(r, -2) * Power(0.1L * kappa, -1))) -
         logl(u) * (Power(u, 18) * (kappa * 200));
}

// Shell(P) = d/dr[u^(10 (2.5 - u^20) / u)] with u = 1.029 r / P.
Extended Shell(Extended kappa, Extended r) {
  return Power(kappa * r, ShellExponent(kappa, r)) * ShellSlope(kappa, r);
}

// T1 = ScopeSign d/dr[s^(-s^19)] - 1.25e-12 d/dr[q^(75/q)], s = 4.725 r, q = 0.09 r.
Extended CoreTerm(Extended r, const LawSettings& s) {
  const Extended sv = 4.725L * r;
  const Extended q = 0.09L * r;
  const Extended K = Power(10, -14) * 125 * 0.09L * 75;
  return Power(sv, -Power(sv, 19)) * ((19 * logl(sv) + 1) * (-ScopeSign(s) * 4.725L * Power(sv, 18))) -
         Power(q, Power(q, -1) * 75) * ((1 - logl(q)) * (Power(q, -2) * K));
}

Extended Force(const Global& g, const LawSettings& s, int k, Axis axis) {
  const TaonArray<Extended>& c = axis == Axis::X ? g.X : axis == Axis::Y ? g.Y : g.Z;
  const int n = g.TaonCount;
  const int last = n < MaxTaons ? n : MaxTaons;
  Quotients kappa(g);
  Extended sum = 0;
  for (int j = 1; j <= last; ++j) {
    if (!g.TaonPresent[j] || j == k) continue;
    const Extended dx = g.X[k] - g.X[j];
    const Extended dy = g.Y[k] - g.Y[j];
    const Extended dz = g.Z[k] - g.Z[j];
    const Extended r = sqrtl(dx * dx + dy * dy + dz * dz);
    const Extended d = c[k] - c[j];
    const int S = PairSign(k, j, s) * ScopeSign(s);
    const int group = GroupOf(j, n);
    const GroupParameters p = ParametersOfGroup(g, group);
    switch (s.formula) {
      case Formula::E:
        sum = sum + expl(-p.B / r) * (S * d / r * Power(r, -2) * p.A * p.B);
        break;
      case Formula::PE:
        sum = sum - (1 - logl(r)) * (Power(r, p.B / r) * (S * d / r * Power(r, -2) * p.A * p.B));
        break;
      case Formula::PES: {
        const Extended T1 = s.LeaveOutT1 ? 0 : CoreTerm(r, s);
        Extended T2 = 0;
        if (!s.LeaveOutT2) {
          const Extended kB = kappa.Of(group, ShaperB);
          T2 = Power(kB * r, ShellExponent(kB, r)) * (-ShellSlope(kB, r));
        }
        Extended T3 = 0;
        if (!s.LeaveOutT3) {
          T3 = ((-Shell(kappa.Of(group, ShaperC), r)) - Shell(kappa.Of(group, ShaperD), r)) -
               Shell(kappa.Of(group, ShaperF), r);
        }
        sum = sum + (S * d / r * p.A) * ((T1 + T2) + T3);
        break;
      }
    }
  }
  return sum;
}

Extended Damping(const LawSettings& s) { return s.Cool ? 0.99L : 1; }

}  // namespace

Extended Power(Extended base, Extended exponent) { return expl(exponent * logl(base)); }

Extended ForceX(const Global& g, const LawSettings& s, int k) { return Force(g, s, k, Axis::X); }
Extended ForceY(const Global& g, const LawSettings& s, int k) { return Force(g, s, k, Axis::Y); }
Extended ForceZ(const Global& g, const LawSettings& s, int k) { return Force(g, s, k, Axis::Z); }

StepResult StepScene(Global& g, const LawSettings& s) {
  const FloatFaultGuard guard;
  const int n = g.TaonCount < MaxTaons ? g.TaonCount : MaxTaons;

  // The integration pass works on copies, so that a fault anywhere in the
  // step leaves the scene exactly as it was.
  TaonArray<Extended> xNext = g.XNext, yNext = g.YNext, zNext = g.ZNext;
  TaonArray<Extended> uNext = g.UNext, vNext = g.VNext, wNext = g.WNext;
  for (int k = 1; k <= n; ++k) {
    if (!g.TaonPresent[k]) continue;
    const Extended fx = ForceX(g, s, k);
    uNext[k] = Damping(s) * (uNext[k] + fx * g.Dt);
    xNext[k] = xNext[k] + uNext[k] * g.Dt;
    const Extended fy = ForceY(g, s, k);
    vNext[k] = Damping(s) * (vNext[k] + fy * g.Dt);
    yNext[k] = yNext[k] + vNext[k] * g.Dt;
    const Extended fz = ForceZ(g, s, k);
    wNext[k] = Damping(s) * (wNext[k] + fz * g.Dt);
    zNext[k] = zNext[k] + wNext[k] * g.Dt;
  }

  // A quiet NaN among the inputs raises no flag, so the values themselves are
  // checked too: a step never publishes a NaN or an infinity. Branching on
  // every value first also keeps their arithmetic ahead of the flag test.
  for (int k = 1; k <= n; ++k) {
    if (!g.TaonPresent[k]) continue;
    if (!std::isfinite(xNext[k]) || !std::isfinite(yNext[k]) || !std::isfinite(zNext[k]) ||
        !std::isfinite(uNext[k]) || !std::isfinite(vNext[k]) || !std::isfinite(wNext[k]))
      return StepResult::FloatFault;
  }
  if (FloatFaultGuard::Faulted()) return StepResult::FloatFault;

  for (int k = 1; k <= n; ++k) {
    if (!g.TaonPresent[k]) continue;
    g.XNext[k] = xNext[k]; g.YNext[k] = yNext[k]; g.ZNext[k] = zNext[k];
    g.UNext[k] = uNext[k]; g.VNext[k] = vNext[k]; g.WNext[k] = wNext[k];
    g.X[k] = g.XNext[k]; g.U[k] = g.UNext[k];
    g.Y[k] = g.YNext[k]; g.V[k] = g.VNext[k];
    g.Z[k] = g.ZNext[k]; g.W[k] = g.WNext[k];
    g.PlotX[k] = g.XNext[k]; g.PlotY[k] = g.YNext[k]; g.PlotZ[k] = g.ZNext[k];
  }
  return StepResult::Ok;
}

}  // namespace orb::literal
