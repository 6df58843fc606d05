#pragma once
// TableSchema: the shape of one data table under content/tables/ (held items, units, levels,
// missions, guide texts ...) and its reader. A table file is a JSON array of entries, each an
// object; the schema binds each field to a member of a plain C++ row struct, with its type,
// whether it must be there, and its range. Scene builders read a table once, into rows, and use
// the rows: reading a loaded table is reading a vector.
//
//   struct ModeRow { std::string name; std::string icon; int order = 0; };
//   const engine::TableSchema<ModeRow> schema = engine::TableSchema<ModeRow>("menu modes")
//       .Required("name", &ModeRow::name)
//       .Required("icon", &ModeRow::icon)
//       .Optional("order", &ModeRow::order, 0, 99);
//   engine::TableResult<ModeRow> modes = schema.Load(files, "tables/menu_modes.json");
//   if (!modes) { engine.Scenes().RefuseBuild(modes.error); return; }
//
// Errors are single lines naming the file, the entry (its index and its "name" or "id" when it
// has one) and the field: `tables/menu_modes.json: entry 1 ("城市"): field 'icon' is missing`.
// The first error ends the load (no rows). Fields the schema does not know are warnings, logged
// and listed in the result; the rows still load. Nothing throws.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class PackagedFiles;

/// Rows of a loaded table, or the error that stopped the load.
template <class Row>
struct TableResult {
    std::vector<Row> rows;
    std::string error;
    std::vector<std::string> warnings;
    explicit operator bool() const { return error.empty(); }
};

/// What any table check reports (the loaded rows aside).
struct TableCheck {
    std::string error;
    std::vector<std::string> warnings;
    std::size_t entries = 0;
    explicit operator bool() const { return error.empty(); }
};

namespace table_detail {
using Json = nlohmann::ordered_json;

/// Parses a table file; on failure `error` names the file and says why.
std::optional<Json> ReadTable(const PackagedFiles& files, std::string_view path,
                              std::string& error);
/// "tables/x.json: entry 3 ("Tank")"
std::string EntryLabel(std::string_view path, std::size_t index, const Json& entry);
/// Reads a JSON value into a typed value; false with `problem` ("should be an integer, found
/// string") when it does not fit.
bool Read(const Json& value, int& out, std::string& problem);
bool Read(const Json& value, float& out, std::string& problem);
bool Read(const Json& value, double& out, std::string& problem);
bool Read(const Json& value, bool& out, std::string& problem);
bool Read(const Json& value, std::string& out, std::string& problem);
template <class T>
bool Read(const Json& value, std::vector<T>& out, std::string& problem) {
    if (!value.is_array()) {
        problem = std::string("should be a list, found ") + value.type_name();
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        T item{};
        if (!Read(value[i], item, problem)) {
            problem = "item " + std::to_string(i) + " " + problem;
            return false;
        }
        out.push_back(std::move(item));
    }
    return true;
}
/// The number a range applies to (a list's items are each checked).
inline std::optional<double> Measure(int v) {
    return v;
}
inline std::optional<double> Measure(float v) {
    return v;
}
inline std::optional<double> Measure(double v) {
    return v;
}
inline std::optional<double> Measure(bool) {
    return std::nullopt;
}
inline std::optional<double> Measure(const std::string&) {
    return std::nullopt;
}
std::string Number(double value);
}  // namespace table_detail

template <class Row>
class TableSchema {
public:
    /// `name` is what the table holds, for messages ("menu modes").
    explicit TableSchema(std::string name) : name_(std::move(name)) {}

    /// A field that every entry must have. Numbers (and each number of a list) must lie in
    /// [min, max] when a range is given.
    template <class T>
    TableSchema& Required(std::string field, T Row::*member,
                          std::optional<double> min = std::nullopt,
                          std::optional<double> max = std::nullopt) {
        return Add(std::move(field), member, true, min, max);
    }
    /// A field an entry may leave out; the row's member then keeps its default.
    template <class T>
    TableSchema& Optional(std::string field, T Row::*member,
                          std::optional<double> min = std::nullopt,
                          std::optional<double> max = std::nullopt) {
        return Add(std::move(field), member, false, min, max);
    }

