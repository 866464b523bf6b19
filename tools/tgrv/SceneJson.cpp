// The JSON form of a scene record:
//
//   {
//     "format": "tgrv-scene",
//     "version": 1,
//     "numbers": "decimal",        (only for decimal numbers)
//     "Dt": <number>,
//     "parameters": {"A1": <number>, ..., "F3": <number>},
//     "taons": [
//       {"k": 1, "present": <byte>, "x": <number>, "y": ..., "w": <number>},
//       ... sixty objects, slots 1 .. 60 in order
//     ],
//     "padding": "<8 hex digits>"  (only when a padding byte is not zero)
//   }
//
// <number> is a string holding the exact 20-hex-digit text of ExactValue.h;
// with "numbers": "decimal" it is the text of DecimalValue.h, a JSON number
// when it is a numeral and a string otherwise ("inf", "-inf", "0x..."), and a
// string holding a numeral is read too. <byte> is the presence byte (0
// absent, any other value present). On reading, members may come in any
// order, "numbers": "exact" names the plain form, and a taon's values may
// also carry the names of earlier exports (X, Y, Z, U, V, W) or the window's
// labels (u(x), u(y), u(z)); every member must be there once and no other.
#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

#include "NumberForm.h"
#include "JsonTree.h"
#include "SceneFields.h"
#include "SceneText.h"
#include "model/Global.h"

namespace tgrv {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ValueMember(const std::string& name, const orb::SceneRecord& record, std::size_t offset,
                        NumberForm form) {
  return Quoted(name) + ": " + StoredValueJson(BytesAt(record, offset), form);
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
    // The form decides how every value reads, so it is looked up first; its
    // member is checked with the others.
    for (const JsonValue::Member& member : parsed.value.members) {
      if (member.name == "numbers" && member.value.kind == JsonValue::Kind::String)
        form_ = FormNamed(member.value.text).value_or(NumberForm::Exact);
    }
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

  // One member an object may hold: its names (the first is the one written,
  // the others are read as well), whether it must be there, and its reader.
  using MemberReader = std::function<bool(const JsonValue&)>;
  struct MemberRule {
    std::vector<std::string> names;
    MemberReader read;
    bool required = true;
  };

  // Checks that `object` is an object with each required member once, each
  // optional one at most once, and no other, and hands each to its reader.
  bool ReadObject(const JsonValue& object, const std::string& what, const std::vector<MemberRule>& rules) {
    if (object.kind != JsonValue::Kind::Object) return Error(object.at, what + " must be a JSON object");
    std::vector<const JsonValue::Member*> given(rules.size(), nullptr);
    for (const JsonValue::Member& member : object.members) {
      std::size_t rule = 0;
      while (rule < rules.size() &&
             std::find(rules[rule].names.begin(), rules[rule].names.end(), member.name) == rules[rule].names.end())
        ++rule;
      if (rule == rules.size()) return Error(member.at, "unknown member \"" + member.name + "\" in " + what);
      if (given[rule]) {
        if (given[rule]->name == member.name)
          return Error(member.at, "member \"" + member.name + "\" appears twice in " + what);
        return Error(member.at, "member \"" + member.name + "\" repeats \"" + given[rule]->name + "\" in " + what);
      }
      given[rule] = &member;
    }
    for (std::size_t rule = 0; rule < rules.size(); ++rule) {
      if (!given[rule]) {
        if (!rules[rule].required) continue;
        return Error(object.end, what + " lacks the member \"" + rules[rule].names.front() + "\"");
      }
      if (!rules[rule].read(given[rule]->value)) return false;
    }
    return true;
  }

  bool ReadValue(const JsonValue& value, const std::string& name, std::size_t offset, orb::SceneRecord& record) {
    const bool text = value.kind == JsonValue::Kind::String;
    if (form_ == NumberForm::Exact) {
      const auto bytes = text ? ReadStoredValue(value.text, form_).bytes : std::nullopt;
      if (!bytes) return Error(value.at, name + " must be a string of 20 hexadecimal digits");
      StoreBytes(record, offset, *bytes);
      return true;
    }
    if (!text && value.kind != JsonValue::Kind::Number)
      return Error(value.at, name + " must be a number, or a string holding inf, -inf, or 0x and 20 hexadecimal digits");
    const StoredValueRead read = ReadStoredValue(value.text, form_);
    if (!read.bytes) return Error(value.at, name + " " + read.problem);
    StoreBytes(record, offset, *read.bytes);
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
    std::vector<MemberRule> rules;
    rules.push_back({{"k"}, [&](const JsonValue& v) {
                       unsigned number = 0;
                       if (!ReadWhole(v, "\"k\" of " + what, 1, orb::MaxTaons, number)) return false;
                       if (number != static_cast<unsigned>(k))
                         return Error(v.at, "entry " + std::to_string(k) + " of \"taons\" has \"k\": " +
                                                std::to_string(number) + "; the slots must come in order 1 to 60");
                       return true;
                     }});
    rules.push_back({{"present"}, [&](const JsonValue& v) {
                       unsigned byte = 0;
                       if (!ReadWhole(v, "\"present\" of " + what, 0, 255, byte)) return false;
                       record[PresenceOffset(k)] = static_cast<std::uint8_t>(byte);
                       return true;
                     }});
    for (int q = 0; q < 6; ++q) {
      const auto index = static_cast<std::size_t>(q);
      std::vector<std::string> names = {kTaonValueNames[index]};
      names.insert(names.end(), kTaonValueAliases[index].begin(), kTaonValueAliases[index].end());
      rules.push_back({std::move(names), [&, q, index](const JsonValue& v) {
                         return ReadValue(v, kTaonValueNames[index] + " of " + what, TaonValueOffset(k, q), record);
                       }});
    }
    return ReadObject(object, what, rules);
  }

  bool ReadScene(const JsonValue& root, orb::SceneRecord& record) {
    std::vector<MemberRule> rules;
    rules.push_back({{"format"}, [&](const JsonValue& v) {
                       if (v.kind != JsonValue::Kind::String || v.text != "tgrv-scene")
                         return Error(v.at, "\"format\" must be \"tgrv-scene\"");
                       return true;
                     }});
    rules.push_back({{"version"}, [&](const JsonValue& v) {
                       if (v.kind != JsonValue::Kind::Number || v.text != "1")
                         return Error(v.at, "unsupported \"version\", expected 1");
                       return true;
                     }});
    rules.push_back({{"numbers"},
                     [&](const JsonValue& v) {
                       if (v.kind != JsonValue::Kind::String || !FormNamed(v.text))
                         return Error(v.at, "\"numbers\" must be \"exact\" or \"decimal\"");
                       return true;
                     },
                     false});
    rules.push_back({{"Dt"}, [&](const JsonValue& v) { return ReadValue(v, "Dt", DtOffset(), record); }});
    rules.push_back({{"parameters"}, [&](const JsonValue& v) {
                       std::vector<MemberRule> parameters;
                       for (int i = 0; i < 15; ++i) {
                         parameters.push_back({{ParameterName(i)}, [&, i](const JsonValue& p) {
                                                 return ReadValue(p, ParameterName(i), ParameterOffset(i), record);
                                               }});
                       }
                       return ReadObject(v, "\"parameters\"", parameters);
                     }});
    rules.push_back({{"taons"}, [&](const JsonValue& v) {
                       if (v.kind != JsonValue::Kind::Array)
                         return Error(v.at, "\"taons\" must be an array of 60 objects");
                       if (v.items.size() != orb::MaxTaons)
                         return Error(v.items.size() > orb::MaxTaons ? v.items[orb::MaxTaons].at : v.end,
                                      "\"taons\" holds " + std::to_string(v.items.size()) +
                                          " entries; all 60 slots are needed");
                       for (int k = 1; k <= orb::MaxTaons; ++k) {
                         if (!ReadTaon(v.items[static_cast<std::size_t>(k - 1)], k, record)) return false;
                       }
                       return true;
                     }});
    rules.push_back({{"padding"},
                     [&](const JsonValue& v) {
                       if (v.kind != JsonValue::Kind::String || !StorePaddingText(record, v.text))
                         return Error(v.at, "\"padding\" must be a string of 8 hexadecimal digits");
                       return true;
                     },
                     false});
    return ReadObject(root, "the scene", rules);
  }

  NumberForm form_ = NumberForm::Exact;
  std::string error_;
};

}  // namespace

