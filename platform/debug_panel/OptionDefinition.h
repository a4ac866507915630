#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/EnumTraits.h"

namespace Orvik::DebugPanel {

/// One option of an options container: an enumeration property shown as a choice of its members, or
/// an action shown as a button; each under a category name. The functions call back into the
/// container, so a definition is valid only while its container lives.
class OptionDefinition {
public:
    enum class Kind { Enum, Action };

    /// A member of an enumeration option: its name and integer value.
    struct Member {
        std::string name;
        int value = 0;
        bool operator==(const Member&) const = default;
    };

    /// An action: `invoke` runs when the tester presses it.
    static OptionDefinition MakeAction(std::string name, std::string category, std::function<void()> invoke);
    /// An enumeration property given as integers; `write` may be empty for a read-only option.
    static OptionDefinition MakeEnum(std::string name, std::string category, std::vector<Member> members,
                                     std::function<int()> read, std::function<void(int)> write);
    /// An enumeration property of type E, whose members are the names declared with ENGINE_ENUM_NAMES.
    template <class E>
    static OptionDefinition MakeEnum(std::string name, std::string category, std::function<E()> read,
                                     std::function<void(E)> write);

    const std::string& Name() const { return m_name; }
    const std::string& Category() const { return m_category; }
    Kind GetKind() const { return m_kind; }
    /// The members of an enumeration option in declaration order (empty for an action).
    const std::vector<Member>& Members() const { return m_members; }
    /// True for an enumeration option without a setter.
    bool IsReadOnly() const { return m_kind == Kind::Enum && !m_write; }

    /// Reads the property now (0 when there is no reader).
    int Read() const { return m_read ? m_read() : 0; }
    /// Writes the property through its setter; does nothing for read-only options.
    void Write(int value) const
    {
        if (m_write) m_write(value);
    }
    /// Runs the action; does nothing for enumeration options.
    void Invoke() const
    {
        if (m_invoke) m_invoke();
    }
    /// The name of the member with `value`, or the value in decimal when no member has it.
    std::string MemberName(int value) const;

private:
    OptionDefinition(std::string name, std::string category, Kind kind)
        : m_name(std::move(name)), m_category(std::move(category)), m_kind(kind)
    {
    }

    std::string m_name;
    std::string m_category;
    Kind m_kind = Kind::Action;
    std::vector<Member> m_members;
    std::function<int()> m_read;
    std::function<void(int)> m_write;
    std::function<void()> m_invoke;
};

template <class E>
OptionDefinition OptionDefinition::MakeEnum(std::string name, std::string category, std::function<E()> read,
                                            std::function<void(E)> write)
{
    static_assert(std::is_enum_v<E>, "an enumeration option needs an enum type");
    static_assert(Engine::EnumTraits<E>::HasNames, "declare the member names with ENGINE_ENUM_NAMES");
    std::vector<Member> members;
    for (const auto& [value, memberName] : Engine::EnumTraits<E>::Values)
        members.push_back({std::string(memberName), static_cast<int>(value)});
    std::function<int()> readInt;
    if (read) readInt = [read = std::move(read)] { return static_cast<int>(read()); };
    std::function<void(int)> writeInt;
    if (write) writeInt = [write = std::move(write)](int value) { write(static_cast<E>(value)); };
    return MakeEnum(std::move(name), std::move(category), std::move(members), std::move(readInt), std::move(writeInt));
}

}  // namespace Orvik::DebugPanel
