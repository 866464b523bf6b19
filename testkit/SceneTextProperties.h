#pragma once

#include <span>

#include "testkit/FuzzProperties.h"

// Properties of tgrv's scene texts (tools/tgrv), checked on any input by the
// fuzz targets scene_csv, scene_json and decimal_text and replayed over their
// corpus by a test, as FuzzProperties.h does for the program's readers.
namespace orb::fuzz {

// CSV reader: a text SceneFromCsv accepts exports back, in both forms and
// both number forms, to a text that imports to the same bytes.
Violations CheckSceneCsv(Bytes input);

// JSON reader: the same for SceneFromJson.
Violations CheckSceneJson(Bytes input);

// Decimal form, both ways. The bytes as a text: ParseDecimalText accepts
// exactly "0x" and 20 hex digits, inf in its spellings, and the numerals the
// C library reads to a finite value, each as the bytes the machine holds;
// what it accepts is written back to a text that reads to the same bytes.
// The first 10 bytes (zero-filled) as a pattern: DecimalText reads back to
// it, is a numeral exactly for the numbers the codec keeps as they are, and
// has no fewer significant digits than any decimal that reads back.
Violations CheckDecimalText(Bytes input);

// --- The oracle the decimal check uses, open to its own test. ---

// Whether some decimal of `digits` significant digits reads back (through
// the C library) to the bits of value, a finite non-zero number.
bool ShorterDecimalReadsBack(Extended value, int digits);

// The three targets, in a fixed order.
std::span<const Target> SceneTextTargets();

}  // namespace orb::fuzz
