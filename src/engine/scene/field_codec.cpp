/*
 * Turns parsed JSON values into typed behaviour fields, checking kind, size and range before
 * converting, so that a bad value becomes a message through the ReadContext and not an exception
 * or a silently wrapped number. Simple values are written straight to the field, while names of
 * layers, enums and templates are looked up through the context. Object references are only
 * recorded there, because their targets are resolved after the whole file is built. A malformed
 * value leaves the output as the caller set it, so vectors, rotations and masks are first gathered
 * in locals. The templates in the header call the detail functions here for enums, references and
 * lists.
 */
#include "engine/scene/field_codec.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/scene/transform.h"

namespace engine {
namespace {
using nlohmann::json;

// A number a float can hold; larger ones would become infinities and then NaNs downstream.
bool FitsFloat(const json& v) {
    // Compared as double, before narrowing: 1e39 is finite in the file but is past the float
    // maximum of about 3.4e38.
    return std::abs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A stream gives short exponent text such as 1e+39, where std::to_string would print every digit.
std::string TooLarge(const json& v) {
    std::ostringstream s;
    s << v.get<double>() << " is too large for a number here (at most " << std::numeric_limits<float>::max()
      << ")";
    return s.str();
}

// Items are stored as they pass, so a failure at item 2 has already written items 0 and 1. Callers
// must pass a temporary and copy it only when this returns true. Here `out` must have room for n
// floats, and `what` opens the messages.
bool ReadFloats(const json& v, float* out, std::size_t n, ReadContext& ctx, const char* what) {
    if (!v.is_array() || v.size() != n) {
        ctx.Error(std::string("expected ") + what + " (a list of " + std::to_string(n) + " numbers), got " +
                  DescribeJson(v));
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) {
            ctx.Error(std::string("expected ") + what + ": item " + std::to_string(i) + " is " +
                      DescribeJson(v[i]));
            return false;
        }
        if (!FitsFloat(v[i])) {
            ctx.Error(std::string(what) + ": item " + std::to_string(i) + ": " + TooLarge(v[i]));
            return false;
        }
        out[i] = static_cast<float>(v[i].get<double>());
    }
    return true;
}

// Value of one hex digit in either case, or -1 for any other character, which callers must test
// before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string DescribeJson(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

// Exact, case-sensitive match; the first entry wins if a name is repeated. The pointer leads into
// `values`, so it holds only while that list is unchanged.
const long long* EnumInfo::Find(std::string_view valueName) const {
    for (const auto& [n, v] : values)
        if (n == valueName) return &v;
    return nullptr;
}

std::string EnumInfo::NamesList() const {
    std::string s;
    for (const auto& [n, v] : values) s += (s.empty() ? "" : ", ") + n;
    return s;
}

void FieldCodec<int>::Read(const json& v, int& out, ReadContext& ctx) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        auto i = v.get<long long>();
        // Unsigned values are tested in their own type. 18446744073709551615 would become -1 as a
        // long long and then pass the signed range check below.
        if (v.is_number_unsigned() &&
            v.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)) {
            ctx.Error("integer out of range");
            return;
        }
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            ctx.Error("integer out of range");
            return;
        }
        out = static_cast<int>(i);
        return;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Whole numbers written as floats are accepted, so 3.0 gives 3, while 2.5 differs from its
        // floor and falls through to the error. The size limit keeps the cast to int defined.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 2147483647.0) {
            out = static_cast<int>(d);
            return;
        }
    }
    ctx.Error("expected an integer, got " + (v.is_number_float() ? "a fractional number" : DescribeJson(v)));
}

void FieldCodec<float>::Read(const json& v, float& out, ReadContext& ctx) {
    if (!v.is_number()) {
        ctx.Error("expected a number, got " + DescribeJson(v));
        return;
    }
    if (!FitsFloat(v)) {
        ctx.Error(TooLarge(v));
        return;
    }
    out = static_cast<float>(v.get<double>());
}

