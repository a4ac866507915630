#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A JSON document read once into one flat array of entries, for code that only reads a document and
/// walks it once (a model's layout, say): no value is allocated on its own, so reading and dropping
/// the document costs a fraction of a nlohmann::json. Filled by TryParseJson (JsonText.h), which takes
/// exactly the texts the one-pass reader takes and reads every number to the same kind.
///
/// An object keeps its members as written: a key given twice is there twice, and Find gives the later
/// one, as the library's parser keeps the later value.
class JsonTape {
public:
    enum class Kind : std::uint8_t { Null, False, True, Unsigned, Signed, Double, String, Array, Object };

    class Value;

    /// The document's value; a null one while nothing has been read.
    Value Root() const;

    /// One entry: a value, or an object member's key (a String, its value right after it). `end` is
    /// the index past the value's last entry; `count` the elements or members of an array or object.
    struct Entry {
        /// Where a string's characters lie in the tape's buffer.
        struct Span {
            std::uint32_t offset, length;
        };
        Kind kind = Kind::Null;
        std::uint32_t count = 0;
        std::uint32_t end = 0;
        union {
            std::uint64_t whole;
            std::int64_t negative;
            double fraction;
            Span text;
        };
        Entry() : whole(0) {}
    };

private:
    friend bool TryParseJson(std::string_view text, JsonTape& out, int maxDepth);

    std::vector<Entry> m_entries;
    /// Every string's characters, keys' too, one after the other.
    std::string m_strings;
};

/// A value in a JsonTape: a view, cheap to copy, valid while the tape is neither destroyed, moved nor
/// read into again.
class JsonTape::Value {
public:
    Value() = default;

    Kind GetKind() const { return Get().kind; }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::False || GetKind() == Kind::True; }
    bool IsNumber() const { return GetKind() == Kind::Unsigned || GetKind() == Kind::Signed || GetKind() == Kind::Double; }
    /// A number written without a fraction or an exponent that fits 64 bits.
    bool IsInteger() const { return GetKind() == Kind::Unsigned || GetKind() == Kind::Signed; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    bool Bool() const { return GetKind() == Kind::True; }
    /// A whole number as a signed one (past INT64_MAX it wraps, as nlohmann's get<std::int64_t>()); a
    /// fraction cut toward zero (beyond 64 bits, the nearest end of the range); 0 for anything else.
    std::int64_t Integer() const;
    /// Any number as a double; 0 for anything else.
    double Number() const;
    /// A string's characters (empty for anything else), valid as long as the tape.
    std::string_view String() const
    {
        const Entry& e = Get();
        return e.kind == Kind::String ? std::string_view(m_tape->m_strings.data() + e.text.offset, e.text.length) : std::string_view();
    }

    /// Elements of an array, members of an object; 0 for anything else.
    std::size_t Size() const { return IsArray() || IsObject() ? Get().count : 0; }
    /// Element `index` of an array (a walk over the elements before it); null past the end.
    Value operator[](std::size_t index) const;
    /// The later member called `key` of an object; nothing when there is none (or this is no object).
    std::optional<Value> Find(std::string_view key) const
    {
        if (!IsObject()) return std::nullopt;
        std::optional<Value> found;
        for (Iterator it = begin(), last = end(); it != last; ++it)
            if (it.Key() == key) found = *it;
        return found;
    }

    /// The elements of an array, or the values of an object's members, in order.
    class Iterator {
    public:
        Value operator*() const { return Value(m_tape, m_index); }
        Iterator& operator++()
        {
            // Past this value's entries; for a member, past the next member's key too.
            m_index = m_tape->m_entries[m_index].end + (m_members ? 1u : 0u);
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }
        /// The member's key, while walking an object.
        std::string_view Key() const { return m_members ? Value(m_tape, m_index - 1).String() : std::string_view(); }

    private:
        friend class Value;
        Iterator(const JsonTape* tape, std::uint32_t index, bool members) : m_tape(tape), m_index(index), m_members(members) {}
        const JsonTape* m_tape = nullptr;
        std::uint32_t m_index = 0;  // the element, or the member's value
        bool m_members = false;
    };
    Iterator begin() const
    {
        if (IsArray()) return Iterator(m_tape, m_index + 1, false);
        if (IsObject()) return Iterator(m_tape, m_index + 2, true);
        return end();
    }
    Iterator end() const
    {
        if (IsArray()) return Iterator(m_tape, Get().end, false);
        if (IsObject()) return Iterator(m_tape, Get().end + 1, true);
        return Iterator(m_tape, m_index, false);
    }

private:
    friend class JsonTape;
    Value(const JsonTape* tape, std::uint32_t index) : m_tape(tape), m_index(index) {}
    const Entry& Get() const { return m_tape ? m_tape->m_entries[m_index] : Null(); }
    static const Entry& Null();

    const JsonTape* m_tape = nullptr;
    std::uint32_t m_index = 0;
};

}  // namespace Engine
