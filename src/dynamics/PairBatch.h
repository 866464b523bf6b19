#pragma once

#include "dynamics/ForcePass.h"
#include "dynamics/PairTerms.h"

// The pairs of one row segment, (a, b) for b = first .. first + count - 1,
// formed in loops instead of one pair at a time: the distances, then the
// calls of the maths library, then per component the quotients d / r, the
// products and the sums. The x87 registers are empty after a call, so every
// value alive across one goes to memory and back, and an 80-bit load or store
// costs more here than a division; nor can the processor run the next pair's
// square root and divisions beside the calls. Apart, the loops without calls
// overlap their pairs, and a loop over one component of the partners of one
// group keeps its sum, the group's parameters and the coordinate of a in
// registers. Every value is the same operation on the same operands as in
// the law (d is subtracted once for the distance and again for d / r), only
// at another time.
namespace orb::detail {

struct PairBatch {
  Extended r[MaxTaons];
  Extended rMinus2[MaxTaons];  // "E" and "PE"
  Extended fall[MaxTaons];     // 1 - ln r, "PE"
  // GroupFactor of b's group (for the terms on a) and, where the groups
  // differ, of a's group (for the terms on b).
  Extended factor[MaxTaons][2];
  bool negated[MaxTaons];  // the terms on a enter its sum negated
};

// S < 0 for the pair (a, b): always in Gravoscope, for taon numbers of unlike
// parity in Taoscope.
inline bool PairFactorNegative(const ChunkInputs& w, int a, int b) {
  return w.s.mode != DisplayMode::Taoscope || w.odd[a] != w.odd[b];
}

// The library calls of one pair at distance r, in an order that leaves as
// little as possible alive across a call.
template <Formula F>
inline void FormPairFactors(const ChunkInputs& w, int ga, int gb, bool unlike, int i, PairBatch& batch) {
  const Extended r = batch.r[i];
  if constexpr (F == Formula::E) {
    batch.rMinus2[i] = Exp(-2 * Ln(r));
    batch.factor[i][0] = Exp(w.law.group[gb].minusB / batch.r[i]);
    if (unlike) batch.factor[i][1] = Exp(w.law.group[ga].minusB / batch.r[i]);
  } else {
    PairValues pv(r);
    if constexpr (F == Formula::PES) {
      if (w.law.withT1) pv.T1 = CoreTerm(w.law, pv);
    } else {
      batch.fall[i] = 1 - pv.LnR();
      batch.rMinus2[i] = pv.RMinus2();
    }
    batch.factor[i][0] = GroupFactor<F>(w.law, w.law.group[gb], pv);
    if (unlike) batch.factor[i][1] = GroupFactor<F>(w.law, w.law.group[ga], pv);
  }
}

// The distances and the library calls of the pairs (a, first .. first +
// count - 1).
template <Formula F>
void FormBatch(const ChunkInputs& w, int a, int first, int count, PairBatch& batch) {
  const Extended xa = w.pos[0][a], ya = w.pos[1][a], za = w.pos[2][a];
  for (int i = 0; i < count; ++i) {
    const int b = first + i;
    batch.r[i] = Distance(xa - w.pos[0][b], ya - w.pos[1][b], za - w.pos[2][b]);
  }
  const int ga = w.group[a];
  for (int i = 0; i < count; ++i) {
    const int b = first + i;
    batch.negated[i] = TermEntersNegated(F, PairFactorNegative(w, a, b));
    FormPairFactors<F>(w, ga, w.group[b], !w.law.alike[ga][w.group[b]], i, batch);
  }
}

// Component c of the terms of the batch's pairs i = begin .. end - 1 (the
// partners b = first + i, all of one group): sink(i, onA, onB) gets what the
// pair adds to the sum of a and subtracts from the sum of b, each with its
// sign applied.
template <Formula F, class Sink>
inline void ComponentRun(const ChunkInputs& w, const PairBatch& batch, int a, int first, int begin, int end, int c,
                         Sink&& sink) {
  const int ga = w.group[a], gb = w.group[first + begin];
  const Extended Ab = w.law.group[gb].A, Bb = w.law.group[gb].B;
  const Extended ca = w.pos[c][a];
  if (w.law.alike[ga][gb]) {
    for (int i = begin; i < end; ++i) {
      const Extended unit = (ca - w.pos[c][first + i]) / batch.r[i];
      Extended t = Term<F>(Ab, Bb, batch.factor[i][0], batch.rMinus2[i], batch.fall[i], unit);
      if (batch.negated[i]) t = -t;
      sink(i, t, t);
    }
  } else {
    const Extended Aa = w.law.group[ga].A, Ba = w.law.group[ga].B;
    for (int i = begin; i < end; ++i) {
      const Extended unit = (ca - w.pos[c][first + i]) / batch.r[i];
      Extended t = Term<F>(Ab, Bb, batch.factor[i][0], batch.rMinus2[i], batch.fall[i], unit);
      Extended u = Term<F>(Aa, Ba, batch.factor[i][1], batch.rMinus2[i], batch.fall[i], unit);
      if (batch.negated[i]) {
        t = -t;
        u = -u;
      }
      sink(i, t, u);
    }
  }
}

// ComponentRun over all the batch's pairs, a run of partners of one group at
// a time.
template <Formula F, class Sink>
inline void ComponentTerms(const ChunkInputs& w, const PairBatch& batch, int a, int first, int count, int c,
                           Sink&& sink) {
  for (int begin = 0; begin < count;) {
    int end = begin + 1;
    while (end < count && w.group[first + end] == w.group[first + begin]) ++end;
    ComponentRun<F>(w, batch, a, first, begin, end, c, sink);
    begin = end;
  }
}

// The same by column: the pairs (b, x) of every b before x, x the second
// taon of each. A pass shared among threads visits whole columns, so that the
// terms on x enter its sum as they come, partners in ascending order as the
// law sums them before its own row; batch index i is b. Each value is the
// same operation on the same operands as in a row: first minus second in the
// distance and in d / r, the term on the first taon with the second's group
// constants and the term on the second with the first's.
template <Formula F>
void FormColumnBatch(const ChunkInputs& w, int x, PairBatch& batch) {
  const Extended xx = w.pos[0][x], yx = w.pos[1][x], zx = w.pos[2][x];
  for (int b = 0; b < x; ++b) batch.r[b] = Distance(w.pos[0][b] - xx, w.pos[1][b] - yx, w.pos[2][b] - zx);
  const int gx = w.group[x];
  for (int b = 0; b < x; ++b) {
    batch.negated[b] = TermEntersNegated(F, PairFactorNegative(w, b, x));
    FormPairFactors<F>(w, w.group[b], gx, !w.law.alike[w.group[b]][gx], b, batch);
  }
}

// Component c of the terms of the column batch's pairs (b, x), b = begin ..
// end - 1, all of one group: sink(b, onB, onX) gets what the pair adds to the
// sum of b and subtracts from the sum of x, each with its sign applied.
template <Formula F, class Sink>
inline void ColumnComponentRun(const ChunkInputs& w, const PairBatch& batch, int x, int begin, int end, int c,
                               Sink&& sink) {
  const int gx = w.group[x], gb = w.group[begin];
  const Extended Ax = w.law.group[gx].A, Bx = w.law.group[gx].B;
  const Extended cx = w.pos[c][x];
  if (w.law.alike[gb][gx]) {
    for (int b = begin; b < end; ++b) {
      const Extended unit = (w.pos[c][b] - cx) / batch.r[b];
      Extended t = Term<F>(Ax, Bx, batch.factor[b][0], batch.rMinus2[b], batch.fall[b], unit);
      if (batch.negated[b]) t = -t;
      sink(b, t, t);
    }
  } else {
    const Extended Ab = w.law.group[gb].A, Bb = w.law.group[gb].B;
    for (int b = begin; b < end; ++b) {
      const Extended unit = (w.pos[c][b] - cx) / batch.r[b];
      Extended t = Term<F>(Ax, Bx, batch.factor[b][0], batch.rMinus2[b], batch.fall[b], unit);
      Extended u = Term<F>(Ab, Bb, batch.factor[b][1], batch.rMinus2[b], batch.fall[b], unit);
      if (batch.negated[b]) {
        t = -t;
        u = -u;
      }
      sink(b, t, u);
    }
  }
}

// ColumnComponentRun over the whole column, a run of partners of one group
// at a time.
template <Formula F, class Sink>
inline void ColumnComponentTerms(const ChunkInputs& w, const PairBatch& batch, int x, int c, Sink&& sink) {
  for (int begin = 0; begin < x;) {
    int end = begin + 1;
    while (end < x && w.group[end] == w.group[begin]) ++end;
    ColumnComponentRun<F>(w, batch, x, begin, end, c, sink);
    begin = end;
  }
}

}  // namespace orb::detail
