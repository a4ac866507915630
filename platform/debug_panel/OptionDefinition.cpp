/*
 * Builds the two kinds of option by filling only the functions that kind uses. The others stay
 * empty, which makes Read give 0 and Write and Invoke do nothing on the wrong kind.
 */
#include "platform/debug_panel/OptionDefinition.h"

namespace Orvik::DebugPanel {

OptionDefinition OptionDefinition::MakeAction(std::string name, std::string category, std::function<void()> invoke)
{
    OptionDefinition option(std::move(name), std::move(category), Kind::Action);
    option.m_invoke = std::move(invoke);
    return option;
}

OptionDefinition OptionDefinition::MakeEnum(std::string name, std::string category, std::vector<Member> members,
                                            std::function<int()> read, std::function<void(int)> write)
{
    OptionDefinition option(std::move(name), std::move(category), Kind::Enum);
    option.m_members = std::move(members);
    option.m_read = std::move(read);
    option.m_write = std::move(write);
    return option;
}

std::string OptionDefinition::MemberName(int value) const
{
    // The first match wins when two members share a value; 7 without a member gives "7".
    for (const Member& member : m_members)
        if (member.value == value) return member.name;
    return std::to_string(value);
}

}  // namespace Orvik::DebugPanel
