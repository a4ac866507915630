#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Modules::Core {

class ICommand;

/// A handler of a command's `Completed` event; receives the command that completed and the success flag.
/// Handlers made with `Of` from the same object and method are equal (so one can unsubscribe what another
/// subscribed); a handler made from a function is equal only to its copies.
class CompletedHandler {
public:
    using Function = std::function<void(ICommand& command, bool result)>;

    /// Calls `function`.
    explicit CompletedHandler(Function function);

    /// Calls `Method` (a member `void (ICommand&, bool)`) on `target`. When the target is owned through
    /// std::enable_shared_from_this, the handler keeps it alive during the call and does nothing once it is gone.
    template <auto Method, class T>
    static CompletedHandler Of(T* target)
    {
        CompletedHandler handler([target](ICommand& command, bool result) { (target->*Method)(command, result); });
        handler.m_target = target;
        handler.m_method = &MethodKey<Method>::key;
        handler.m_serial = 0;
        if constexpr (requires { target->weak_from_this(); }) {
            std::weak_ptr<const void> guard = target->weak_from_this();
            if (!guard.expired()) {
                handler.m_guard = std::move(guard);
                handler.m_guarded = true;
            }
        }
        return handler;
    }

    /// Runs the handler (nothing when its guarded target is gone).
    void operator()(ICommand& command, bool result) const;
    bool operator==(const CompletedHandler& other) const;

private:
    template <auto Method>
    struct MethodKey {
        static constexpr char key = 0;
    };

    Function m_function;
    const void* m_target = nullptr;
    const void* m_method = nullptr;
    std::uint64_t m_serial = 0;
    std::weak_ptr<const void> m_guard;
    bool m_guarded = false;
};

}  // namespace Modules::Core
