#pragma once
// What the model import needs from where models are stored: the app's packaged files and its
// resources, both addressed by a relative path. VoxelManager holds one of each, set up by the
// app; VoxelParser reads through them. Any type with Exists/ReadBytes of this shape (the
// engine's packaged files and resources among them) fits through VoxFileSourceFor.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Frangor {

class VoxFileSource {
public:
    virtual ~VoxFileSource() = default;
    /// Called once by VoxelManager::LoadBSA before the first packaged read.
    virtual void Initialise() {}
    virtual bool Exists(std::string_view relativePath) const = 0;
    /// The file's bytes, or nothing when it cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> ReadBytes(
        std::string_view relativePath) const = 0;
};

/// Adapts any object with `Exists(std::string_view)` and either `ReadBytes` or `LoadBytes`
/// (std::string_view, giving an optional byte vector): the engine's packaged files and its
/// resources both fit. Initialise() initialises an object that can say whether it is (and only
/// when it is not yet). It refers to `files`, which must outlive it; `Files` may be const.
template <typename Files>
class VoxFileSourceFor final : public VoxFileSource {
public:
    explicit VoxFileSourceFor(Files& files) : files_(files) {}
    void Initialise() override {
        if constexpr (requires {
                          files_.Initialise();
                          files_.IsInitialised();
                      }) {
            if (!files_.IsInitialised()) files_.Initialise();
        }
    }
    bool Exists(std::string_view relativePath) const override {
        return files_.Exists(relativePath);
    }
    std::optional<std::vector<std::uint8_t>> ReadBytes(
        std::string_view relativePath) const override {
        if constexpr (requires { files_.ReadBytes(relativePath); }) {
            return files_.ReadBytes(relativePath);
        } else {
            return files_.LoadBytes(relativePath);
        }
    }

private:
    Files& files_;
};

/// Files under a folder of the plain file system (desktop builds, tools, tests).
class FolderVoxFileSource final : public VoxFileSource {
public:
    explicit FolderVoxFileSource(std::filesystem::path root) : root_(std::move(root)) {}
    bool Exists(std::string_view relativePath) const override;
    std::optional<std::vector<std::uint8_t>> ReadBytes(
        std::string_view relativePath) const override;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace Frangor
