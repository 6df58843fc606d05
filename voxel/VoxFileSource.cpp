/*
 * Serves model files from below a root folder, opening the file afresh for each read.
 */
#include "voxel/VoxFileSource.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace Frangor {

bool FolderVoxFileSource::Exists(std::string_view relativePath) const {
    // The error_code overload makes a failed lookup return false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / relativePath, ec);
}

std::optional<std::vector<std::uint8_t>> FolderVoxFileSource::ReadBytes(
    std::string_view relativePath) const {
    std::ifstream in(root_ / relativePath, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace Frangor
