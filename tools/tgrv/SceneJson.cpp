// The JSON form of a scene record:
//
//   {
//     "format": "tgrv-scene",
//     "version": 1,
//     "Dt": "<exact>",
//     "parameters": {"A1": "<exact>", ..., "F3": "<exact>"},
//     "taons": [
//       {"k": 1, "present": <byte>, "X": "<exact>", "Y": ..., "W": "<exact>"},
//       ... sixty objects, slots 1 .. 60 in order
//     ]
//   }
//
// <exact> is the 20-hex-digit text of ExactValue.h; <byte> the presence byte
// (0 absent, any other value present). On reading, members may come in any
// order, but every one must be there, once, and no other.
#include <charconv>
#include <functional>
#include <map>

#include "ExactValue.h"
#include "JsonTree.h"
#include "SceneFields.h"
#include "SceneText.h"
#include "model/Global.h"

namespace tgrv {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ExactMember(const std::string& name, const orb::SceneRecord& record, std::size_t offset) {
  return Quoted(name) + ": " + Quoted(ExactText(BytesAt(record, offset)));
}

class SceneJsonReader {
 public:
  SceneTextParse Read(std::string_view text) {
    SceneTextParse result;
    const JsonParse parsed = ParseJson(text);
    if (!parsed.ok) {
      result.error = PositionText(parsed.errorAt) + ": " + parsed.error;
      return result;
    }
    orb::SceneRecord record{};
    if (!ReadScene(parsed.value, record)) {
      result.error = error_;
      return result;
    }
    result.record = record;
    return result;
  }

 private:
  bool Error(const TextPosition& at, const std::string& message) {
    error_ = PositionText(at) + ": " + message;
    return false;
  }

  // Checks that `object` is an object with exactly the given members and
  // hands each to its reader.
  using MemberReader = std::function<bool(const JsonValue&)>;
  bool ReadObject(const JsonValue& object, const std::string& what,
                  const std::vector<std::pair<std::string, MemberReader>>& readers) {
    if (object.kind != JsonValue::Kind::Object) return Error(object.at, what + " must be a JSON object");
    std::map<std::string, const JsonValue::Member*> seen;
    for (const JsonValue::Member& member : object.members) {
      bool known = false;
      for (const auto& entry : readers) known = known || entry.first == member.name;
      if (!known) return Error(member.at, "unknown member \"" + member.name + "\" in " + what);
      if (!seen.emplace(member.name, &member).second)
        return Error(member.at, "member \"" + member.name + "\" appears twice in " + what);
    }
    for (const auto& [name, reader] : readers) {
      const auto it = seen.find(name);
      if (it == seen.end()) return Error(object.end, what + " lacks the member \"" + name + "\"");
      if (!reader(it->second->value)) return false;
    }
    return true;
  }

  bool ReadExact(const JsonValue& value, const std::string& name, std::size_t offset, orb::SceneRecord& record) {
    const auto bytes = value.kind == JsonValue::Kind::String ? ParseExactText(value.text) : std::nullopt;
    if (!bytes) return Error(value.at, name + " must be a string of 20 hexadecimal digits");
    StoreBytes(record, offset, *bytes);
    return true;
  }

  bool ReadWhole(const JsonValue& value, const std::string& name, unsigned lo, unsigned hi, unsigned& out) {
    const std::string& t = value.text;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    if (value.kind != JsonValue::Kind::Number || ec != std::errc() || ptr != t.data() + t.size() || out < lo ||
        out > hi)
      return Error(value.at, name + " must be a whole number " + std::to_string(lo) + " to " + std::to_string(hi));
    return true;
  }

