#pragma once
// LocalizationManager: the classic screens' two-language text table ("My/lang", lines of
// key=Chinese=English) and the language in use. LocalizationText and LocalizationImage ask it
// every frame; the language button and the start-up code set the language.
//
// Parsing: lines split at "\n"; a trailing "\r" is dropped (the byte-order mark is dropped by
// the resource reader, and again here for text handed in directly); each line is cut at its
// first two "=" only, so a text may hold "="; "\\n" in a text is a line break;
// a line with fewer than three fields is skipped; a
// key seen again keeps its first entry and logs a warning. A missing table leaves both columns
// empty and logs one warning.
//
// A component on its own object "LocalizationManager", made by GetInstance on first use and kept
// across scenes. On creation it reads the table; when no "lang" is stored it writes "en" for the
// "overseas" channel and "zh" otherwise, then applies the stored language.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Classic {

class LocalizationManager final : public engine::ComponentOf<LocalizationManager> {
public:
    static constexpr const char* kTablePath = "My/lang";

    struct Table {
        std::map<std::string, std::string> zh;
        std::map<std::string, std::string> en;
        /// Keys in the order of the file.
        std::vector<std::string> keys;
        std::vector<std::string> warnings;
    };
    /// Reads table text by the rules above; warnings are logged and listed.
    static Table Parse(std::string_view text);

    std::string language = "zh";

    static LocalizationManager& GetInstance();

    /// Sets the language and writes "lang".
    void setLang(const std::string& lan);
    /// The text of `key` in the current language ("zh": Chinese, anything else: English);
    /// nothing for a key not in the table.
    std::optional<std::string> GetValue(const std::string& key) const;
    /// The text of `key` in one column ("zh" or "en").
    std::optional<std::string> GetValue(const std::string& key, const std::string& lan) const;
    const Table& Entries() const { return table_; }
    /// Replaces the table (tests and tools).
    void SetTable(Table table) { table_ = std::move(table); }

    void OnCreated() override;

private:
    void Init();

    Table table_;
    bool inited_ = false;
    static inline engine::Ref<LocalizationManager> instance;
};

}  // namespace Classic
