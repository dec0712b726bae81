#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

// Blocks of a megabyte or more for long arrays: mapped on their own, aligned to and asked for in
// huge pages where the system has them, so that filling one costs a page fault every 2 MB
// rather than every 4 KB. Throws std::bad_alloc when there is no memory.
namespace LargeBlock {
constexpr size_t Threshold = size_t(1) << 20;
// A block of at least `bytes`; `length` is what was mapped, all of it usable.
void *allocate(size_t bytes, size_t &length);
void release(void *block, size_t length);
} // namespace LargeBlock

// A growable array of plain values (copied as bytes). A short block grows with realloc, which
// moves a long one by remapping its pages rather than copying it into fresh memory; from a
// megabyte on, the block is a LargeBlock. As with std::vector, a value given to push_back,
// resize or append may be one of the array's own, even when the block moves as it grows.
template <typename T> class PlainArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    PlainArray() = default;
    PlainArray(const PlainArray &other) { *this = other; }
    PlainArray(PlainArray &&other) noexcept { swap(other); }
    ~PlainArray() { releaseBlock(); }
    PlainArray &operator=(const PlainArray &other)
    {
        if (this != &other) {
            clear();
            reserve(other.m_size);
            copyIn(other.m_data, other.m_size, 0);
            m_size = other.m_size;
        }
        return *this;
    }
    PlainArray &operator=(PlainArray &&other) noexcept
    {
        swap(other);
        return *this;
    }
    void swap(PlainArray &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_mappedLength, other.m_mappedLength);
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T *begin() { return m_data; }
    T *end() { return m_data + m_size; }
    const T *begin() const { return m_data; }
    const T *end() const { return m_data + m_size; }
    T &operator[](size_t i) { return m_data[i]; }
    const T &operator[](size_t i) const { return m_data[i]; }

    size_t capacity() const { return m_capacity; }
    void reserve(size_t capacity)
    {
        if (capacity <= m_capacity)
            return;
        const size_t bytes = capacity * sizeof(T);
        if (bytes < LargeBlock::Threshold && m_mappedLength == 0) {
            void *grown = std::realloc(m_data, bytes);
            if (!grown)
                throw std::bad_alloc();
            m_data = static_cast<T *>(grown);
            m_capacity = capacity;
            return;
        }
        size_t length = 0;
        T *block = static_cast<T *>(LargeBlock::allocate(bytes, length));
        if (m_size > 0)
            std::memcpy(static_cast<void *>(block), m_data, m_size * sizeof(T));
        releaseBlock();
        m_data = block;
        m_capacity = length / sizeof(T);
        m_mappedLength = length;
    }
    void push_back(const T &value)
    {
        // Taken before the block can move: the value may live in it.
        const T copy = value;
        if (m_size == m_capacity)
            reserve(std::max<size_t>(16, m_capacity * 2));
        copyIn(&copy, 1, m_size);
        ++m_size;
    }
    // Keeps the block: a list emptied is usually filled again at once.
    void clear() { m_size = 0; }
    void resize(size_t size, const T &value = T())
    {
        const T copy = value;
        reserve(size);
        for (size_t i = m_size; i < size; ++i)
            copyIn(&copy, 1, i);
        m_size = size;
    }
    void erase(T *first, T *last)
    {
        std::memmove(static_cast<void *>(first), last, static_cast<size_t>(end() - last) * sizeof(T));
        m_size -= static_cast<size_t>(last - first);
    }
    void erase(T *at) { erase(at, at + 1); }
    void append(const T *values, size_t count)
    {
        // Values of the array itself are found again in the block it has after growing.
        const std::less<const T *> before;
        const bool own = m_size > 0 && !before(values, m_data) && before(values, m_data + m_size);
        const size_t offset = own ? static_cast<size_t>(values - m_data) : 0;
        if (m_size + count > m_capacity)
            reserve(std::max(m_size + count, 2 * m_capacity));
        copyIn(own ? m_data + offset : values, count, m_size);
        m_size += count;
    }

private:
    void copyIn(const T *from, size_t count, size_t at)
    {
        if (count > 0)
            std::memcpy(static_cast<void *>(m_data + at), from, count * sizeof(T));
    }

    void releaseBlock()
    {
        if (m_mappedLength > 0)
            LargeBlock::release(m_data, m_mappedLength);
        else
            std::free(m_data);
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_mappedLength = 0; // a LargeBlock's length; 0: the block is malloc's
};
