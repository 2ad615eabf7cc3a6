/*
 * Encodes numbers and strings into a growing byte vector and reads them back from a bounded span.
 * Multi-byte numbers are shifted out and in byte by byte, so the result does not depend on the
 * machine's byte order. The reader checks the space left before it touches data, and throws with
 * the offset in the whole file.
 */
#include "platform/replay/TapeBytes.h"

#include <array>
#include <cstring>

namespace ct {

uint32_t crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count. Empty input gives 0.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void ByteWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
}
void ByteWriter::u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
}
void ByteWriter::f32(float v) {
    uint32_t b;
    // Copies the bit pattern, so negative zero and NaN are kept as they are.
    std::memcpy(&b, &v, 4);
    u32(b);
}
void ByteWriter::f64(double v) {
    uint64_t b;
    std::memcpy(&b, &v, 8);
    u64(b);
}
void ByteWriter::varint(uint64_t v) {
    while (v >= 0x80) {
        // Low seven bits first, the high bit set while more follow: 300 goes out as 0xAC, 0x02.
        u8(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    u8(static_cast<uint8_t>(v));
}
void ByteWriter::string(const std::string& s) {
    varint(s.size());
    out_.insert(out_.end(), s.begin(), s.end());
}

// Named at the byte where the data ends: that is where a cut file was cut.
void ByteReader::need(size_t n, const char* what) {
    // pos_ stays within size_, so the subtraction cannot wrap, whereas pos_ + n could for a huge
    // n.
    if (size_ - pos_ < n)
        throw TapeFileError(base_ + size_, std::string("the data ends inside ") + what + " (" +
                                               std::to_string(n) + " bytes wanted, " +
                                               std::to_string(size_ - pos_) + " left)");
}
uint8_t ByteReader::u8() {
    need(1, "a byte");
    return data_[pos_++];
}
uint32_t ByteReader::u32() {
    need(4, "a 4-byte number");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_++]) << (8 * i);
    return v;
}
uint64_t ByteReader::u64() {
    need(8, "an 8-byte number");
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(data_[pos_++]) << (8 * i);
    return v;
}
float ByteReader::f32() {
    const uint32_t b = u32();
    float v;
    std::memcpy(&v, &b, 4);
    return v;
}
double ByteReader::f64() {
    const uint64_t b = u64();
    double v;
    std::memcpy(&v, &b, 8);
    return v;
}
uint64_t ByteReader::varint() {
    uint64_t v = 0;
    // The tenth byte is read at shift 63. If it still asks for another, the loop ends and the read
    // fails.
    for (int shift = 0; shift < 64; shift += 7) {
        need(1, "a varint");
        const uint8_t b = data_[pos_++];
        v |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    fail("a varint longer than 10 bytes");
}
std::string ByteReader::string() {
    const uint64_t n = varint();
    // Checked before the string is built, so a damaged length fails here and not in a huge
    // allocation.
    if (n > size_ - pos_) fail("a string of " + std::to_string(n) + " bytes runs past the data");
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
}

}  // namespace ct
