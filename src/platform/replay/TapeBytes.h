#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ct {

// A recording that cannot be read: what is wrong and the byte it was found at.
class TapeFileError : public std::runtime_error {
public:
    TapeFileError(size_t offset, const std::string& what)
        : std::runtime_error("byte " + std::to_string(offset) + ": " + what), offset_(offset) {}
    size_t offset() const { return offset_; }

private:
    size_t offset_;
};

uint32_t crc32(const uint8_t* data, size_t size);

// Little-endian numbers, LEB128 varints, strings as a length and bytes.
class ByteWriter {
public:
    void u8(uint8_t v) { out_.push_back(v); }
    void u32(uint32_t v);
    void u64(uint64_t v);
    void f32(float v);
    void f64(double v);
    void varint(uint64_t v);
    void string(const std::string& s);
    void bytes(const std::vector<uint8_t>& b) { out_.insert(out_.end(), b.begin(), b.end()); }
    const std::vector<uint8_t>& data() const { return out_; }
    std::vector<uint8_t>& data() { return out_; }

private:
    std::vector<uint8_t> out_;
};

// Reads a span of a file; every fault names its offset in the whole file.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size, size_t base = 0)
        : data_(data), size_(size), base_(base) {}
    uint8_t u8();
    uint32_t u32();
    uint64_t u64();
    float f32();
    double f64();
    uint64_t varint();
    std::string string();
    bool atEnd() const { return pos_ == size_; }
    size_t offset() const { return base_ + pos_; }
    [[noreturn]] void fail(const std::string& what) const { throw TapeFileError(offset(), what); }

private:
    void need(size_t n, const char* what);
    const uint8_t* data_;
    size_t size_, base_, pos_ = 0;
};

}  // namespace ct
