#pragma once
// 64-bit FNV-1a, used to name navigation caches by their content and to checksum their payload.
// Not cryptographic: it guards against stale and damaged files, not against forged ones.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

class NavHash {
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
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace platform
