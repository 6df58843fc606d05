/*
 * Builds the log line for an exception caught at the engine's boundary, with a readable type name
 * for the component involved.
 */
#include "engine/core/HookGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/base/Log.h"

namespace engine {

std::string ComponentTypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle allocates the result with malloc, so it must be released with free; on
    // failure the mangled name is used.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop the namespaces (not those inside template arguments).
    const std::size_t open = name.find('<');
    // With "a::Box<b::C>" the search starts at '<' and leaves "Box<b::C>"; without a '<' the whole
    // name is searched.
    const std::size_t cut = name.rfind("::", open);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

void ReportException(std::string_view what, const Component* component) {
    std::string message;
    try {
        // Rethrows to learn the type; outside a catch block this would terminate the program.
        throw;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "unknown exception";
    }
    if (component == nullptr && Engine::Current() != nullptr)
        component = Engine::Current()->CallingComponent();
    std::string line(what);
    if (component != nullptr) {
        line += " of " + ComponentTypeName(*component) + " on '" + component->Object().Name() + "'";
    }
    Log::Error(line + " threw: " + message);
}

}  // namespace engine
