/*
 * Packs the tiles of a navigation mesh into one checksummed file and unpacks them again. The
 * layout is a 24-byte header (magic, version, tile count, content hash), then each tile as a
 * 32-bit length and its bytes, then a 64-bit FNV-1a checksum of everything before it. Write and
 * Read must keep the same order and field widths, and a change to either calls for a new format
 * version. Read hands tiles over only after the last check has passed, so on failure the caller's
 * list is empty and the error text says why.
 */
#include "platform/nav/NavCacheFile.h"

#include <spdlog/fmt/fmt.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "platform/core/Fnv1a.h"

namespace platform {

namespace {

constexpr char kMagic[8] = {'O', 'N', 'A', 'V', 'T', 'I', 'L', 'E'};
// A level's cache is a few megabytes at most; anything far larger is not ours.
constexpr uintmax_t kMaxFileBytes = 256ull << 20;

// Appends the value's raw bytes in the machine's own byte order, so T must be a plain, trivially
// copyable type.
template <class T>
void Put(std::vector<unsigned char>& out, T value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

// A cursor over the loaded bytes that refuses to step past the end. A failed read leaves the
// position where it was.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& value) {
        // Since pos_ never exceeds the size, this subtraction cannot wrap, whereas adding a large
        // length to pos_ could.
        if (bytes_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool Take(size_t n, std::span<const unsigned char>& out) {
        if (bytes_.size() - pos_ < n) return false;
        // This is a view into the loaded bytes, not a copy, so it is valid only while they live.
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }
    size_t pos() const { return pos_; }

private:
    std::span<const unsigned char> bytes_;
    size_t pos_ = 0;
};

}  // namespace

std::filesystem::path NavCacheFile::PathFor(const std::filesystem::path& dir, uint64_t hash) {
    return dir / fmt::format("{:016x}.navcache", hash);
}

bool NavCacheFile::Read(const std::filesystem::path& file, uint64_t hash, std::vector<Tile>& tiles,
                        std::string& error) {
    tiles.clear();
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "no cache file";
        return false;
    }
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (size > kMaxFileBytes) {
        error = fmt::format("file of {} bytes is larger than any cache", size);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "could not be read";
        return false;
    }
    if (bytes.size() < sizeof(uint64_t)) {
        error = "truncated";
        return false;
    }
    // The checksum takes the last 8 bytes. Two tiles of 100 and 50 bytes make a file of 24 + 104 +
    // 54 + 8 = 190 bytes, with a body of 182.
    const size_t bodySize = bytes.size() - sizeof(uint64_t);
    Reader r(bytes);
    char magic[8];
    uint32_t version = 0;
    uint32_t count = 0;
    uint64_t storedHash = 0;
    if (!r.Get(magic) || !r.Get(version) || !r.Get(count) || !r.Get(storedHash)) {
        error = "truncated header";
        return false;
    }
    if (std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) {
        error = "not a navigation cache";
        return false;
    }
    if (version != kFormatVersion) {
        error = fmt::format("format {} where {} was expected", version, kFormatVersion);
        return false;
    }
    if (storedHash != hash) {
        error = fmt::format("made for content {:016x}", storedHash);
        return false;
    }
    std::vector<Tile> read;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t tileSize = 0;
        std::span<const unsigned char> data;
        // The limit is the body, not the file, so a tile cannot run into the checksum. A length
        // field that itself strayed into the checksum is caught too, as the position is then
        // already past the body.
        if (!r.Get(tileSize) || r.pos() + tileSize > bodySize || !r.Take(tileSize, data)) {
            error = fmt::format("truncated at tile {} of {}", i, count);
            return false;
        }
        read.emplace_back(data.begin(), data.end());
    }
    if (r.pos() != bodySize) {
        error = "unexpected bytes after the last tile";
        return false;
    }
    uint64_t checksum = 0;
    // This cannot fail: the position is exactly at the body's end and 8 bytes remain.
    r.Get(checksum);
    Fnv1a h;
    h.AddBytes(bytes.data(), bodySize);
    if (h.value() != checksum) {
        error = "checksum mismatch (damaged file)";
        return false;
    }
    tiles = std::move(read);
    return true;
}

bool NavCacheFile::Write(const std::filesystem::path& file, uint64_t hash,
                         const std::vector<std::span<const unsigned char>>& tiles, std::string& error) {
    std::vector<unsigned char> out;
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    Put(out, kFormatVersion);
    Put(out, static_cast<uint32_t>(tiles.size()));
    Put(out, hash);
    for (std::span<const unsigned char> tile : tiles) {
        Put(out, static_cast<uint32_t>(tile.size()));
        out.insert(out.end(), tile.begin(), tile.end());
    }
    Fnv1a h;
    h.AddBytes(out.data(), out.size());
    Put(out, h.value());

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = fmt::format("cannot create {}: {}", file.parent_path().string(), ec.message());
        return false;
    }
    // Named per process, so two games sharing a profile never write into the same temporary file.
    std::filesystem::path temp = file;
    temp += fmt::format(".{}.tmp", ::getpid());
    {
        std::ofstream o(temp, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        // Flushing here brings buffered write errors out before the stream state is tested.
        o.flush();
        if (!o) {
            error = fmt::format("cannot write {}", temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The stream's scope has ended, so the temporary file is closed before it is moved. It sits in
    // the target's directory, which keeps the rename within one file system.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = fmt::format("cannot move {} into place: {}", temp.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
