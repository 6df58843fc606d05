#pragma once
// Reader of the packaged folder `content/`: tests, reads and lists files by a path relative to
// it. The voxel model loader and Resources read through it. It never reaches outside the folder:
// a path with "..", an absolute path, a backslash, a NUL, a name longer than the file system
// allows, or one that goes through a symbolic link (the package holds none) is refused with
// Log::Error. Files are opened once, one path element at a time from the folder's own open
// descriptor with links refused at each step, and read from that descriptor, so a link swapped
// into the path while it is read cannot lead out.
//
// After Initialise the reader holds no mutable state, so its const members may be called from
// job threads. A missing file is not an error: Exists says false, ReadBytes gives nothing, and
// the caller logs its own text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using ByteBuffer = std::vector<std::uint8_t>;

class PackagedFiles {
public:
    /// Where `content/` is: $BRICKFALL_CONTENT_DIR when set; else the first `content/` folder
    /// found going up from the executable's folder (a build tree inside the repository); else
    /// the source tree's `content/` the program was built from.
    static std::filesystem::path FindContentRoot();

    /// An uninitialised reader: every query logs an error and answers nothing until Initialise.
    PackagedFiles() = default;
    /// A reader over `root`, initialised.
    explicit PackagedFiles(const std::filesystem::path& root) { Initialise(root); }

    /// Initialises over FindContentRoot(). Returns false (and logs) when that folder is missing.
    bool Initialise();
    bool Initialise(const std::filesystem::path& root);
    bool IsInitialised() const { return !root_.empty(); }
    const std::filesystem::path& Root() const { return root_; }

    /// True when `relativePath` names a regular file inside the folder.
    bool Exists(std::string_view relativePath) const;
    /// The whole file, or nothing when it is missing, refused or unreadable.
    std::optional<ByteBuffer> ReadBytes(std::string_view relativePath) const;
    /// Names (not paths) of the regular files directly in `folder` ("" for the root), sorted by
    /// their UTF-8 bytes. Sub-folders are not listed. Empty when the folder is missing.
    std::vector<std::string> List(std::string_view folder) const;

    /// The file system path `relativePath` stands for, or nothing (after Log::Error) when the
    /// path is refused. The target need not exist. Only the name is checked: whoever opens it
    /// by name later can be raced, so file contents go through ReadBytes.
    std::optional<std::filesystem::path> Resolve(std::string_view relativePath) const;

    /// The longest name of one path element, in bytes.
    static constexpr std::size_t kMaxNameBytes = 255;

private:
    class Descriptor;
    enum class Want { File, Folder, Anything };
    /// Opens `relativePath` beneath the folder; -1 when it is missing (or of the wrong kind) or
    /// refused (logged, and `*refused` set). The caller closes the descriptor.
    int OpenBeneath(std::string_view relativePath, Want want, bool* refused = nullptr) const;

    std::filesystem::path root_;
    std::shared_ptr<const Descriptor> rootFd_;
};

}  // namespace engine