std::string SceneToJson(const orb::SceneRecord& record, NumberForm form) {
  std::string text = "{\n";
  text += "  \"format\": \"tgrv-scene\",\n";
  text += "  \"version\": 1,\n";
  if (form == NumberForm::Decimal) text += "  \"numbers\": \"decimal\",\n";
  text += "  " + ValueMember("Dt", record, DtOffset(), form) + ",\n";
  text += "  \"parameters\": {\n";
  for (int i = 0; i < 15; ++i) {
    text += "    " + ValueMember(ParameterName(i), record, ParameterOffset(i), form) + (i < 14 ? ",\n" : "\n");
  }
  text += "  },\n";
  text += "  \"taons\": [\n";
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    text += "    {\"k\": " + std::to_string(k) + ", \"present\": " + std::to_string(record[PresenceOffset(k)]);
    for (int q = 0; q < 6; ++q) text += ", " + ValueMember(kTaonValueNames[q], record, TaonValueOffset(k, q), form);
    text += k < orb::MaxTaons ? "},\n" : "}\n";
  }
  text += HasPadding(record) ? "  ],\n  \"padding\": \"" + PaddingText(record) + "\"\n" : "  ]\n";
  text += "}\n";
  return text;
}

SceneTextParse SceneFromJson(std::string_view text) { return SceneJsonReader().Read(text); }

}  // namespace tgrv
