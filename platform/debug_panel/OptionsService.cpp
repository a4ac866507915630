/*
 * Keeps the options of all held containers in one flat list, while each container's record lists
 * the ids of its own options. Notifications only mark options stale; Refresh later runs the
 * getters, and SetValue reads back at once. Getters, setters and actions may add or remove
 * containers while they run, so calls by id work on a copy of the definition, hold the owning
 * container alive, and look the option up again before storing anything.
 */
#include "platform/debug_panel/OptionsService.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"

namespace Orvik::DebugPanel {
namespace {

void ReportFailure(const OptionDefinition& option, const char* what, const std::exception& error)
{
    Engine::Log::Error(Engine::ContentText("Debug panel: {} of option \"{}\" in \"{}\" failed: {}",
                                           what, option.Name(), option.Category(), error.what()));
}

}  // namespace

OptionsService::~OptionsService() { Clear(); }

bool OptionsService::AddContainer(std::shared_ptr<IOptionsContainer> container)
{
    if (!container) return false;
    for (const Held& held : m_containers)
        if (held.container == container) return false;

    Held held;
    held.container = container;
    // This raw pointer points into the object that held.container owns, so it stays valid as long
    // as the record does. It is null for containers that don't notify.
    held.notifier = dynamic_cast<INotifyPropertyChanged*>(container.get());
    for (OptionDefinition& definition : container->GetOptions()) {
        // The id is taken before the first read and never handed out again, so an old id can't
        // reach a newer option.
        Option option{m_nextId++, std::move(definition)};
        held.options.push_back(option.id);
        ReadValue(option);
        m_options.push_back(std::move(option));
    }
    if (held.notifier) held.notifier->PropertyChangedEvent().Subscribe(this, &OptionsService::OnPropertyChanged);
    m_containers.push_back(std::move(held));
    return true;
}

bool OptionsService::RemoveContainer(const IOptionsContainer& container)
{
    const auto found = std::find_if(m_containers.begin(), m_containers.end(),
                                    [&](const Held& held) { return held.container.get() == &container; });
    if (found == m_containers.end()) return false;
    // The container may be released below; keep it alive until its options are gone.
    const std::shared_ptr<IOptionsContainer> keep = found->container;
    if (found->notifier) found->notifier->PropertyChangedEvent().Unsubscribe(this, &OptionsService::OnPropertyChanged);
    // The ids are moved out first because erasing the record destroys its list and invalidates
    // `found`.
    const std::vector<OptionId> ids = std::move(found->options);
    m_containers.erase(found);
    // Erasing shifts the options behind the removed ones, so Option pointers handed out earlier no
    // longer hold; ids do.
    std::erase_if(m_options, [&](const Option& option) { return std::find(ids.begin(), ids.end(), option.id) != ids.end(); });
    return true;
}

// Goes from the last container added to the first; each round removes one record, so the loop
// ends.
void OptionsService::Clear()
{
    while (!m_containers.empty()) RemoveContainer(*m_containers.back().container);
}

std::vector<std::string> OptionsService::Categories() const
{
    // Options in categories A, B, A give A, B: a linear search keeps the order of first
    // appearance.
    std::vector<std::string> categories;
    for (const Option& option : m_options)
        if (std::find(categories.begin(), categories.end(), option.definition.Category()) == categories.end())
            categories.push_back(option.definition.Category());
    return categories;
}

std::vector<const OptionsService::Option*> OptionsService::OptionsIn(std::string_view category) const
{
    std::vector<const Option*> options;
    for (const Option& option : m_options)
        if (option.definition.Category() == category) options.push_back(&option);
    return options;
}

const OptionsService::Option* OptionsService::Find(std::string_view name) const
{
    // Names may repeat across containers; the option added first wins.
    for (const Option& option : m_options)
        if (option.definition.Name() == name) return &option;
    return nullptr;
}

const OptionsService::Option* OptionsService::Get(OptionId id) const
{
    for (const Option& option : m_options)
        if (option.id == id) return &option;
    return nullptr;
}

// The const_cast is valid because m_options is not const in a non-const method; it lets both
// lookups share Get.
OptionsService::Option* OptionsService::Mutable(OptionId id) { return const_cast<Option*>(Get(id)); }

void OptionsService::Refresh()
{
    // The ids are collected before any read, since a getter may change m_options and break an
    // iteration over it. An id whose option has gone by its turn is skipped in ReadValue.
    std::vector<OptionId> stale;
    for (const Option& option : m_options)
        if (option.stale) stale.push_back(option.id);
    for (OptionId id : stale) ReadValue(id);
}

void OptionsService::ReadValue(Option& option)
{
    // Cleared before the read, so a getter that throws is not run again at each Refresh, only
    // after a new mark. The previous shownValue then stays.
    option.stale = false;
    if (option.definition.GetKind() != OptionDefinition::Kind::Enum) return;
    try {
        option.shownValue = option.definition.Read();
    } catch (const std::exception& error) {
        ReportFailure(option.definition, "reading", error);
    }
}

void OptionsService::ReadValue(OptionId id)
{
    const Option* option = Get(id);
    if (!option) return;
    // A getter may change the containers (and so this list): read through copies, store by id.
    const std::shared_ptr<IOptionsContainer> keep = OwnerOf(id);
    Option copy = *option;
    ReadValue(copy);
    // `option` may dangle once the getter has run, so the result is stored only if the id still
    // exists.
    if (Option* again = Mutable(id)) {
        again->shownValue = copy.shownValue;
        again->stale = false;
    }
}

std::shared_ptr<IOptionsContainer> OptionsService::OwnerOf(OptionId id) const
{
    for (const Held& held : m_containers)
        if (std::find(held.options.begin(), held.options.end(), id) != held.options.end()) return held.container;
    return nullptr;
}

bool OptionsService::SetValue(OptionId id, int value)
{
    const Option* option = Get(id);
    // Nothing checks that `value` belongs to a declared member; it goes to the setter as it is.
    if (!option || option->definition.GetKind() != OptionDefinition::Kind::Enum || option->definition.IsReadOnly())
        return false;
    // The setter may change the containers (and so this list): call through copies, look the option up again.
    const std::shared_ptr<IOptionsContainer> keep = OwnerOf(id);
    const OptionDefinition definition = option->definition;
    try {
        definition.Write(value);
    } catch (const std::exception& error) {
        ReportFailure(definition, "writing", error);
        // The setter may have changed the property before it threw, so the next Refresh reads it
        // again.
        if (Option* again = Mutable(id)) again->stale = true;
        return false;
    }
    // If 5 is asked for and the setter stores 3, shownValue becomes 3. The result is true even
    // when this read fails, because the write went through.
    ReadValue(id);
    return true;
}

bool OptionsService::Invoke(OptionId id)
{
    const Option* option = Get(id);
    if (!option || option->definition.GetKind() != OptionDefinition::Kind::Action) return false;
    // The action may remove its own container; the held owner and the copied definition keep the
    // running function and its target alive. No values are read afterwards, so changes made by the
    // action show up through notifications.
    const std::shared_ptr<IOptionsContainer> keep = OwnerOf(id);
    const OptionDefinition definition = option->definition;
    try {
        definition.Invoke();
    } catch (const std::exception& error) {
        ReportFailure(definition, "running", error);
        return false;
    }
    return true;
}

void OptionsService::OnPropertyChanged(INotifyPropertyChanged* sender, const PropertyChangedEventArgs& args)
{
    for (const Held& held : m_containers) {
        // Containers that don't notify have a null notifier, so a null sender would otherwise
        // match them.
        if (!sender || held.notifier != sender) continue;
        bool named = false;
        for (OptionId id : held.options) {
            Option* option = Mutable(id);
            if (option && !args.PropertyName.empty() && option->definition.Name() == args.PropertyName) {
                option->stale = true;
                named = true;
            }
        }
        // Reached without a match only when the name is empty or unknown to this container; then
        // all its options are marked.
        if (named) continue;
        for (OptionId id : held.options)
            if (Option* option = Mutable(id)) option->stale = true;
    }
}

}  // namespace Orvik::DebugPanel
