/*
 * Turns the saved achievement values into bytes and back, and moves those bytes to and from disk.
 * Encode emits a fixed sequence of records through Writer; Decode walks the same sequence through
 * Reader and compares everything that is not a value, so a change to one needs the matching change
 * in the other. WriteAtomically stores the bytes, while Read checks a file, loads it and hands it
 * to Decode.
 */
#include "game/meta/AchievementsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

namespace Orvane::Achievements::ProgressFile {
namespace {

// Record types of the format.
enum Record : uint8_t {
    // These bytes are part of the file layout: a changed number makes Decode refuse files already
    // saved.
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryArray = 7,
    MemberReference = 9,
    MessageEnd = 11,
    BinaryLibrary = 12,
};
constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr uint8_t kBinaryTypeClass = 4;
constexpr uint8_t kPrimitiveBoolean = 1;
constexpr uint8_t kPrimitiveInt32 = 8;
constexpr uint8_t kArraySingle = 0;

// Object ids inside the file. Elements count up from kFirstItemId, so three of them get 4, 5 and
// 6; it must stay above the other ids, or an element would share one.
constexpr int32_t kListId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kArrayId = 3;
constexpr int32_t kFirstItemId = 4;

constexpr std::string_view kLibraryName =
    "Orvane.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kItemName = "Orvane.Achievements.ItemValue";
constexpr std::string_view kArrayName = "Orvane.Achievements.ItemValue[]";
const std::string kListName =
    "System.Collections.Generic.List`1[[Orvane.Achievements.ItemValue, " + std::string(kLibraryName) + "]]";
constexpr std::string_view kListMembers[] = {"_items", "_size", "_version"};
// Like the type names above, these are stored in the file and compared exactly on load, so the
// spelling has to stay. Their order is the order in which an element's values follow.
constexpr std::string_view kItemMembers[] = {"current", "isCompleted", "isRewadCollect"};

class Writer {
public:
    void Byte(uint8_t b) { out.push_back(b); }
    // Low byte first on any machine: 1 becomes 01 00 00 00, and -1 becomes four FF bytes.
    void Int(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // The length goes first in groups of seven bits, lowest group first, with the top bit set
    // while more follow. 300 gives 44 with 2 still to write, so the bytes are AC 02. The do loop
    // gives an empty string its single 00 byte.
    void String(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            out.push_back(n ? static_cast<uint8_t>(b | 0x80) : b);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> out;
};

// The first failure sticks: later reads return zero, false or an empty string without moving on.
// Decode can therefore run a long row of checks and ask failed() once, but must ask before it uses
// a value.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    size_t left() const { return bytes_.size() - pos_; }
    size_t pos() const { return pos_; }

    bool Fail(std::string what) {
        // Later reasons only follow from the first, so they are dropped. A value that was read but
        // did not match is reported at the position just past it.
        if (error_.empty()) error_ = what + " at byte " + std::to_string(pos_);
        return false;
    }
    uint8_t Byte() {
        if (failed()) return 0;
        if (left() < 1) return Fail("the file ends early"), 0;
        return bytes_[pos_++];
    }
    int32_t Int() {
        if (failed()) return 0;
        if (left() < 4) return Fail("the file ends early"), 0;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[pos_++]) << (8 * i);
        return static_cast<int32_t>(u);
    }
    bool Bool() {
        uint8_t b = Byte();
        if (b > 1) Fail("a boolean that is neither 0 nor 1");
        return b == 1;
    }
    std::string String() {
        if (failed()) return {};
        uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts 0, 7, 14, 21 and 28 are all a 32-bit length can need; a sixth group would
            // shift past the width of n.
            if (shift > 28) return Fail("a string length longer than five bytes"), std::string();
            uint8_t b = Byte();
            if (failed()) return {};
            n |= static_cast<uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        // Both limits come before the string is built, so a damaged length can neither allocate
        // much nor read past the end.
        if (n > kMaxNameLength) return Fail("a name of " + std::to_string(n) + " bytes"), std::string();
        if (n > left()) return Fail("a name longer than the bytes left"), std::string();
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    void Expect(uint8_t want, const char* what) {
        uint8_t got = Byte();
        if (!failed() && got != want)
            Fail(std::string("expected ") + what + " (" + std::to_string(want) + "), found " +
                 std::to_string(got));
    }
    void ExpectInt(int32_t want, const char* what) {
        int32_t got = Int();
        if (!failed() && got != want)
            Fail(std::string("expected ") + what + " " + std::to_string(want) + ", found " +
                 std::to_string(got));
    }
    void ExpectString(std::string_view want, const char* what) {
        std::string got = String();
        if (!failed() && got != want) Fail(std::string("unexpected ") + what);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    std::string error_;
};

// Bytes every element needs at least: its reference in the array and its shortest record.
constexpr size_t kMinBytesPerItem = 5 + 1 + 8 + 4 + 2;

}  // namespace

// Writes the list, then the array its _items member refers to, then one record per element. An
// empty list still gets the list and array records, followed directly by the message end.
std::vector<uint8_t> Encode(std::span<const ItemValue> values) {
    Writer w;
    const auto n = static_cast<int32_t>(values.size());
    w.Byte(SerializedStreamHeader);
    w.Int(kListId);  // root object
    w.Int(-1);       // header id
    w.Int(1);        // major version
    w.Int(0);        // minor version

    w.Byte(BinaryLibrary);
    w.Int(kLibraryId);
    w.String(kLibraryName);

    w.Byte(SystemClassWithMembersAndTypes);
    w.Int(kListId);
    w.String(kListName);
    w.Int(3);
    for (auto m : kListMembers) w.String(m);
    // One type byte per member comes first, then the details in the same order: array name and
    // library for _items, Int32 for the two numbers.
    w.Byte(kBinaryTypeClass);
    w.Byte(kBinaryTypePrimitive);
    w.Byte(kBinaryTypePrimitive);
    w.String(kArrayName);
    w.Int(kLibraryId);
    w.Byte(kPrimitiveInt32);
    w.Byte(kPrimitiveInt32);
    w.Byte(MemberReference);
    w.Int(kArrayId);
    w.Int(n);  // _size
    w.Int(n);  // _version

    w.Byte(BinaryArray);
    w.Int(kArrayId);
    w.Byte(kArraySingle);
    w.Int(1);  // rank
    w.Int(n);  // length
    w.Byte(kBinaryTypeClass);
    w.String(kItemName);
    w.Int(kLibraryId);
    for (int32_t i = 0; i < n; ++i) {
        w.Byte(MemberReference);
        w.Int(kFirstItemId + i);
    }

    for (int32_t i = 0; i < n; ++i) {
        const ItemValue& v = values[static_cast<size_t>(i)];
        // Only the first element spells out the class; later ones point to it by id. Each later
        // element costs 20 bytes: 5 for its reference above, 1 for the tag, 8 for two ids, 4 for
        // the progress and 2 for the flags. Decode uses that sum as its lower bound.
        if (i == 0) {
            w.Byte(ClassWithMembersAndTypes);
            w.Int(kFirstItemId);
            w.String(kItemName);
            w.Int(3);
            for (auto m : kItemMembers) w.String(m);
            for (int k = 0; k < 3; ++k) w.Byte(kBinaryTypePrimitive);
            w.Byte(kPrimitiveInt32);
            w.Byte(kPrimitiveBoolean);
            w.Byte(kPrimitiveBoolean);
            w.Int(kLibraryId);
        } else {
            w.Byte(ClassWithId);
            w.Int(kFirstItemId + i);
            w.Int(kFirstItemId);  // the first element's class record
        }
        w.Int(v.current);
        w.Byte(v.isCompleted ? 1 : 0);
        w.Byte(v.isRewadCollect ? 1 : 0);
    }
    w.Byte(MessageEnd);
    // A member of a local object is not moved on return by itself; without std::move the buffer
    // would be copied.
    return std::move(w.out);
}

// On refusal the reason goes to error and no elements are returned, not even those already read.
std::optional<std::vector<ItemValue>> Decode(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() > kMaxBytes) {
        error = "the file is " + std::to_string(bytes.size()) + " bytes, more than a progress file can be";
        return std::nullopt;
    }
    Reader r(bytes);
    r.Expect(SerializedStreamHeader, "the stream header");
    r.ExpectInt(kListId, "root id");
    r.ExpectInt(-1, "header id");
    r.ExpectInt(1, "major version");
    r.ExpectInt(0, "minor version");

