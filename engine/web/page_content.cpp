// The page's files as the engine's content: the page's script (web/loader.js) fetches the
// groups and shows the loading picture; the engine asks it whether a group is in.
#include "web/drivers.h"

#include <emscripten.h>

namespace {

EM_JS(int, jsContentReady, (const char* group), {
    return Module.kite.content.ready(UTF8ToString(group)) ? 1 : 0;
});
EM_JS(void, jsContentPrefer, (const char* group), { Module.kite.content.prefer(UTF8ToString(group)); });
EM_JS(void, jsContentWaiting, (const char* group, int on), {
    Module.kite.content.waiting(UTF8ToString(group), on != 0);
});

class PageContentDriver final : public kite::ContentDriver {
public:
    bool ready(const std::string& group) override { return jsContentReady(group.c_str()) != 0; }
    void prefer(const std::string& group) override { jsContentPrefer(group.c_str()); }
    void waiting(const std::string& group, bool on) override { jsContentWaiting(group.c_str(), on ? 1 : 0); }
};

} // namespace

namespace kite {

std::unique_ptr<ContentDriver> createPageContentDriver() { return std::make_unique<PageContentDriver>(); }

} // namespace kite
