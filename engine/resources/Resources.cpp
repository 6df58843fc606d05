/*
 * Turns an extension-less resource path into a packaged file and loads it. Find splits the path,
 * walks its folders through PackagedFiles::Resolve, then matches the last element against the
 * names from PackagedFiles::List. The loaders build on one another: LoadVoxelBytes and LoadText
 * call LoadBytes, which calls Find and passes the result to ReadBytes. Nothing is cached, so each
 * load searches the folders again.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Folds only A to Z, so bytes of non-ASCII UTF-8 characters must match exactly. The size test
// comes first because std::equal takes no end for b and would read past it.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The views point into `path`, so its text must outlive the result. Empty elements are dropped:
// "Sounds//x/" gives "Sounds" and "x".
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// A file stands for `stem` when its name is the stem itself or the stem plus one extension.
bool NamesStem(std::string_view file, std::string_view stem, bool ignoreCase) {
    if (file.size() < stem.size()) return false;
    const std::string_view head = file.substr(0, stem.size());
    if (ignoreCase ? !EqualsIgnoringAsciiCase(head, stem) : head != stem) return false;
    const std::string_view rest = file.substr(stem.size());
    // For the stem "lang", "lang.txt" matches; "language.txt" fails for want of a dot,
    // "lang.en.txt" for its second dot and "lang." for its empty extension.
    return rest.empty() ||
           (rest.size() > 1 && rest[0] == '.' && rest.find('.', 1) == std::string_view::npos);
}

}  // namespace

std::optional<std::string> Resources::Find(std::string_view resourcePath) const {
    const std::vector<std::string_view> parts = Split(resourcePath);
    if (parts.empty()) return std::nullopt;

    // Walk the folders; each step prefers the exact name and falls back to a case-blind match.
    std::string folder;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string candidate =
            folder.empty() ? std::string(parts[i]) : folder + "/" + std::string(parts[i]);
        const auto resolved = files_.Resolve(candidate);
        std::error_code ec;
        // Resolve answers for missing folders too, so nothing here means the path was refused, and
        // a case-blind search is not tried.
        if (!resolved) return std::nullopt;
        if (std::filesystem::is_directory(*resolved, ec)) {
            folder = candidate;
            continue;
        }
        const auto parent = files_.Resolve(folder);
        if (!parent) return std::nullopt;
        std::optional<std::string> match;
        for (const auto& entry : std::filesystem::directory_iterator(*parent, ec)) {
            const std::string name = entry.path().filename().string();
            if (EqualsIgnoringAsciiCase(name, parts[i]) && entry.is_directory(ec) &&
                (!match || name < *match)) {
                match = name;
            }
        }
        if (!match) return std::nullopt;
        folder = folder.empty() ? *match : folder + "/" + *match;
    }

    const std::vector<std::string> names = files_.List(folder);
    // The exact pass covers all names before the case-blind one starts. With "Lang.txt" and
    // "lang.txt", the stem "lang" finds "lang.txt" although "Lang.txt" sorts first.
    for (const bool ignoreCase : {false, true}) {
        for (const std::string& name : names) {
            if (NamesStem(name, parts.back(), ignoreCase)) {
                return folder.empty() ? name : folder + "/" + name;
            }
        }
    }
    return std::nullopt;
}

std::optional<ByteBuffer> Resources::LoadBytes(std::string_view resourcePath) const {
    const auto file = Find(resourcePath);
    if (!file) return std::nullopt;
    return files_.ReadBytes(*file);
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) const {
    const auto bytes = LoadBytes(resourcePath);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    // rfind with position 0 tests only the start of the text, so the mark's three bytes are kept
    // anywhere else.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

// Goes through Find, so the name needs no extension and may differ in ASCII case.
std::optional<ByteBuffer> Resources::LoadVoxelBytes(std::string_view name) const {
    return LoadBytes(std::string("Voxels/").append(name));
}

}  // namespace engine
