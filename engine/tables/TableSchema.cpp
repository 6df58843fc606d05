/*
 * Turns packaged table files into JSON arrays and single JSON values into typed C++ values, for
 * the schema templates in the header. A load calls ReadTable once, then builds a label for each
 * entry and runs the matching Read overload on each bound field that is present. ReadTable's
 * errors are complete lines, while a Read problem is only the tail that the schema puts after the
 * label and field name.
 */
#include "engine/tables/TableSchema.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/resources/PackagedFiles.h"

namespace engine {

void LogTableWarning(const std::string& text) {
    Log::Warning(text);
}

namespace table_detail {

// Each nullopt return must set `error` first: the load hands its result straight back, and an
// empty error there counts as success.
std::optional<Json> ReadTable(const PackagedFiles& files, std::string_view path,
                              std::string& error) {
    const std::string name(path);
    const std::optional<ByteBuffer> bytes = files.ReadBytes(path);
    if (!bytes) {
        error = name + ": missing (no such file under content/)";
        return std::nullopt;
    }
    Json json;
    try {
        json = Json::parse(bytes->begin(), bytes->end());
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann's message carries the byte and what it expected; a cut file ends early.
        error = name + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
    // An empty array passes and loads as zero rows.
    if (!json.is_array()) {
        error = name + ": should be a list of entries, found " + json.type_name();
        return std::nullopt;
    }
    return json;
}

// Runs before the load has checked the entry's type, so a non-object must work too and gets only
// its zero-based index. A "name" that is neither text nor integer falls through to "id": {"id": 7}
// at index 3 ends in "entry 3 (7)".
std::string EntryLabel(std::string_view path, std::size_t index, const Json& entry) {
    std::string label = std::string(path) + ": entry " + std::to_string(index);
    if (entry.is_object()) {
        for (const char* key : {"name", "id"}) {
            const auto found = entry.find(key);
            if (found != entry.end() && found->is_string()) {
                label += " (\"" + found->get<std::string>() + "\")";
                break;
            }
            if (found != entry.end() && found->is_number_integer()) {
                label += " (" + std::to_string(found->get<std::int64_t>()) + ")";
                break;
            }
        }
    }
    return label;
}

namespace {
std::string Found(const Json& value) {
    return std::string("found ") + value.type_name();
}
}  // namespace

bool Read(const Json& value, int& out, std::string& problem) {
    if (value.is_number_integer()) {
        // Read wide first, so that 3000000000 is refused here instead of being cut down to a wrong
        // int.
        const auto wide = value.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            problem = "is " + std::to_string(wide) + ", too large for an integer";
            return false;
        }
        out = static_cast<int>(wide);
        return true;
    }
    if (value.is_number_float()) {
        // 3.0 is written by some tools for 3: accept whole values only.
        const double number = value.get<double>();
        // The bound lies below the int maximum of 2147483647, so the cast cannot overflow.
        if (std::floor(number) == number && std::abs(number) < 2.0e9) {
            out = static_cast<int>(number);
            return true;
        }
        problem = "should be a whole number, found " + Number(number);
        return false;
    }
    problem = "should be an integer, " + Found(value);
    return false;
}

// Integers count as numbers here, so 3 reads as 3.0.
bool Read(const Json& value, double& out, std::string& problem) {
    if (!value.is_number()) {
        problem = "should be a number, " + Found(value);
        return false;
    }
    out = value.get<double>();
    return true;
}

bool Read(const Json& value, float& out, std::string& problem) {
    double wide = 0.0;
    if (!Read(value, wide, problem)) return false;
    out = static_cast<float>(wide);
    return true;
}

// The numbers 0 and 1 are refused, not converted.
bool Read(const Json& value, bool& out, std::string& problem) {
    if (!value.is_boolean()) {
        problem = "should be true or false, " + Found(value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool Read(const Json& value, std::string& out, std::string& problem) {
    if (!value.is_string()) {
        problem = "should be a text, " + Found(value);
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// Formats numbers for messages: 99.0 gives "99", and 2.5 becomes "2.500000", then "2.5". The 1e15
// limit keeps the cast within long long.
std::string Number(double value) {
    if (std::floor(value) == value && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    return text;
}

}  // namespace table_detail
}  // namespace engine
