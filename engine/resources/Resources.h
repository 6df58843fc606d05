#pragma once
// Resources by path, the way game code names them: a path relative to the packaged folder
// without the file's extension ("Sounds/1背景音乐" is content/Sounds/1背景音乐.wav, "My/lang" is
// content/My/lang.txt). Sound, text-table and voxel-model loaders sit on top of it.
//
// A resource path resolves to the file in its folder whose name is the last path element plus at
// most one extension; when several files match, the first in byte order wins. Folder and file
// names match exactly when they can, else ignoring ASCII case ("my/prefabs" finds "My/prefabs").
// A missing resource gives nothing and logs nothing: the caller logs its own text.

#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/PackagedFiles.h"

namespace engine {

class Resources {
public:
    /// Reads through `files`, which must outlive this object.
    explicit Resources(const PackagedFiles& files) : files_(files) {}

    /// The packaged-file path (with extension) that `resourcePath` names, if there is one.
    std::optional<std::string> Find(std::string_view resourcePath) const;
    bool Exists(std::string_view resourcePath) const { return Find(resourcePath).has_value(); }

    std::optional<ByteBuffer> LoadBytes(std::string_view resourcePath) const;
    /// The file as UTF-8 text, without a leading byte-order mark.
    std::optional<std::string> LoadText(std::string_view resourcePath) const;
    /// The bytes of the voxel model resource "Voxels/" + name.
    std::optional<ByteBuffer> LoadVoxelBytes(std::string_view name) const;

    const PackagedFiles& Files() const { return files_; }

private:
    const PackagedFiles& files_;
};

}  // namespace engine
