/*
 * Packs a recording into bytes and reads it back. After the magic and version come records of tag,
 * length, body and checksum: one 'H', then 'F' records of up to 256 frames each, then one 'E'.
 * Repeated strings and object paths become numbers from tables that encode and decode each build
 * up as they go, so decode must read fields in exactly the order encode wrote them. decode throws
 * TapeFileError with a byte offset at the first thing that does not fit; write and read add the
 * file handling.
 */
#include "platform/replay/Recording.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

#include "platform/replay/TapeBytes.h"

namespace ct {

namespace {

// decode compares these eight bytes before anything else; the version follows at byte 8.
constexpr char kMagic[8] = {'C', 'R', 'O', 'A', 'K', 'R', 'E', 'C'};
constexpr size_t kFramesPerChunk = 256;
// Bits of a frame's flag byte, telling which optional parts follow; a new step together with a
// checkpoint is 1 | 4 = 5. decode refuses other bits.
constexpr uint8_t kDt = 1, kEntries = 2, kCheckpoint = 4;

using Kind = TapeEntry::Kind;

// Strings are written once; later uses name their number.
class StringsOut {
public:
    void put(ByteWriter& w, const std::string& s) {
        // Numbers start at 1, as 0 announces a new string: "a", "b", "a" is written as 0 "a", 0
        // "b", 1. size() is read before the insertion.
        auto [it, fresh] = index_.emplace(s, index_.size() + 1);
        w.varint(fresh ? 0 : it->second);
        if (fresh) w.string(s);
    }

private:
    std::unordered_map<std::string, uint64_t> index_;
};

// Mirror of StringsOut. It must see the strings in the order written, as a string's number is its
// place in table_ plus one.
class StringsIn {
public:
    std::string get(ByteReader& r) {
        const size_t at = r.offset();
        const uint64_t n = r.varint();
        if (n == 0) return table_.emplace_back(r.string());
        if (n > table_.size())
            throw TapeFileError(at, "string number " + std::to_string(n) + " was never written");
        return table_[n - 1];
    }

private:
    std::vector<std::string> table_;
};

// Objects likewise; a new path is written as what it shares with the new one
// before it and the rest (scene order keeps neighbours in one branch).
class ObjectsOut {
public:
    // The shared length refers to last_, the last new path; a repeated path leaves last_ alone.
    // After a new "Map/Cars/A", a new "Map/Cars/B" is written as 0, 9, "B".
    void put(ByteWriter& w, const ObjectChange& c) {
        auto [it, fresh] = index_.emplace(c.path, index_.size() + 1);
        w.varint(fresh ? 0 : it->second);
        if (!fresh) return;
        size_t shared = 0;
        while (shared < last_.size() && shared < c.path.size() && last_[shared] == c.path[shared])
            ++shared;
        w.varint(shared);
        w.string(c.path.substr(shared));
        last_ = c.path;
    }

private:
    std::unordered_map<std::string, uint64_t> index_;
    std::string last_;
};

// Reads what ObjectsOut wrote; last_ must change only on new paths, as it does there.
class ObjectsIn {
public:
    void get(ByteReader& r, ObjectChange& c) {
        const size_t at = r.offset();
        const uint64_t n = r.varint();
        if (n == 0) {
            const size_t sharedAt = r.offset();
            const uint64_t shared = r.varint();
            // Checked before substr, which would quietly take the whole of last_ and yield a wrong
            // path.
            if (shared > last_.size())
                throw TapeFileError(sharedAt, "an object path that shares more than there was");
            last_ = last_.substr(0, shared) + r.string();
            table_.push_back(last_);
            c.path = last_;
            return;
        }
        if (n > table_.size())
            throw TapeFileError(at, "object number " + std::to_string(n) + " was never written");
        c.path = table_[n - 1];
    }

private:
    std::vector<std::string> table_;
    std::string last_;
};

// Each kind writes just the fields it uses, and getEntry must read the same ones in the same
// order; a new kind needs a case in both.
void putEntry(ByteWriter& w, StringsOut& s, const TapeEntry& e) {
    w.u8(static_cast<uint8_t>(e.kind));
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
        case Kind::Release:
        case Kind::Press:
        case Kind::Load:
        case Kind::Line:
            s.put(w, e.text);
            return;
        case Kind::PointerDown:
            // Through uint32_t a negative id stays within 32 bits: -1 goes out as 4294967295, and
            // getEntry's cast to int turns it back.
            w.varint(static_cast<uint32_t>(e.id));
            w.varint(static_cast<uint32_t>(e.button));
            w.f32(e.x);
            w.f32(e.y);
            return;
        case Kind::PointerMove:
        case Kind::PointerUp:
            w.varint(static_cast<uint32_t>(e.id));
            w.f32(e.x);
            w.f32(e.y);
            return;
        case Kind::Hover:
        case Kind::Place:
        case Kind::WindowSize:
            w.f32(e.x);
            w.f32(e.y);
            return;
        case Kind::Scroll:
            w.f32(e.x);
            return;
        case Kind::Hold:
        case Kind::PadAxis:
            s.put(w, e.text);
            w.f32(e.x);
            return;
        case Kind::PointerLock:
            w.u8(e.id ? 1 : 0);
            return;
        case Kind::Global:
            s.put(w, e.text);
            s.put(w, e.value);
            return;
    }
}

TapeEntry getEntry(ByteReader& r, StringsIn& s) {
    TapeEntry e;
    const size_t at = r.offset();
    const uint8_t k = r.u8();
    // Tested before the cast, so the switch below sees only numbers from 1 to kLastKind.
    if (k == 0 || k > TapeEntry::kLastKind)
        throw TapeFileError(at, "unknown input kind " + std::to_string(k));
    e.kind = static_cast<Kind>(k);
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
        case Kind::Release:
        case Kind::Press:
        case Kind::Load:
        case Kind::Line:
            e.text = s.get(r);
            break;
        case Kind::PointerDown:
            e.id = static_cast<int>(r.varint());
            e.button = static_cast<int>(r.varint());
            e.x = r.f32();
            e.y = r.f32();
            break;
        case Kind::PointerMove:
        case Kind::PointerUp:
            e.id = static_cast<int>(r.varint());
            e.x = r.f32();
            e.y = r.f32();
            break;
        case Kind::Hover:
        case Kind::Place:
        case Kind::WindowSize:
            e.x = r.f32();
            e.y = r.f32();
            break;
        case Kind::Scroll:
            e.x = r.f32();
            break;
        case Kind::Hold:
        case Kind::PadAxis:
            e.text = s.get(r);
            e.x = r.f32();
            break;
        case Kind::PointerLock:
            e.id = r.u8();
            if (e.id > 1) throw TapeFileError(at + 1, "a pointer lock that is neither on nor off");
            break;
        case Kind::Global:
            e.text = s.get(r);
            e.value = s.get(r);
            break;
    }
    return e;
}

