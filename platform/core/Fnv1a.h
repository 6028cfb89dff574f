#pragma once
// 64-bit FNV-1a over bytes: names navigation caches by their content, checksums their payload, and
// fingerprints worlds in the determinism checks. Not cryptographic: it tells stale, damaged or
// diverging data apart, not forged data.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace platform {

class Fnv1a {
public:
    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
    }
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&value, sizeof(T));
    }
    // The length first, so "ab" + "c" and "a" + "bc" differ.
    void AddText(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace platform
