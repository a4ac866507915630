/*
 * Keeps the run-wide table from component class to binder function, which BindByRuntimeClass
 * consults.
 */
#include "core/boot/TemplateContracts.h"

#include <unordered_map>

namespace Modules::Core {

namespace {

// A function-local static is built on first use, so registration also works during static
// initialisation.
std::unordered_map<std::type_index, TemplateContracts::Binder>& Binders()
{
    static std::unordered_map<std::type_index, TemplateContracts::Binder> binders;
    return binders;
}

}  // namespace

TemplateContracts::Binder TemplateContracts::Find(std::type_index componentClass)
{
    auto it = Binders().find(componentClass);
    return it == Binders().end() ? nullptr : it->second;
}

// Registering a class again replaces its earlier binder.
void TemplateContracts::Add(std::type_index componentClass, Binder binder) { Binders()[componentClass] = binder; }

}  // namespace Modules::Core