void putEntries(ByteWriter& w, StringsOut& s, const std::vector<TapeEntry>& list) {
    w.varint(list.size());
    for (const TapeEntry& e : list) putEntry(w, s, e);
}
void putChanges(ByteWriter& w, ObjectsOut& o, const std::vector<ObjectChange>& list) {
    w.varint(list.size());
    for (const ObjectChange& c : list) {
        o.put(w, c);
        w.u32(c.hash);
    }
}

// A count read from the file, held to what the bytes left could hold at all.
size_t count(ByteReader& r, size_t left, const char* what) {
    // Callers pass the length of the whole record as left. An item takes at least one byte, so no
    // true count exceeds it. The test comes before getEntries and getChanges size their vectors,
    // so a damaged count cannot make them allocate more items than the record has bytes.
    const size_t at = r.offset();
    const uint64_t n = r.varint();
    if (n > left)
        throw TapeFileError(at, std::string("a count of ") + std::to_string(n) + " " + what +
                                    " that the rest of the data cannot hold");
    return static_cast<size_t>(n);
}

std::vector<TapeEntry> getEntries(ByteReader& r, StringsIn& s, size_t left) {
    std::vector<TapeEntry> out(count(r, left, "inputs"));
    for (TapeEntry& e : out) e = getEntry(r, s);
    return out;
}
std::vector<ObjectChange> getChanges(ByteReader& r, ObjectsIn& o, size_t left) {
    std::vector<ObjectChange> out(count(r, left, "objects"));
    for (ObjectChange& c : out) {
        o.get(r, c);
        c.hash = r.u32();
    }
    return out;
}

