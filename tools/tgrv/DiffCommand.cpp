/*
 * Compares two scene records and prints a line for each value, presence byte or padding block that
 * differs. DiffCommand loads both files, notes one that is longer than a record, and hands the
 * records to RecordComparison, which walks them field by field and counts the differences.
 * Equality is decided on the stored bytes; decoded numbers serve only the text of a line. The exit
 * status comes from the count together with the padding check.
 */
#include <filesystem>
#include <system_error>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "session/ExactValue.h"
#include "PrintableText.h"
#include "SceneFields.h"
#include "session/UlpDistance.h"
#include "model/Global.h"
#include "view/NumberText.h"

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv diff A.tgrv B.tgrv\n"
    "\n"
    "Compares two scene records value by value: the time step, the fifteen\n"
    "parameters, and for every slot its presence and six values (absent slots\n"
    "included). Each differing value is shown in both files (15 digits and the\n"
    "exact 20-hex-digit encoding) with the difference B - A and the distance in\n"
    "units in the last place of the 64-bit significand: the number of\n"
    "representable values between the two, counted through zero when the signs\n"
    "differ (+0 and -0 are 0 apart), an infinity one beyond the largest finite\n"
    "value, and not defined for a NaN or an invalid x87 pattern.\n"
    "\n"
    "Exit status: 0 when the two records are the same byte for byte, 1 when they\n"
    "differ, 2 on errors.\n"
    "\n"
    "  --help  show this text\n";

std::string Shown(const orb::ExtendedBytes& bytes) {
  const std::string exact = orb::ExactText(bytes);
  if (orb::ClassifyPattern(bytes) == orb::PatternKind::Invalid) return "(invalid x87 pattern) [" + exact + "]";
  return orb::FormatNumber(orb::DecodeExtended(bytes.data()), '.') + " [" + exact + "]";
}

// The invalid and NaN cases leave first, because the distance is dereferenced below without a
// test. CompareValue calls this only for bytes that differ, so a distance of 0 still needs
// explaining: either the two zeros or one value in two encodings.
std::string DistanceText(const orb::ExtendedBytes& a, const orb::ExtendedBytes& b) {
  const orb::PatternKind ka = orb::ClassifyPattern(a), kb = orb::ClassifyPattern(b);
  if (ka == orb::PatternKind::Invalid || kb == orb::PatternKind::Invalid) return "ULPs not defined (invalid x87 pattern)";
  if (ka == orb::PatternKind::NaN || kb == orb::PatternKind::NaN) return "ULPs not defined (NaN)";
  const auto ulps = orb::UlpDistance(a, b);
  const std::string count = orb::WholeNumberText(*ulps) + (*ulps == 1 ? " ULP" : " ULPs");
  if (*ulps != 0) return count;
  const bool zeros = orb::DecodeExtended(a.data()) == 0 && orb::DecodeExtended(b.data()) == 0;
  return count + (zeros ? " (+0 and -0)" : " (the same value, encoded differently)");
}

// A NaN is not turned away here: the subtraction carries it through, and the line shows the result
// as FormatNumber writes it.
std::string DifferenceText(const orb::ExtendedBytes& a, const orb::ExtendedBytes& b) {
  if (orb::ClassifyPattern(a) == orb::PatternKind::Invalid || orb::ClassifyPattern(b) == orb::PatternKind::Invalid) return "B-A n/a";
  const orb::Extended difference = orb::DecodeExtended(b.data()) - orb::DecodeExtended(a.data());
  return "B-A " + orb::FormatNumber(difference, '.');
}

class RecordComparison {
 public:
  RecordComparison(const orb::SceneRecord& a, const orb::SceneRecord& b, std::ostream& out)
      : a_(a), b_(b), out_(out) {}

  // Reports every difference; returns how many values differ.
  int Run() {
    CompareValue("Dt", DtOffset());
    for (int i = 0; i < 15; ++i) CompareValue(ParameterName(i), ParameterOffset(i));
    for (int k = 1; k <= orb::MaxTaons; ++k) {
      const std::string taon = "taon " + std::to_string(k);
      // The raw bytes are compared, so 1 against 2 counts as a difference even though both mean
      // present; the line then says so.
      const std::uint8_t pa = a_[PresenceOffset(k)], pb = b_[PresenceOffset(k)];
      if (pa != pb) {
        ++differences_;
        out_ << taon << " presence: " << PresenceText(pa) << " -> " << PresenceText(pb)
             << ((pa != 0) == (pb != 0) ? " (present in both)" : "") << "\n";
      }
      // Slots absent in both are still compared, since their bytes belong to the record; the label
      // tells the reader that neither scene has a taon there.
      const bool absentInBoth = pa == 0 && pb == 0;
      for (int q = 0; q < 6; ++q)
        CompareValue(taon + " " + kTaonValueNames[q] + (absentInBoth ? " (absent slot)" : ""),
                     TaonValueOffset(k, q));
    }
    return differences_;
  }

 private:
  static std::string PresenceText(std::uint8_t byte) {
    return std::string(byte ? "present" : "absent") + " (" + std::to_string(byte) + ")";
  }

  void CompareValue(const std::string& name, std::size_t offset) {
    // Comparing bytes makes +0 and -0 differ, while two NaNs with the same bits agree.
    const orb::ExtendedBytes va = BytesAt(a_, offset), vb = BytesAt(b_, offset);
    if (va == vb) return;
    ++differences_;
    out_ << name << ": " << Shown(va) << " -> " << Shown(vb) << "; " << DifferenceText(va, vb) << "; "
         << DistanceText(va, vb) << "\n";
  }

  // The records are held by reference and must outlive the comparison.
  const orb::SceneRecord& a_;
  const orb::SceneRecord& b_;
  std::ostream& out_;
  int differences_ = 0;
};

void NoteLongFile(std::ostream& out, const std::string& path) {
  // With the error_code overload, a size that cannot be read drops the note instead of throwing.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > orb::SceneRecordSize)
    out << "note: " << PrintableText(path) << " is " << size << " bytes long; only its first " << orb::SceneRecordSize
        << " bytes are the record\n";
}

}  // namespace

int DiffCommand(const std::vector<std::string>& words, ToolIo& io) {
  CommandLine line("diff", kHelp, 2, "expects two scene files");
  if (const auto status = line.Parse(words, io)) return *status;
  const std::vector<std::string>& paths = line.Operands();

  orb::SceneRecord a, b;
  // Errors are status 2 here, since 1 means "the files differ".
  if (!LoadRecord(io, "diff", paths[0], a) || !LoadRecord(io, "diff", paths[1], b))
    return kExitUsage;

  NoteLongFile(io.out, paths[0]);
  NoteLongFile(io.out, paths[1]);
  const int differences = RecordComparison(a, b, io.out).Run();
  // Padding is kept out of the count. When it alone differs, the output ends with "0 values
  // differ" and the status is 1, because the records are not the same byte for byte.
  const bool paddingDiffers = !std::equal(a.begin() + orb::record::Padding, a.end(), b.begin() + orb::record::Padding);
  if (paddingDiffers) io.out << "padding bytes 3820-3823 differ (they carry no data)\n";

  if (differences == 0 && !paddingDiffers) {
    io.out << "the records are identical\n";
    return kExitOk;
  }
  io.out << differences << (differences == 1 ? " value differs\n" : " values differ\n");
  return kExitFailure;
}

}  // namespace tgrv
