// The page's script as the host, and the console as the log.
#include "web/drivers.h"

#include <emscripten.h>

namespace {

// The body is JavaScript, so the name arrives as an address in the module's memory, and
// UTF8ToString makes a script string of it. The answer is reduced to 1 or 0 to fit the int result.
EM_JS(int, jsHostHas, (const char* name), { return Module.kite.host.has(UTF8ToString(name)) ? 1 : 0; });
EM_JS(void, jsHostCall, (const char* name), { Module.kite.host.call(UTF8ToString(name)); });
EM_JS(void, jsConsoleLine, (const char* line), { console.log(UTF8ToString(line)); });

constexpr const char* kNoArgumentsNoResult = "()V";

class PageHostDriver final : public kite::HostDriver {
public:
    std::optional<kite::HostMethod> findStaticMethod(const std::string&, const std::string& name,
                                                     const std::string& signature) override {
        // The signature is compared first, so the page's script is asked only about methods that
        // take nothing and return nothing. The class name plays no part in the lookup.
        if (signature != kNoArgumentsNoResult || !jsHostHas(name.c_str())) return std::nullopt;
        kite::HostMethod method;
        // The name is all that is filled in, and callStaticVoid hands it back to the script to
        // pick the function.
        method.name = name;
        return method;
    }
    void callStaticVoid(const kite::HostMethod& method) override { jsHostCall(method.name.c_str()); }
    // Nothing to release: findStaticMethod takes no class reference, only a name.
    void releaseClass(const kite::HostMethod&) override {}
};

class ConsoleLogDriver final : public kite::LogDriver {
public:
    void write(const std::string& tag, const std::string& line) override {
        kite::consoleLine("[" + tag + "] " + line);
    }
};

} // namespace

namespace kite {

std::unique_ptr<HostDriver> createPageHostDriver() { return std::make_unique<PageHostDriver>(); }

std::unique_ptr<LogDriver> createConsoleLogDriver() { return std::make_unique<ConsoleLogDriver>(); }

void consoleLine(const std::string& line) { jsConsoleLine(line.c_str()); }

} // namespace kite
