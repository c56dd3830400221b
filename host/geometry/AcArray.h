#pragma once
#include <algorithm>
#include <vector>

// The host's dynamic array: a thin layer over std::vector with the host's
// member names.  Indices are int, as in the host API.
template <typename T>
class AcArray
{
public:
    AcArray() = default;
    explicit AcArray(int physicalLength) { m_items.reserve(physicalLength > 0 ? physicalLength : 0); }

    int length() const { return static_cast<int>(m_items.size()); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return m_items.empty(); }

    // Index of the appended element, as the host returns it.
    int append(const T& value)
    {
        m_items.push_back(value);
        return length() - 1;
    }
    AcArray& append(const AcArray& other)
    {
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return *this;
    }
    AcArray& insertAt(int index, const T& value)
    {
        m_items.insert(m_items.begin() + index, value);
        return *this;
    }
    AcArray& removeAt(int index)
    {
        m_items.erase(m_items.begin() + index);
        return *this;
    }
    AcArray& removeFirst() { return removeAt(0); }
    AcArray& removeLast()
    {
        m_items.pop_back();
        return *this;
    }
    AcArray& removeAll()
    {
        m_items.clear();
        return *this;
    }
    // Growing fills with default values; shrinking drops the tail.
    AcArray& setLogicalLength(int n)
    {
        m_items.resize(n > 0 ? n : 0);
        return *this;
    }
    AcArray& setAt(int index, const T& value)
    {
        m_items[index] = value;
        return *this;
    }
    AcArray& reverse()
    {
        std::reverse(m_items.begin(), m_items.end());
        return *this;
    }

    T& at(int index) { return m_items[index]; }
    const T& at(int index) const { return m_items[index]; }
    T& operator[](int index) { return m_items[index]; }
    const T& operator[](int index) const { return m_items[index]; }
    T& first() { return m_items.front(); }
    const T& first() const { return m_items.front(); }
    T& last() { return m_items.back(); }
    const T& last() const { return m_items.back(); }

    bool contains(const T& value, int start = 0) const { return find(value, start) >= 0; }
    // Index of the first element equal to value at or after start, or -1.
    int find(const T& value, int start = 0) const
    {
        for (int i = start < 0 ? 0 : start; i < length(); ++i)
            if (m_items[i] == value)
                return i;
        return -1;
    }

    T* asArrayPtr() { return m_items.data(); }
    const T* asArrayPtr() const { return m_items.data(); }
    typename std::vector<T>::iterator begin() { return m_items.begin(); }
    typename std::vector<T>::iterator end() { return m_items.end(); }
    typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<T> m_items;
};
