/*
 * Reads a content tree through descriptors rather than by name. Initialise canonicalises a root
 * folder and keeps one descriptor open on it; queries then go through OpenBeneath, which checks
 * the text of the path and walks it element by element with openat, starting from a duplicate of
 * that descriptor. Exists, ReadBytes and List work on the descriptor they get back, while Resolve
 * uses the walk only to learn of a refusal and answers with a name. Initialise has to succeed
 * first: while root_ is empty, OpenBeneath refuses.
 */
#include "engine/resources/PackagedFiles.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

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
    // A NUL would end the string early in the C calls below, so the name opened would differ from
    // the one checked.
    if (path.find('\0') != std::string_view::npos) {
        Refuse(path, "the path contains a NUL character");
        return false;
    }
    if (path.find('\\') != std::string_view::npos) {
        Refuse(path, "the path contains a backslash");
        return false;
    }
    // PATH_MAX counts the terminating NUL, so a path of exactly that many bytes is already too
    // long.
    if (path.size() >= PATH_MAX) {
        Refuse(path, "the path is too long");
        return false;
    }
    const std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
        Refuse(path, "absolute paths are not allowed");
        return false;
    }
    // Compares whole elements: "a..b" passes, while "a/../b" is refused although it would stay
    // inside the folder.
    for (const std::filesystem::path& part : p) {
        if (part == "..") {
            Refuse(path, "the path leaves the packaged folder");
            return false;
        }
        if (part.native().size() > PackagedFiles::kMaxNameBytes) {
            Refuse(path, "a name in the path is too long (more than 255 bytes)");
            return false;
        }
    }
    return true;
}

/// The path's elements, without empty ones and ".".
std::vector<std::string> Elements(std::string_view path) {
    // "a//./b/" gives "a" and "b". At the last element find returns npos, which min turns into
    // path.size(); begin then becomes size + 1 and ends the loop.
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view part = path.substr(begin, end - begin);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        begin = end + 1;
    }
    return parts;
}

/// Closes on scope exit.
class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() {
        if (fd_ >= 0) close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int Get() const { return fd_; }
    // Hands the descriptor to the caller; the -1 left behind keeps the destructor from closing it.
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

}  // namespace

// Owner of the root descriptor. It is held by shared_ptr, so copies of a reader share it and the
// last one to go closes it.
class PackagedFiles::Descriptor {
public:
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
};

