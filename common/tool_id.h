// A level's tool, or a step of its completion rule: a value of the level's own enum class,
// counted from 0 in the order the tools are added to the tray, which is also the order of
// the steps, so that the tray and the completion rule number them alike.
//
//     enum class HennaTool { Cone, Shower, Towel, Dryer };
//     tray.pick(HennaTool::Shower);
//     if (tray.current() == HennaTool::Towel) done.mark(HennaTool::Towel);
#pragma once

#include <type_traits>

class ToolId {
public:
    constexpr ToolId() = default;   // no tool
    template <class Tool>
        requires std::is_enum_v<Tool>
    constexpr ToolId(Tool tool) : index_(static_cast<int>(tool)) {}
    // The tool at a place of a table (a dress-up category, a test's probe tool).
    static constexpr ToolId at(int index) {
        ToolId id;
        id.index_ = index;
        return id;
    }

    constexpr int index() const { return index_; }
    constexpr bool none() const { return index_ < 0; }
    template <class Tool>
    constexpr Tool as() const {
        return static_cast<Tool>(index_);
    }

    friend constexpr bool operator==(ToolId, ToolId) = default;

private:
    int index_ = -1;
};

// The number of tools of an enum class that ends with `Count`.
template <class Tool>
inline constexpr int kToolCount = static_cast<int>(Tool::Count);