void FieldCodec<bool>::Read(const json& v, bool& out, ReadContext& ctx) {
    if (!v.is_boolean()) {
        ctx.Error("expected true or false, got " + DescribeJson(v));
        return;
    }
    out = v.get<bool>();
}

void FieldCodec<std::string>::Read(const json& v, std::string& out, ReadContext& ctx) {
    if (!v.is_string()) {
        ctx.Error("expected a string, got " + DescribeJson(v));
        return;
    }
    out = v.get<std::string>();
}

void FieldCodec<glm::vec2>::Read(const json& v, glm::vec2& out, ReadContext& ctx) {
    glm::vec2 r;
    if (ReadFloats(v, &r.x, 2, ctx, "a 2D vector")) out = r;
}

void FieldCodec<glm::vec3>::Read(const json& v, glm::vec3& out, ReadContext& ctx) {
    glm::vec3 r;
    if (ReadFloats(v, &r.x, 3, ctx, "a 3D vector")) out = r;
}

void FieldCodec<glm::vec4>::Read(const json& v, glm::vec4& out, ReadContext& ctx) {
    glm::vec4 r;
    if (ReadFloats(v, &r.x, 4, ctx, "a 4D vector")) out = r;
}

// Accepts four numbers, or an object whose only key is "euler". The result of the four-number form
// is always normalised, so [0, 0, 0, 2] is stored as the identity rotation.
void FieldCodec<glm::quat>::Read(const json& v, glm::quat& out, ReadContext& ctx) {
    if (v.is_object()) {
        // The key must be known to exist before v["euler"] is used, since indexing a const json
        // object with a missing key is undefined.
        if (v.size() != 1 || !v.contains("euler")) {
            ctx.Error("expected a rotation: [x, y, z, w] or {\"euler\": [x, y, z]}");
            return;
        }
        glm::vec3 e;
        ctx.PushPlace("euler");
        bool ok = ReadFloats(v["euler"], &e.x, 3, ctx, "Euler angles in degrees");
        // Popped whether or not the read succeeded, so later problems are not reported under
        // "euler".
        ctx.PopPlace();
        if (ok) out = EulerToQuat(e);
        return;
    }
    float q[4];
    if (!ReadFloats(v, q, 4, ctx, "a rotation [x, y, z, w]")) return;
    // The file order is x, y, z, w, but this glm constructor takes w first.
    glm::quat r(q[3], q[0], q[1], q[2]);
    float len = glm::length(r);
    // Written as a negated comparison so that NaN is caught as well. Very large components can
    // overflow the length to infinity, and dividing by that would not give a unit rotation.
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        ctx.Error("a rotation cannot be zero");
        return;
    }
    out = r / len;
}

void FieldCodec<Color>::Read(const json& v, Color& out, ReadContext& ctx) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1 and stays so for the six-digit form, whose loop ends after three
            // pairs. "#ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
                if (hi < 0 || lo < 0)
                    ok = false;
                else
                    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return;
            }
        }
        ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        return;
    }
    // Three numbers mean an opaque colour; anything else goes to the four-number reader, which
    // reports wrong kinds and lengths.
    if (v.is_array() && v.size() == 3) {
        float c[3];
        if (ReadFloats(v, c, 3, ctx, "a colour")) out = {c[0], c[1], c[2], 1};
        return;
    }
    float c[4];
    if (ReadFloats(v, c, 4, ctx, "a colour")) out = {c[0], c[1], c[2], c[3]};
}

