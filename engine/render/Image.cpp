/*
 * Creates, loads, saves and edits pictures held as tightly packed RGBA bytes. Pixel access, row
 * flipping and PNG encoding all rely on the same layout: four bytes per pixel, width * 4 bytes per
 * row and no gap between rows. File failures are logged and returned to the caller.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

Image Image::Filled(int width, int height, Rgba8 colour) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = colour.r;
        image.rgba[i + 1] = colour.g;
        image.rgba[i + 2] = colour.b;
        image.rgba[i + 3] = colour.a;
    }
    return image;
}

std::optional<Image> Image::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image convert to RGBA whatever the file holds, with opaque alpha where
    // it has none; channels receives the file's own count and is not used.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        Log::Warning("Image: cannot load '" + path + "': " + stbi_failure_reason());
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

bool Image::SavePng(const std::string& path) const {
    // Encoded in memory first, then written with every write and the close checked: the file
    // writer of the encoder reports success on a full disk and leaves a truncated picture.
    std::vector<std::uint8_t> png;
    // Captures nothing so that it converts to the plain function pointer stb wants; the output
    // vector travels through context instead. It appends, so the data may arrive in several
    // pieces.
    const auto collect = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (Empty() ||
        stbi_write_png_to_func(collect, &png, width, height, 4, rgba.data(), width * 4) == 0) {
        Log::Warning("Image: cannot encode '" + path + "'");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        Log::Warning("Image: cannot write '" + path + "': " + std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The flush stands before the && so it runs even after a short write, and an earlier failure
    // is still kept.
    ok = std::fflush(file) == 0 && ok;
    // Saved before fclose, which may change errno; when only the close fails this stays 0 and the
    // message uses the errno set by it.
    const int error = ok ? 0 : errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        Log::Warning("Image: cannot write '" + path + "': " + std::strerror(error ? error : errno));
        // Not a picture anyone should open: a truncated file goes (a device stays).
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
        return false;
    }
    return true;
}

// Outside the picture this returns transparent black, and Set ignores the write, so callers may
// run over the edges.
Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. The cast comes first
    // so the product is not computed in int.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::Set(int x, int y, Rgba8 colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    rgba[i] = colour.r;
    rgba[i + 1] = colour.g;
    rgba[i + 2] = colour.b;
    rgba[i + 3] = colour.a;
}

void Image::FlipRows() {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Stops at half the height, as going on would swap the rows back. With 5 rows, 0 and 4 then 1
    // and 3 change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + row * y;
        std::uint8_t* b = rgba.data() + row * (height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace engine
