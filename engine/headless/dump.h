// The runner's `dump`: the running scene's node tree written into the trace, one "node"
// line per node, indented two spaces per level below the scene:
//
//     1033 node Scene name=MainScreen pos=0,0 size=768,1024 scale=1,1 rot=0 opacity=255 visible=1 tag=-1 z=0 actions=0
//     1033 node   Layer pos=0,130 size=768,1024 scale=0.8,0.8 rot=0 opacity=255 visible=1 tag=-1 z=0 actions=0
//     1033 node     Sprite pic=MS_Play.png pos=384,300 size=220,90 scale=1,1 rot=0 opacity=255 visible=1 tag=3 z=2 actions=1
//
// Keys, in this order: name (scenes only), pic (nodes that show a picture), pos, size,
// scale (x,y), rot (degrees clockwise), opacity (0-255), visible (1/0), tag, z (depth),
// actions (running actions). Numbers are written with traceNumber; a name or picture that
// holds a space, a quote or a backslash is written in double quotes with \" and \\ escaped
// (render targets: pic="render target 768x1024").
#pragma once

#include <string>

namespace kite {
class Node;
class Trace;
} // namespace kite

namespace kite::headless {

void dumpTree(const Node& root, Trace& trace);
// One node's line without the indent.
std::string describeNode(const Node& node);

} // namespace kite::headless