    r.Expect(BinaryLibrary, "the library record");
    r.ExpectInt(kLibraryId, "library id");
    r.ExpectString(kLibraryName, "library name");

    r.Expect(SystemClassWithMembersAndTypes, "the list's class record");
    r.ExpectInt(kListId, "list id");
    r.ExpectString(kListName, "list type name");
    r.ExpectInt(3, "list member count");
    for (auto m : kListMembers) r.ExpectString(m, "list member name");
    r.Expect(kBinaryTypeClass, "a class member");
    r.Expect(kBinaryTypePrimitive, "a primitive member");
    r.Expect(kBinaryTypePrimitive, "a primitive member");
    r.ExpectString(kArrayName, "array type name");
    r.ExpectInt(kLibraryId, "library id");
    r.Expect(kPrimitiveInt32, "an Int32 member");
    r.Expect(kPrimitiveInt32, "an Int32 member");
    r.Expect(MemberReference, "a reference to the elements");
    r.ExpectInt(kArrayId, "array id");
    const int32_t size = r.Int();
    r.Int();  // _version: any value

    r.Expect(BinaryArray, "the element array");
    r.ExpectInt(kArrayId, "array id");
    r.Expect(kArraySingle, "a single-dimension array");
    r.ExpectInt(1, "array rank");
    r.ExpectInt(size, "array length equal to the list size");
    // Asked before size is used: after a failed read it may be a 0 that only looks like an empty
    // list.
    if (r.failed()) return error = r.error(), std::nullopt;
    if (size < 0 || static_cast<size_t>(size) > kMaxRecords) {
        error = "a list of " + std::to_string(size) + " records";
        return std::nullopt;
    }
    const auto n = static_cast<size_t>(size);
    // Refuses a count the remaining bytes cannot hold before memory is reserved for it. With 100
    // bytes left, at most 5 elements pass. The bound is loose, since the bytes left still include
    // names and the message end.
    if (n > r.left() / kMinBytesPerItem) {
        error = "a list of " + std::to_string(size) + " records in " + std::to_string(r.left()) + " bytes";
        return std::nullopt;
    }
    r.Expect(kBinaryTypeClass, "a class element type");
    r.ExpectString(kItemName, "element type name");
    r.ExpectInt(kLibraryId, "library id");
    for (size_t i = 0; i < n && !r.failed(); ++i) {
        r.Expect(MemberReference, "an element reference");
        r.ExpectInt(kFirstItemId + static_cast<int32_t>(i), "element id");
    }

