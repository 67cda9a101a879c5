// TByteBuilder: little-endian record bytes built field by field by hand, for tests of record readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// TSelf is the builder that adds fields of its own records, so that chains keep its type.
template <typename TSelf>
class TByteBuilder {
public:
    template <typename T>
    TSelf& Value(T value)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        m_bytes.insert(m_bytes.end(), raw, raw + sizeof(T));
        return Self();
    }
    TSelf& Int(int32_t n) { return Value(n); }
    TSelf& UInt(uint32_t n) { return Value(n); }
    TSelf& Ints(std::initializer_list<int32_t> values)
    {
        for (int32_t n : values) Int(n);
        return Self();
    }
    TSelf& Short(int16_t n) { return Value(n); }
    TSelf& Byte(uint8_t n) { return Value(n); }
    TSelf& Float(float f) { return Value(f); }
    TSelf& Double(double d) { return Value(d); }
    TSelf& Zeros(size_t n)
    {
        m_bytes.insert(m_bytes.end(), n, 0);
        return Self();
    }
    // The text's bytes and its zero byte.
    TSelf& Text(const std::string& text)
    {
        Raw(text);
        m_bytes.push_back(0);
        return Self();
    }
    // The text's bytes without a zero.
    TSelf& Raw(const std::string& raw)
    {
        m_bytes.insert(m_bytes.end(), raw.begin(), raw.end());
        return Self();
    }
    TSelf& Append(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return Self();
    }

    size_t size() const { return m_bytes.size(); }
    operator Bytes() const { return m_bytes; }
    Bytes Get() const { return m_bytes; }

private:
    TSelf& Self() { return static_cast<TSelf&>(*this); }

    Bytes m_bytes;
};

// The builder of plain fields.
class CByteBuilder : public TByteBuilder<CByteBuilder> {};
