/*
 * Supplies the option containers used by the panel tests: one with enumeration properties, an
 * action and change notifications, and one with a single action and no notifications. GetOptions
 * hands out closures that call back into the container, so a value picked in the panel ends in
 * SetMode, which counts the call, may throw or clamp, and then notifies. Tests steer this through
 * the public fields and read the counters afterwards.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/EnumTraits.h"
#include "platform/debug_panel/INotifyPropertyChanged.h"
#include "platform/debug_panel/IOptionsContainer.h"

namespace Orvik::DebugPanel::Testing {

// The gaps keep a member's value apart from its position, so code that mixes up the two fails the
// tests.
enum class Speed { Slow = 0, Normal = 5, Fast = 9 };

/// An options container with two enumeration properties and an action, counting reads and calls.
/// Writes notify under `notifyName` (the property's own name unless a test changes it).
class TestContainer : public IOptionsContainer, public INotifyPropertyChanged {
public:
    // The option's getter comes through here and is counted; a test that looks at the field itself
    // leaves the count alone.
    Speed Mode() const
    {
        ++reads;
        return mode;
    }
    void SetMode(Speed value)
    {
        // Counted before the throw, so a failed write still shows as an attempt.
        ++writes;
        if (throwOnWrite) throw std::runtime_error("no writes today");
        // A setter may refuse values: Fast is kept at Normal.
        mode = value == Speed::Fast && clampFast ? Speed::Normal : value;
        // Raised after the assignment, so a handler that looks at the property finds the new
        // value.
        Notify(notifyName);
    }
    void Notify(const std::string& name) { PropertyChanged.Invoke(this, PropertyChangedEventArgs{name}); }

    std::vector<OptionDefinition> GetOptions() override
    {
        // The closures hold a plain this pointer, so they may run only while the container lives.
        // The category fields are read at this point, so a test has to set them before it adds the
        // container.
        return {
            OptionDefinition::MakeEnum<Speed>("Mode", category, [this] { return Mode(); }, [this](Speed v) { SetMode(v); }),
            OptionDefinition::MakeEnum<Speed>("Other", otherCategory, [this] { return other; }, {}),
            OptionDefinition::MakeAction("Go", category, [this] {
                ++actions;
                if (throwOnAction) throw std::runtime_error("broken action");
            }),
        };
    }
    PropertyChangedSink PropertyChangedEvent() override { return PropertyChanged.GetSink(); }

    PropertyChangedEventHandler PropertyChanged;
    Speed mode = Speed::Normal;
    Speed other = Speed::Slow;
    std::string category = "Driving";
    std::string otherCategory = "Extras";
    std::string notifyName = "Mode";
    bool clampFast = false;
    bool throwOnWrite = false;
    bool throwOnAction = false;
    mutable int reads = 0;
    int writes = 0;
    int actions = 0;
};

/// A container without notifications.
class QuietContainer : public IOptionsContainer {
public:
    std::vector<OptionDefinition> GetOptions() override
    {
        return {OptionDefinition::MakeAction("Ping", "Extras", [this] { ++pings; })};
    }
    int pings = 0;
};

}  // namespace Orvik::DebugPanel::Testing

// Stands at global scope with full names. These texts are the member names that the options offer
// and the tests compare.
ENGINE_ENUM_NAMES(Orvik::DebugPanel::Testing::Speed, {Orvik::DebugPanel::Testing::Speed::Slow, "Slow"},
                  {Orvik::DebugPanel::Testing::Speed::Normal, "Normal"}, {Orvik::DebugPanel::Testing::Speed::Fast, "Fast"});