    std::vector<ItemValue> values;
    values.reserve(n);
    for (size_t i = 0; i < n && !r.failed(); ++i) {
        if (i == 0) {
            r.Expect(ClassWithMembersAndTypes, "the element class record");
            r.ExpectInt(kFirstItemId, "element id");
            r.ExpectString(kItemName, "element type name");
            r.ExpectInt(3, "element member count");
            for (auto m : kItemMembers) r.ExpectString(m, "element member name");
            for (int k = 0; k < 3; ++k) r.Expect(kBinaryTypePrimitive, "a primitive member");
            r.Expect(kPrimitiveInt32, "an Int32 member");
            r.Expect(kPrimitiveBoolean, "a Boolean member");
            r.Expect(kPrimitiveBoolean, "a Boolean member");
            r.ExpectInt(kLibraryId, "library id");
        } else {
            r.Expect(ClassWithId, "an element record");
            r.ExpectInt(kFirstItemId + static_cast<int32_t>(i), "element id");
            r.ExpectInt(kFirstItemId, "element class id");
        }
        ItemValue v;
        v.current = r.Int();
        v.isCompleted = r.Bool();
        v.isRewadCollect = r.Bool();
        // Of the element's values only the progress has a range; whether the flags agree with it
        // is not checked.
        if (!r.failed() && v.current < 0) r.Fail("a negative progress");
        values.push_back(v);
    }
    r.Expect(MessageEnd, "the message end");
    if (!r.failed() && r.left() != 0) r.Fail(std::to_string(r.left()) + " bytes after the message end");
    if (r.failed()) return error = r.error(), std::nullopt;
    return values;
}

bool WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     const std::function<bool()>& beforeRename) {
    // The temporary file sits in the same folder because a rename replaces its target in one step
    // only within one file system.
    auto temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    // A write may take fewer bytes than asked, so the loop goes on from done; a call interrupted
    // by a signal is repeated.
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
        done += static_cast<size_t>(w);
    }
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // on incomplete contents. The close runs even when fsync failed, so the descriptor is released
    // either way.
    bool synced = ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    std::error_code ec;
    if (!synced || !closed) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (beforeRename && !beforeRename()) return false;  // as if the game stopped here
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

ReadResult Read(const std::filesystem::path& path) {
    ReadResult result;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return result;
    // Shared end of the refusals below. If the rename fails, the file stays where it is and
    // keptAside stays empty.
    auto refuse = [&](std::string why) {
        result.status = ReadStatus::Refused;
        result.error = std::move(why);
        auto aside = path;
        aside += ".bad";
        std::error_code moveError;
        std::filesystem::rename(path, aside, moveError);
        if (!moveError) result.keptAside = aside;
        return result;
    };
    if (!std::filesystem::is_regular_file(path, ec)) return refuse("it is not a regular file");
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return refuse("its size cannot be read");
    // Tested before the buffer is allocated. An empty file passes here and is refused by Decode,
    // which finds no header byte.
    if (size > kMaxBytes)
        return refuse("it is " + std::to_string(size) + " bytes, more than a progress file can be");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return refuse("it cannot be read");
    std::string error;
    auto values = Decode(bytes, error);
    if (!values) return refuse(error);
    result.status = ReadStatus::Ok;
    result.values = std::move(*values);
    return result;
}

}  // namespace Orvane::Achievements::ProgressFile
