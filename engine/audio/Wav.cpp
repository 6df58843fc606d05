#include "engine/audio/Wav.h"

namespace engine {
namespace {

// Writes into a buffer sized up front; every field is little-endian whatever the host order.
class Writer {
public:
    explicit Writer(ByteBuffer& out) : out_(out) {}
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out_[at_++] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void U16(std::uint16_t v) {
        out_[at_++] = static_cast<std::uint8_t>(v);
        out_[at_++] = static_cast<std::uint8_t>(v >> 8);
    }
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i)
            out_[at_++] = static_cast<std::uint8_t>(tag[i]);
    }

private:
    ByteBuffer& out_;
    std::size_t at_ = 0;
};

}  // namespace

ByteBuffer EncodeWav16Mono(std::span<const std::int16_t> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    ByteBuffer out(44 + static_cast<std::size_t>(dataBytes));
    Writer w(out);
    w.Tag("RIFF");
    w.U32(36 + dataBytes);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(1);  // PCM
    w.U16(1);  // mono
    w.U32(rate);
    w.U32(rate * 2);  // bytes per second
    w.U16(2);         // bytes per frame
    w.U16(16);        // bits per sample
    w.Tag("data");
    w.U32(dataBytes);
    for (std::int16_t s : samples)
        w.U16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine
