#include "engine/resources/PackagedFiles.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

#ifndef BRICKFALL_DEFAULT_CONTENT_DIR
#define BRICKFALL_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

void Refuse(std::string_view path, std::string_view why) {
    std::string text = "PackagedFiles: refused \"";
    text.append(path).append("\": ").append(why);
    Log::Error(text);
}

// Lexical checks first: they refuse without touching the file system.
bool LexicallySafe(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) {
        Refuse(path, "the path contains a NUL character");
        return false;
    }
    if (path.find('\\') != std::string_view::npos) {
        Refuse(path, "the path contains a backslash");
        return false;
    }
    const std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
        Refuse(path, "absolute paths are not allowed");
        return false;
    }
    for (const std::filesystem::path& part : p) {
        if (part == "..") {
            Refuse(path, "the path leaves the packaged folder");
            return false;
        }
    }
    return true;
}

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path PackagedFiles::FindContentRoot() {
    if (const char* env = std::getenv("BRICKFALL_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path dir = base;
        SDL_free(base);
        for (; !dir.empty(); dir = dir.parent_path()) {
            const std::filesystem::path candidate = dir / "content";
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
            if (dir == dir.parent_path()) break;
        }
    }
    return BRICKFALL_DEFAULT_CONTENT_DIR;
}

bool PackagedFiles::Initialise() {
    return Initialise(FindContentRoot());
}

bool PackagedFiles::Initialise(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(root, ec);
    if (ec || !std::filesystem::is_directory(canonical, ec)) {
        Log::Error("PackagedFiles: the packaged folder \"" + root.string() + "\" does not exist");
        root_.clear();
        return false;
    }
    root_ = std::move(canonical);
    return true;
}

std::optional<std::filesystem::path> PackagedFiles::Resolve(std::string_view relativePath) const {
    if (!IsInitialised()) {
        Refuse(relativePath, "the packaged folder is not initialised");
        return std::nullopt;
    }
    if (!LexicallySafe(relativePath)) return std::nullopt;
    const std::filesystem::path joined = (root_ / std::string(relativePath)).lexically_normal();
    // Symbolic links are followed as far as the path exists; the end must still be inside.
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(joined, ec);
    if (ec || !IsInside(root_, real)) {
        Refuse(relativePath, "a link leads out of the packaged folder");
        return std::nullopt;
    }
    return real;
}

bool PackagedFiles::Exists(std::string_view relativePath) const {
    const auto path = Resolve(relativePath);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<ByteBuffer> PackagedFiles::ReadBytes(std::string_view relativePath) const {
    const auto path = Resolve(relativePath);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    const auto size = std::filesystem::file_size(*path, ec);
    if (!in || ec) {
        Log::Error("PackagedFiles: cannot read \"" + std::string(relativePath) + "\"");
        return std::nullopt;
    }
    ByteBuffer bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        Log::Error("PackagedFiles: cannot read \"" + std::string(relativePath) + "\"");
        return std::nullopt;
    }
    return bytes;
}

std::vector<std::string> PackagedFiles::List(std::string_view folder) const {
    std::vector<std::string> names;
    const auto path = Resolve(folder);
    std::error_code ec;
    if (!path || !std::filesystem::is_directory(*path, ec)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(*path, ec)) {
        // A link inside the folder that points out of it is not part of the package.
        std::error_code entryError;
        const std::filesystem::path real =
            std::filesystem::weakly_canonical(entry.path(), entryError);
        if (entryError || !IsInside(root_, real) ||
            !std::filesystem::is_regular_file(real, entryError)) {
            continue;
        }
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