// The checksum covers the body only, not the tag and length. decode steps over the body plus 4
// bytes to reach the next record.
void chunk(ByteWriter& file, char tag, const ByteWriter& body) {
    file.u8(static_cast<uint8_t>(tag));
    file.u32(static_cast<uint32_t>(body.data().size()));
    file.bytes(body.data());
    file.u32(crc32(body.data().data(), body.data().size()));
}

}  // namespace

std::vector<uint8_t> Recording::encode() const {
    ByteWriter file;
    for (char c : kMagic) file.u8(static_cast<uint8_t>(c));
    file.u32(kVersion);
    // One pair of tables serves the whole file, so a later record can name strings and paths first
    // written in an earlier one, and frame records cannot be decoded out of order.
    StringsOut strings;
    ObjectsOut objects;

    ByteWriter h;
    // The header writes its strings in full, outside the tables.
    h.string(header.build);
    h.u64(header.seed);
    h.string(header.source);
    h.string(header.scene);
    h.f32(header.windowWidth);
    h.f32(header.windowHeight);
    h.varint(header.prefs.size());
    for (auto& [k, v] : header.prefs) {
        h.string(k);
        // Small negative numbers stay small: -3 becomes 5, and 3 becomes 6. decode reverses it: 5
        // >> 1 = 2, and 2 ^ -1 = -3.
        h.varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 31));  // zigzag
    }
    h.varint(header.globals.size());
    for (auto& [k, v] : header.globals) {
        h.string(k);
        h.string(v);
    }
    chunk(file, 'H', h);

    // decode refuses negative steps, so -1 matches no valid one and the first frame gets its dt
    // written. It is not reset for each record: a steady step is stored once in the file.
    double lastDt = -1.0;
    for (size_t first = 0; first < frames.size(); first += kFramesPerChunk) {
        // 600 frames make records of 256, 256 and 88, starting at 0, 256 and 512.
        const size_t n = std::min(kFramesPerChunk, frames.size() - first);
        ByteWriter f;
        f.varint(first);
        f.varint(n);
        for (size_t i = first; i < first + n; ++i) {
            const TapeFrame& fr = frames[i];
            uint8_t flags = 0;
            if (fr.dt != lastDt) flags |= kDt;
            if (!fr.entries.empty()) flags |= kEntries;
            if (fr.checkpoint) flags |= kCheckpoint;
            f.u8(flags);
            if (flags & kDt) f.f64(fr.dt);
            lastDt = fr.dt;
            f.u32(fr.hash);
            if (flags & kEntries) putEntries(f, strings, fr.entries);
            if (flags & kCheckpoint) putChanges(f, objects, fr.changes);
        }
        chunk(file, 'F', f);
    }

    // The frame count lets decode notice a lost record. finalChanges must go before finalObjects,
    // since a path new in the first is only a number in the second.
    ByteWriter e;
    e.varint(frames.size());
    e.u8(quitInFrame ? 1 : 0);
    e.string(finalHash);
    putEntries(e, strings, trailing);
    putChanges(e, objects, finalChanges);
    putChanges(e, objects, finalObjects);
    chunk(file, 'E', e);
    return file.data();
}