// Takes a ready bit mask or a list of layers. In a list each item sets one bit, so 13 adds 1u <<
// 13 = 8192 and a repeated layer changes nothing.
void FieldCodec<LayerMask>::Read(const json& v, LayerMask& out, ReadContext& ctx) {
    if (v.is_number_unsigned() || v.is_number_integer()) {
        long long m = v.get<long long>();
        if (m < 0 || m > 0xffffffffLL) {
            if (m != -1) {
                ctx.Error("layer mask out of range");
                return;
            }
            m = 0xffffffffLL;  // -1: every layer
        }
        out.value = static_cast<std::uint32_t>(m);
        return;
    }
    if (!v.is_array()) {
        ctx.Error("expected a layer mask (a list of layer names or numbers), got " + DescribeJson(v));
        return;
    }
    LayerMask mask;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Stays -1 for items that are neither string nor integer, which sends them to the range
        // error below.
        int layer = -1;
        if (v[i].is_string()) {
            layer = ctx.LayerFromName(v[i].get_ref<const std::string&>());
            if (layer < 0) {
                ctx.Error("unknown layer \"" + v[i].get<std::string>() + "\"");
                return;
            }
        } else if (v[i].is_number_integer() || v[i].is_number_unsigned()) {
            layer = v[i].get<int>();
        }
        if (layer < 0 || layer >= kLayerCount) {
            ctx.Error("layer mask item " + std::to_string(i) + " is not a layer name or a number 0-31");
            return;
        }
        mask.value |= 1u << layer;
    }
    // Reached only when every item was good, so one bad layer never leaves a partial mask in the
    // field.
    out = mask;
}

void FieldCodec<const Template*>::Read(const json& v, const Template*& out, ReadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_object() || v.size() != 1 || !v.contains("template") || !v["template"].is_string()) {
        ctx.Error("expected a template reference {\"template\": \"name\"} or null, got " + DescribeJson(v));
        return;
    }
    // Null when the lookup fails; FindTemplate has then already reported the reason.
    out = ctx.FindTemplate(v["template"].get_ref<const std::string&>());
}

namespace detail {

// Enums are read by name only, never by number. The caller passes the field's current value in
// `out`, so after an error it casts back the same value.
void ReadEnum(const json& v, long long& out, std::type_index type, ReadContext& ctx) {
    const EnumInfo* info = ctx.FindEnum(type);
    if (!info) {
        ctx.Error("this field's enumeration is not registered");
        return;
    }
    if (!v.is_string()) {
        ctx.Error("expected a " + info->name + " name (" + info->NamesList() + "), got " + DescribeJson(v));
        return;
    }
    const long long* value = info->Find(v.get_ref<const std::string&>());
    if (!value) {
        ctx.Error("unknown " + info->name + " \"" + v.get<std::string>() + "\" (one of " + info->NamesList() +
                  ")");
        return;
    }
    out = *value;
}

void ReadReference(const json& v, ReadContext& ctx, RefBinding binding) {
    // Nothing needs recording: the pointer codec has already set the field to null.
    if (v.is_null()) return;
    if (!v.is_object() || v.size() != 1 || !v.contains("ref") || !v["ref"].is_string()) {
        ctx.Error("expected a reference {\"ref\": \"path/of/names\"} or null, got " + DescribeJson(v));
        return;
    }
    // Only the path and binding are kept. The binding later checks the target's type and assigns
    // it, using the list index for vector fields.
    ctx.AddReference(v["ref"].get_ref<const std::string&>(), binding);
}

// An empty list returns 0 and so clears the field, whereas -1 makes the caller leave it untouched.
int ListSize(const json& v, ReadContext& ctx) {
    if (!v.is_array()) {
        ctx.Error("expected a list, got " + DescribeJson(v));
        return -1;
    }
    // A non-negative element means a vector item is being read already. The context holds a single
    // index, so a second level could not be addressed when references are assigned.
    if (ctx.element >= 0) {
        ctx.Error("lists of lists are not supported");
        return -1;
    }
    return static_cast<int>(v.size());
}

// Lets the vector template in the header index a value while including only the json forward
// declarations. There is no bounds check: i must be below the size from ListSize.
const json& ListItem(const json& v, std::size_t i) {
    return v[i];
}

}  // namespace detail
}  // namespace engine
