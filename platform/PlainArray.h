#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A growable array of plain values (copied as bytes) whose block grows with realloc. A long
// block is moved by remapping its pages rather than copied into fresh memory, so a list filled
// row by row touches each page of its columns once, not again at every doubling.
template <typename T> class PlainArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    PlainArray() = default;
    PlainArray(const PlainArray &other) { *this = other; }
    PlainArray(PlainArray &&other) noexcept { swap(other); }
    ~PlainArray() { std::free(m_data); }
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

    void reserve(size_t capacity)
    {
        if (capacity <= m_capacity)
            return;
        void *grown = std::realloc(m_data, capacity * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        m_data = static_cast<T *>(grown);
        m_capacity = capacity;
    }
    void push_back(const T &value)
    {
        if (m_size == m_capacity)
            reserve(std::max<size_t>(16, m_capacity * 2));
        copyIn(&value, 1, m_size);
        ++m_size;
    }
    // Keeps the block: a list emptied is usually filled again at once.
    void clear() { m_size = 0; }
    void resize(size_t size, const T &value = T())
    {
        reserve(size);
        for (size_t i = m_size; i < size; ++i)
            copyIn(&value, 1, i);
        m_size = size;
    }
    void erase(T *first, T *last)
    {
        std::memmove(static_cast<void *>(first), last, static_cast<size_t>(end() - last) * sizeof(T));
        m_size -= static_cast<size_t>(last - first);
    }
    void erase(T *at) { erase(at, at + 1); }

private:
    void copyIn(const T *from, size_t count, size_t at)
    {
        if (count > 0)
            std::memcpy(static_cast<void *>(m_data + at), from, count * sizeof(T));
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