Recording Recording::decode(const std::vector<uint8_t>& bytes) {
    // The size is tested first, so memcmp never reads past the end of a short file.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        throw TapeFileError(0, "not a Croaktown recording (it does not start with CROAKREC)");
    ByteReader top(bytes.data(), bytes.size());
    for (size_t i = 0; i < sizeof kMagic; ++i) top.u8();
    const uint32_t version = top.u32();
    if (version != kVersion)
        throw TapeFileError(8, "a recording of format version " + std::to_string(version) +
                                   "; this build reads version " + std::to_string(kVersion) +
                                   " only");
    Recording rec;
    StringsIn strings;
    ObjectsIn objects;
    bool haveHeader = false, haveEnd = false;
    double lastDt = -1.0;
    while (!top.atEnd()) {
        const size_t at = top.offset();
        if (haveEnd) top.fail("data after the end record");
        const char tag = static_cast<char>(top.u8());
        if (tag != 'H' && tag != 'F' && tag != 'E')
            throw TapeFileError(at, std::string("unknown record '") + tag + "'");
        // True in two wrong cases: an 'H' after the header, or any other record before it.
        if ((tag == 'H') == haveHeader)
            throw TapeFileError(at, haveHeader ? "a second header" : "frames before the header");
        const uint32_t len = top.u32();
        const size_t body = top.offset();
        // The 4 is the checksum after the body. len is widened first, so with a 64-bit size_t the
        // sum cannot wrap.
        if (bytes.size() - body < static_cast<size_t>(len) + 4)
            throw TapeFileError(bytes.size(),
                                "the file is cut short: the record at byte " + std::to_string(at) +
                                    " needs " + std::to_string(len + 4) + " more bytes, " +
                                    std::to_string(bytes.size() - body) + " are left");
        const uint8_t* p = bytes.data() + body;
        ByteReader crcAt(p + len, 4, body + len);
        // Checked before any field is read, so damage is reported as such and not as some odd
        // value further in.
        if (crcAt.u32() != crc32(p, len))
            throw TapeFileError(at, "the record at this byte is damaged (its checksum differs)");
        // The third argument is where the slice starts in the file, so offsets in errors count
        // from the start of the file.
        ByteReader r(p, len, body);
        if (tag == 'H') {
            TapeHeader& h = rec.header;
            h.build = r.string();
            h.seed = r.u64();
            h.source = r.string();
            h.scene = r.string();
            h.windowWidth = r.f32();
            h.windowHeight = r.f32();
            for (size_t n = count(r, len, "preferences"); n > 0; --n) {
                std::string k = r.string();
                const uint64_t z = r.varint();
                h.prefs[k] =
                    static_cast<int>(static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1));
            }
            for (size_t n = count(r, len, "globals"); n > 0; --n) {
                std::string k = r.string();
                h.globals.emplace_back(k, r.string());
            }
            haveHeader = true;
        } else if (tag == 'F') {
            const size_t firstAt = r.offset();
            // Records must join without a gap: if the first held 256 frames, the second has to
            // begin at 256.
            if (r.varint() != rec.frames.size())
                throw TapeFileError(firstAt, "frames out of order (expected frame " +
                                                 std::to_string(rec.frames.size()) + ")");
            for (size_t n = count(r, len, "frames"); n > 0; --n) {
                TapeFrame& fr = rec.frames.emplace_back();
                const size_t flagsAt = r.offset();
                const uint8_t flags = r.u8();
                if (flags & ~(kDt | kEntries | kCheckpoint))
                    throw TapeFileError(flagsAt, "frame flags " + std::to_string(flags));
                if (flags & kDt) lastDt = r.f64();
                // lastDt still at -1 means the first frame brought no step. Writing the upper
                // bound as !(lastDt < 1e6) also turns away NaN, for which a plain comparison is
                // false.
                if (lastDt < 0 || !(lastDt < 1e6))
                    throw TapeFileError(flagsAt, "a frame with no time or a wrong one");
                fr.dt = lastDt;
                fr.hash = r.u32();
                if (flags & kEntries) fr.entries = getEntries(r, strings, len);
                fr.checkpoint = flags & kCheckpoint;
                if (fr.checkpoint) fr.changes = getChanges(r, objects, len);
            }
        } else {
            const size_t nAt = r.offset();
            if (r.varint() != rec.frames.size())
                throw TapeFileError(nAt, "the end record counts other frames than the file has");
            rec.quitInFrame = r.u8() != 0;
            rec.finalHash = r.string();
            rec.trailing = getEntries(r, strings, len);
            rec.finalChanges = getChanges(r, objects, len);
            rec.finalObjects = getChanges(r, objects, len);
            haveEnd = true;
        }
        // Leftover bytes mean that the writing and the reading of this record disagree, even
        // though the checksum fits.
        if (!r.atEnd()) r.fail("the record has bytes left over");
        top = ByteReader(bytes.data() + body + len + 4, bytes.size() - body - len - 4,
                         body + len + 4);
    }
    // A file cut exactly between two records passes the length test in the loop, so the missing
    // part is caught here.
    if (!haveHeader) top.fail("the file is cut short: no header");
    if (!haveEnd)
        top.fail("the file is cut short: no end record after frame " +
                 std::to_string(rec.frames.size()));
    return rec;
}

void Recording::write(const std::string& path) const {
    const std::vector<uint8_t> bytes = encode();
    // Written beside the target and renamed at the end, so a failed write leaves an earlier
    // recording at path as it was.
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out errors such as a full disk, and the block closes the file
        // before the rename.
        if (!out.flush()) throw std::runtime_error("cannot write " + path);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

// Throws runtime_error if the file cannot be opened; for bad contents decode throws TapeFileError.
Recording Recording::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return decode(bytes);
}

}  // namespace ct
