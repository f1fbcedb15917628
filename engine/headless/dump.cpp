// Writes a node tree into the trace for the runner's `dump` command (format in dump.h).
#include "headless/dump.h"

#include "core/node.h"
#include "core/sprite.h"
#include "core/trace.h"

namespace kite::headless {

namespace {

std::string pair(double a, double b) {
    return traceNumber(a) + "," + traceNumber(b);
}

// A name as one word: in double quotes (with \" and \\ escaped) when it holds a space, a
// quote or a backslash, so that every line splits into key=value at its spaces.
std::string word(const std::string& text) {
    if (text.find_first_of(" \t\"\\") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

void dumpNode(const Node& node, int level, Trace& trace) {
    trace.write("node", std::string(static_cast<size_t>(level) * 2, ' ') + describeNode(node));
    for (const std::unique_ptr<Node>& child : node.children())
        if (!child->unlisted()) dumpNode(*child, level + 1, trace);
}

} // namespace

std::string describeNode(const Node& node) {
    std::string line = node.kind();
    if (const auto* scene = dynamic_cast<const Scene*>(&node)) line += " name=" + word(scene->name());
    if (const std::string picture = node.pictureName(); !picture.empty()) line += " pic=" + word(picture);
    line += " pos=" + pair(node.position().x, node.position().y);
    line += " size=" + pair(node.contentSize().width, node.contentSize().height);
    line += " scale=" + pair(node.scaleX(), node.scaleY());
    line += " rot=" + traceNumber(node.rotation());
    line += " opacity=" + std::to_string(node.opacity());
    line += std::string(" visible=") + (node.visible() ? "1" : "0");
    line += " tag=" + std::to_string(node.tag());
    line += " z=" + std::to_string(node.depth());
    line += " actions=" + std::to_string(node.runningActionCount());
    return line;
}

void dumpTree(const Node& root, Trace& trace) {
    dumpNode(root, 0, trace);
}

} // namespace kite::headless
