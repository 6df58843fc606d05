/*
 * Loads the text table, keeps the chosen language in the settings and looks texts up by key.
 * GetInstance and OnCreated can both lead to Init, and `inited_` lets it do its work only once.
 * Init parses the table first and then settles the language, so a missing table does not stop the
 * language from being restored. Lookups read the column for the language in use at that moment, so
 * a change needs no reload.
 */
#include "classic/LocalizationManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"
#include "shell/Constant.h"

namespace Classic {

namespace {
// Texts write a line break as the two characters "\n".
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by "n" is replaced; a lone backslash, even at the very end, is
        // kept.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
}  // namespace

LocalizationManager::Table LocalizationManager::Parse(std::string_view text) {
    Table table;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    std::size_t start = 0;
    int lineNumber = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before any line is skipped, so the number in a warning matches the line in the
        // file.
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t first = line.find('=');
        if (first == std::string_view::npos) continue;
        // The search for a second "=" stops there, so "go=A=B=C" gives key "go", first text "A"
        // and second text "B=C".
        const std::size_t second = line.find('=', first + 1);
        if (second == std::string_view::npos) continue;
        std::string key(line.substr(0, first));
        // Checking one column is enough, because both receive the same keys together.
        if (table.zh.contains(key)) {
            std::string warning = "My/lang: line " + std::to_string(lineNumber) + ": key '" + key +
                                  "' is already defined; the first entry holds";
            engine::Log::Warning(warning);
            table.warnings.push_back(std::move(warning));
            continue;
        }
        table.zh.emplace(key, Unescape(line.substr(first + 1, second - first - 1)));
        table.en.emplace(key, Unescape(line.substr(second + 1)));
        table.keys.push_back(std::move(key));
        if (end == text.size()) break;
    }
    return table;
}

LocalizationManager& LocalizationManager::GetInstance() {
    // The stored handle is tried first; when it no longer yields a manager, a new one is made.
    // That needs a current engine, whose pointer is used unchecked.
    if (LocalizationManager* existing = instance.Get()) return *existing;
    engine::GameObject* object = engine::Engine::Current()->CreateObject("LocalizationManager");
    LocalizationManager* manager = object->Add<LocalizationManager>();
    object->KeepAcrossScenes();
    instance = manager;
    // Does nothing if OnCreated has already run Init for this manager.
    manager->Init();
    return *manager;
}

void LocalizationManager::OnCreated() {
    // A second manager destroys its own object and returns before Init, so the first one keeps its
    // table and language.
    if (instance && instance.Get() != this) {
        OwnerEngine().Destroy(&Object());
        return;
    }
    instance = this;
    Object().KeepAcrossScenes();
    Init();
}

void LocalizationManager::Init() {
    if (inited_) return;
    inited_ = true;
    engine::Engine& e = OwnerEngine();
    const engine::Resources* resources = e.Service<engine::Resources>();
    std::optional<std::string> text =
        resources != nullptr ? resources->LoadText(kTablePath) : std::nullopt;
    if (text) {
        table_ = Parse(*text);
    } else {
        engine::Log::Warning(
            "LocalizationManager: no text table 'My/lang'; labels keep their text");
    }
    engine::Settings* store = e.Service<engine::Settings>();
    // Without a settings store the language stays at its default, "zh".
    if (store == nullptr) return;
    // The channel decides only when nothing is stored, so a language chosen earlier is kept.
    if (!store->HasKey("lang")) {
        store->SetString("lang", Tarnok::Constant::getChannel() == "overseas" ? "en" : "zh");
    }
    setLang(store->GetString("lang", "zh"));
}

void LocalizationManager::setLang(const std::string& lan) {
    language = lan;
    if (engine::Settings* store = OwnerEngine().Service<engine::Settings>()) {
        store->SetString("lang", lan);
    }
}

std::optional<std::string> LocalizationManager::GetValue(const std::string& key) const {
    return GetValue(key, language);
}

std::optional<std::string> LocalizationManager::GetValue(const std::string& key,
                                                         const std::string& lan) const {
    // Any language other than "zh" reads the English column. A key whose text is empty returns an
    // empty string, while an unknown key returns nothing.
    const auto& column = lan == "zh" ? table_.zh : table_.en;
    auto it = column.find(key);
    if (it == column.end()) return std::nullopt;
    return it->second;
}

}  // namespace Classic