    const std::string& Name() const { return name_; }

    /// Reads the table at `path` (relative to content/). Warnings are logged as they are found;
    /// the error is returned (the caller decides to log it or refuse its scene).
    TableResult<Row> Load(const PackagedFiles& files, std::string_view path) const;
    /// The same check without keeping rows (the test of every committed table uses it).
    TableCheck Check(const PackagedFiles& files, std::string_view path) const {
        TableResult<Row> result = Load(files, path);
        return {std::move(result.error), std::move(result.warnings), result.rows.size()};
    }

private:
    struct Field {
        std::string name;
        bool required = false;
        // Reads the entry's value into the row; false with `problem` set.
        std::function<bool(const table_detail::Json&, Row&, std::string&)> read;
    };

    template <class T>
    TableSchema& Add(std::string field, T Row::*member, bool required, std::optional<double> min,
                     std::optional<double> max) {
        Field entry;
        entry.name = std::move(field);
        entry.required = required;
        entry.read = [member, min, max](const table_detail::Json& value, Row& row,
                                        std::string& problem) {
            T parsed{};
            if (!table_detail::Read(value, parsed, problem)) return false;
            if (!InRange(parsed, min, max, problem)) return false;
            row.*member = std::move(parsed);
            return true;
        };
        fields_.push_back(std::move(entry));
        return *this;
    }

    template <class T>
    static bool InRange(const T& value, std::optional<double> min, std::optional<double> max,
                        std::string& problem) {
        if constexpr (requires {
                          value.size();
                          typename T::value_type;
                      } &&
                      !std::is_same_v<T, std::string>) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!InRange(value[i], min, max, problem)) {
                    problem = "item " + std::to_string(i) + " " + problem;
                    return false;
                }
            }
            return true;
        } else {
            const std::optional<double> number = table_detail::Measure(value);
            if (!number) return true;
            if ((min && *number < *min) || (max && *number > *max)) {
                problem = "is " + table_detail::Number(*number) + ", outside " +
                          (min ? table_detail::Number(*min) : std::string("-inf")) + ".." +
                          (max ? table_detail::Number(*max) : std::string("inf"));
                return false;
            }
            return true;
        }
    }

    std::string name_;
    std::vector<Field> fields_;
};

/// Logs a warning (the table reader's channel; kept out of line so the header needs no log).
void LogTableWarning(const std::string& text);

template <class Row>
TableResult<Row> TableSchema<Row>::Load(const PackagedFiles& files, std::string_view path) const {
    TableResult<Row> result;
    std::optional<table_detail::Json> json = table_detail::ReadTable(files, path, result.error);
    if (!json) return result;
    for (std::size_t i = 0; i < json->size(); ++i) {
        const table_detail::Json& entry = (*json)[i];
        const std::string label = table_detail::EntryLabel(path, i, entry);
        if (!entry.is_object()) {
            result.error = label + ": should be an object, found " + entry.type_name();
            result.rows.clear();
            return result;
        }
        Row row{};
        for (const Field& field : fields_) {
            const auto found = entry.find(field.name);
            if (found == entry.end()) {
                if (!field.required) continue;
                result.error = label + ": field '" + field.name + "' is missing";
                result.rows.clear();
                return result;
            }
            std::string problem;
            if (!field.read(*found, row, problem)) {
                result.error = label + ": field '" + field.name + "' " + problem;
                result.rows.clear();
                return result;
            }
        }
        for (const auto& [key, value] : entry.items()) {
            bool known = false;
            for (const Field& field : fields_)
                known = known || field.name == key;
            if (!known) {
                result.warnings.push_back(label + ": unknown field '" + key + "' (ignored)");
                LogTableWarning(result.warnings.back());
            }
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace engine
