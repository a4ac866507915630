/*
 * Test helper that flattens a notification stream into a list of strings, which tests compare
 * whole to check content, order and count together. One recorder can watch several sources, with a
 * name as prefix to tell them apart.
 */
#pragma once

#include "platform/rx/IObservable.h"
#include "platform/rx/Unit.h"

#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Orvik::Rx::Testing {

/// Writes down every notification it is handed, as "next:<value>", "error:<message>" or "completed".
class Recorder {
public:
    template <typename T>
    DisposableHandle Watch(const IObservable<T>& source, const std::string& name = "")
    {
        std::string prefix = name.empty() ? "" : name + " ";
        // The callbacks hold a pointer to this recorder, so it must stay in place and alive while
        // a subscription can still fire. The prefix is copied into them.
        return source.Subscribe(
            [this, prefix](const T& value) {
                std::ostringstream text;
                text << std::boolalpha << prefix << "next:";
                // The branch not taken is discarded at compile time, so Unit needs no stream
                // operator.
                if constexpr (std::is_same_v<T, Unit>) {
                    text << "Unit";
                } else {
                    text << value;
                }
                events.push_back(text.str());
            },
            [this, prefix](const std::exception_ptr& error) { events.push_back(prefix + "error:" + Message(error)); },
            [this, prefix] { events.push_back(prefix + "completed"); });
    }

    static std::string Message(const std::exception_ptr& error)
    {
        try {
            // An exception_ptr cannot be read directly, so it is rethrown to reach its message. It
            // must not be null here.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "?";
        }
    }

    std::vector<std::string> events;
};

}  // namespace Orvik::Rx::Testing