std::filesystem::path PackagedFiles::FindContentRoot() {
    // An empty variable counts as unset. The folder is not tested here; Initialise does that.
    if (const char* env = std::getenv("BRICKFALL_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path dir = base;
        SDL_free(base);
        // From "/r/build/bin/" this reaches "/r/build/content" and then "/r/content". The parent
        // of "/" is "/" itself, so without the break the climb would never end.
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

// Can be called again to switch folders; root_ and rootFd_ are replaced only once the new folder
// is open.
bool PackagedFiles::Initialise(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(root, ec);
    if (ec || !std::filesystem::is_directory(canonical, ec)) {
        Log::Error("PackagedFiles: the packaged folder \"" + root.string() + "\" does not exist");
        // IsInitialised looks at root_ alone, so clearing it turns later queries away even after
        // an earlier success.
        root_.clear();
        return false;
    }
    const int fd = open(canonical.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("PackagedFiles: cannot open the packaged folder \"" + root.string() + "\"");
        root_.clear();
        rootFd_.reset();
        return false;
    }
    rootFd_ = std::make_shared<const Descriptor>(fd);
    root_ = std::move(canonical);
    return true;
}

int PackagedFiles::OpenBeneath(std::string_view relativePath, Want want, bool* refused) const {
    bool ignored = false;
    bool& refusal = refused != nullptr ? *refused : ignored;
    // Starts as true so that both early returns below count as refusals; from the walk on, a plain
    // miss leaves it false.
    refusal = true;
    if (!IsInitialised()) {
        Refuse(relativePath, "the packaged folder is not initialised");
        return -1;
    }
    if (!LexicallySafe(relativePath)) return -1;
    refusal = false;
    const std::vector<std::string> parts = Elements(relativePath);
    // The walk closes each folder as it moves on, so it starts from a duplicate and leaves the
    // shared root descriptor open.
    FdGuard dir(dup(rootFd_->fd));
    if (dir.Get() < 0) return -1;
    // "" and "." have no elements and stand for the root folder, which cannot be opened as a file.
    if (parts.empty()) return want == Want::File ? -1 : dir.Release();

    // O_PATH gives a handle that serves as the base of the next openat but cannot be read from,
    // which is enough for the folders on the way.
    constexpr int kStep = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        int flags = kStep;
        if (last) {
            // No blocking open of a fifo or device; the type is checked on the descriptor.
            flags = want == Want::File     ? O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC
                    : want == Want::Folder ? O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC
                                           : O_PATH | O_NOFOLLOW | O_CLOEXEC;
        }
        const int next = openat(dir.Get(), parts[i].c_str(), flags);
        if (next < 0) {
            // Saved at once, because the fstatat below may overwrite errno.
            const int error = errno;
            struct stat st {};
            // O_NOFOLLOW alone reports a link as ELOOP, but together with O_DIRECTORY a link can
            // come back as ENOTDIR, just like a plain file. Looking at the entry itself tells a
            // refused link from an ordinary miss.
            const bool isLink = error == ELOOP || ((error == ENOTDIR || error == ENXIO) &&
                                                   fstatat(dir.Get(), parts[i].c_str(), &st,
                                                           AT_SYMLINK_NOFOLLOW) == 0 &&
                                                   S_ISLNK(st.st_mode));
            if (isLink) Refuse(relativePath, "the path goes through a link (links are refused)");
            if (error == ENAMETOOLONG) Refuse(relativePath, "the path is too long");
            refusal = isLink || error == ENAMETOOLONG;
            return -1;
        }
        // Closes the parent only now, since openat and fstatat above still needed it.
        dir.Reset(next);
        // O_PATH with O_NOFOLLOW succeeds on a link and opens the link itself, so for Anything the
        // last element has to be tested after the open.
        if (last && want == Want::Anything) {
            struct stat st {};
            if (fstat(dir.Get(), &st) == 0 && S_ISLNK(st.st_mode)) {
                Refuse(relativePath, "the path goes through a link (links are refused)");
                refusal = true;
                return -1;
            }
        }
    }
    return dir.Release();
}

std::optional<std::filesystem::path> PackagedFiles::Resolve(std::string_view relativePath) const {
    // The name is what the caller gets, so walk it once to refuse links on the way; a path that
    // does not exist (yet) is still given.
    bool refused = false;
    // The descriptor is dropped on return; only the refused flag matters, so -1 for a missing
    // target still leads to a name.
    const FdGuard walked(OpenBeneath(relativePath, Want::Anything, &refused));
    if (refused) return std::nullopt;
    return (root_ / std::string(relativePath)).lexically_normal();
}

bool PackagedFiles::Exists(std::string_view relativePath) const {
    // Want::File opens for reading, so a file the process may not read counts as absent. A folder
    // opens too, hence the S_ISREG test.
    const FdGuard fd(OpenBeneath(relativePath, Want::File));
    struct stat st {};
    return fd.Get() >= 0 && fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<ByteBuffer> PackagedFiles::ReadBytes(std::string_view relativePath) const {
    const FdGuard fd(OpenBeneath(relativePath, Want::File));
    struct stat st {};
    if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    ByteBuffer bytes;
    // The size is only a hint for the allocation. The loop reads until end of file, so a file that
    // changed length since fstat is still read to its end.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t got = read(fd.Get(), chunk, sizeof(chunk));
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before any data came; try again.
            if (errno == EINTR) continue;
            Log::Error("PackagedFiles: cannot read \"" + std::string(relativePath) + "\"");
            // Bytes gathered so far are dropped: the caller gets the whole file or nothing.
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

std::vector<std::string> PackagedFiles::List(std::string_view folder) const {
    std::vector<std::string> names;
    FdGuard fd(OpenBeneath(folder, Want::Folder));
    if (fd.Get() < 0) return names;
    DIR* dir = fdopendir(fd.Get());
    if (dir == nullptr) return names;
    // closedir will close the descriptor, so the guard must let go or it would be closed twice.
    // Had fdopendir failed, the guard would still close it.
    fd.Release();  // the stream owns it now
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Links are not part of the package, wherever they point.
        struct stat st {};
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            names.emplace_back(name);
        }
    }
    closedir(dir);
    // readdir gives no fixed order; Resources::Find relies on the sorting to choose among several
    // matches.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