  bool ReadTaon(const JsonValue& object, int k, orb::SceneRecord& record) {
    const std::string what = "taon " + std::to_string(k);
    std::vector<std::pair<std::string, MemberReader>> readers;
    readers.emplace_back("k", [&](const JsonValue& v) {
      unsigned number = 0;
      if (!ReadWhole(v, "\"k\" of " + what, 1, orb::MaxTaons, number)) return false;
      if (number != static_cast<unsigned>(k))
        return Error(v.at, "entry " + std::to_string(k) + " of \"taons\" has \"k\": " + std::to_string(number) +
                               "; the slots must come in order 1 to 60");
      return true;
    });
    readers.emplace_back("present", [&](const JsonValue& v) {
      unsigned byte = 0;
      if (!ReadWhole(v, "\"present\" of " + what, 0, 255, byte)) return false;
      record[PresenceOffset(k)] = static_cast<std::uint8_t>(byte);
      return true;
    });
    for (int q = 0; q < 6; ++q) {
      readers.emplace_back(kTaonValueNames[q], [&, q](const JsonValue& v) {
        return ReadExact(v, kTaonValueNames[q] + " of " + what, TaonValueOffset(k, q), record);
      });
    }
    return ReadObject(object, what, readers);
  }

  bool ReadScene(const JsonValue& root, orb::SceneRecord& record) {
    std::vector<std::pair<std::string, MemberReader>> readers;
    readers.emplace_back("format", [&](const JsonValue& v) {
      if (v.kind != JsonValue::Kind::String || v.text != "tgrv-scene")
        return Error(v.at, "\"format\" must be \"tgrv-scene\"");
      return true;
    });
    readers.emplace_back("version", [&](const JsonValue& v) {
      if (v.kind != JsonValue::Kind::Number || v.text != "1")
        return Error(v.at, "unsupported \"version\", expected 1");
      return true;
    });
    readers.emplace_back("Dt", [&](const JsonValue& v) { return ReadExact(v, "Dt", DtOffset(), record); });
    readers.emplace_back("parameters", [&](const JsonValue& v) {
      std::vector<std::pair<std::string, MemberReader>> parameters;
      for (int i = 0; i < 15; ++i) {
        parameters.emplace_back(kParameterNames[i], [&, i](const JsonValue& p) {
          return ReadExact(p, kParameterNames[i], ParameterOffset(i), record);
        });
      }
      return ReadObject(v, "\"parameters\"", parameters);
    });
    readers.emplace_back("taons", [&](const JsonValue& v) {
      if (v.kind != JsonValue::Kind::Array) return Error(v.at, "\"taons\" must be an array of 60 objects");
      if (v.items.size() != orb::MaxTaons)
        return Error(v.items.size() > orb::MaxTaons ? v.items[orb::MaxTaons].at : v.end,
                     "\"taons\" holds " + std::to_string(v.items.size()) + " entries; all 60 slots are needed");
      for (int k = 1; k <= orb::MaxTaons; ++k) {
        if (!ReadTaon(v.items[static_cast<std::size_t>(k - 1)], k, record)) return false;
      }
      return true;
    });
    return ReadObject(root, "the scene", readers);
  }

  std::string error_;
};

}  // namespace

std::string SceneToJson(const orb::SceneRecord& record) {
  std::string text = "{\n";
  text += "  \"format\": \"tgrv-scene\",\n";
  text += "  \"version\": 1,\n";
  text += "  " + ExactMember("Dt", record, DtOffset()) + ",\n";
  text += "  \"parameters\": {\n";
  for (int i = 0; i < 15; ++i) {
    text += "    " + ExactMember(kParameterNames[i], record, ParameterOffset(i)) + (i < 14 ? ",\n" : "\n");
  }
  text += "  },\n";
  text += "  \"taons\": [\n";
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    text += "    {\"k\": " + std::to_string(k) + ", \"present\": " + std::to_string(record[PresenceOffset(k)]);
    for (int q = 0; q < 6; ++q) text += ", " + ExactMember(kTaonValueNames[q], record, TaonValueOffset(k, q));
    text += k < orb::MaxTaons ? "},\n" : "}\n";
  }
  text += "  ]\n";
  text += "}\n";
  return text;
}

SceneTextParse SceneFromJson(std::string_view text) { return SceneJsonReader().Read(text); }

}  // namespace tgrv
