#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_panel/IOptionsContainer.h"
#include "platform/debug_panel/INotifyPropertyChanged.h"
#include "platform/debug_panel/OptionDefinition.h"

namespace Orvik::DebugPanel {

/// The options page's model: the options of every container added, grouped by category, with the
/// values the page shows. Main thread only.
///
/// - A shown value is read from its property when the container is added and again at the next
///   Refresh after a property-changed notification from its container. A notification names a
///   property; when no option of that container has the name (or the name is empty) every option of
///   the container is read again, so a container that notifies under another name still shows the truth.
/// - SetValue writes through the container's setter and then reads the property back, so the page
///   shows what the property holds, not what was asked for.
/// - A setter, getter or action that throws is reported as an error line naming the option; the
///   page goes on.
class OptionsService {
public:
    /// Identifies one option for as long as its container is held; ids are never reused.
    using OptionId = std::uint32_t;

    /// One option as the page shows it.
    struct Option {
        OptionId id = 0;
        OptionDefinition definition;
        /// The value last read from the property (enumeration options).
        int shownValue = 0;
        /// A notification asked for the value to be read again at the next Refresh.
        bool stale = true;
    };

    OptionsService() = default;
    ~OptionsService();
    OptionsService(const OptionsService&) = delete;
    OptionsService& operator=(const OptionsService&) = delete;

    /// Adds a container, takes its options and subscribes to its notifications; the service holds it
    /// until it is removed. False (and nothing changes) for null or for a container already added.
    bool AddContainer(std::shared_ptr<IOptionsContainer> container);
    /// Unsubscribes from the container, drops its options and releases it; false when it wasn't added.
    bool RemoveContainer(const IOptionsContainer& container);
    /// Removes every container.
    void Clear();
    std::size_t ContainerCount() const { return m_containers.size(); }
    /// The first container of type T, or nullptr.
    template <class T>
    T* FindContainer() const;

    /// The categories, in the order their first option was added.
    std::vector<std::string> Categories() const;
    /// The options of a category in the order they were added. Pointers last until the next change of
    /// the containers.
    std::vector<const Option*> OptionsIn(std::string_view category) const;
    /// Every option in the order added.
    const std::vector<Option>& AllOptions() const { return m_options; }
    /// The first option with this name, or nullptr.
    const Option* Find(std::string_view name) const;
    /// The option with this id, or nullptr.
    const Option* Get(OptionId id) const;

    /// Reads again the values that notifications marked; called each time the page is shown.
    void Refresh();
    /// Writes an enumeration option through its setter and reads it back; false when there is no such
    /// writable option or the setter threw.
    bool SetValue(OptionId id, int value);
    /// Runs an action; false when there is no such action or it threw.
    bool Invoke(OptionId id);

private:
    struct Held {
        std::shared_ptr<IOptionsContainer> container;
        INotifyPropertyChanged* notifier = nullptr;
        std::vector<OptionId> options;
    };

    void OnPropertyChanged(INotifyPropertyChanged* sender, const PropertyChangedEventArgs& args);
    Option* Mutable(OptionId id);
    void ReadValue(Option& option);
    void ReadValue(OptionId id);
    std::shared_ptr<IOptionsContainer> OwnerOf(OptionId id) const;

    std::vector<Held> m_containers;
    std::vector<Option> m_options;
    OptionId m_nextId = 1;
};

template <class T>
T* OptionsService::FindContainer() const
{
    for (const Held& held : m_containers)
        if (auto* found = dynamic_cast<T*>(held.container.get())) return found;
    return nullptr;
}

}  // namespace Orvik::DebugPanel
