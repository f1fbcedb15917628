// Waiting for a group of files before a scene is made.
#include "core/content.h"

namespace kite {
namespace {

class LocalContentDriver final : public ContentDriver {
public:
    bool ready(const std::string&) override { return true; }
    void prefer(const std::string&) override {}
    void waiting(const std::string&, bool) override {}
};

} // namespace

std::unique_ptr<ContentDriver> createLocalContentDriver() { return std::make_unique<LocalContentDriver>(); }

Content::Content(std::unique_ptr<ContentDriver> driver)
    : driver_(driver ? std::move(driver) : createLocalContentDriver()) {}

// Any earlier wait is given up first, so its loading picture is switched off before a new one can
// start. When the group is already in, `then` runs inside this call and the driver hears nothing
// of a wait.
void Content::await(const std::string& group, std::function<void()> then) {
    cancel();
    if (driver_->ready(group)) {
        then();
        return;
    }
    group_ = group;
    then_ = std::move(then);
    driver_->prefer(group);
    driver_->waiting(group, true);
}

void Content::cancel() {
    if (!then_) return;
    then_ = nullptr;
    driver_->waiting(group_, false);
}

void Content::poll() {
    if (!then_ || !driver_->ready(group_)) return;
    // The wait is cleared before `then` runs, because `then` may call cancel() or await() itself,
    // as Engine::replaceScene does.
    const std::function<void()> then = std::move(then_);
    then_ = nullptr;
    driver_->waiting(group_, false);
    then();
}

} // namespace kite
