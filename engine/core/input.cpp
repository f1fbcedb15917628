// The event dispatcher: keeps the listeners nodes register, orders them front-most first
// over the running scene's tree, and delivers touches (one claimer per touch) and key
// releases. Listeners removed during a delivery are only marked, and swept afterwards.
#include "core/input.h"

#include "core/engine.h"
#include "core/node.h"
#include "core/sprite.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace kite {

namespace {

// Kept behind a unique_ptr in the touch vector so that its address holds when the vector grows:
// claims and the lists made by frontToBack() point straight at it.
struct TouchRecord {
    Node* owner = nullptr;
    std::unique_ptr<TouchListener> listener;
    // Set by removeListenersOf(). The record stays allocated until sweep(), so raw pointers held
    // by a running delivery remain valid.
    bool removed = false;
};

struct KeyRecord {
    Node* owner = nullptr;
    std::unique_ptr<KeyListener> listener;
    bool removed = false;
};

// Where a touch has been: its start and its latest location, in view pixels.
struct TouchTrack {
    Vec2 start;
    Vec2 last;
};

} // namespace

struct EventDispatcher::Impl {
    std::vector<std::unique_ptr<TouchRecord>> touch;
    std::vector<std::unique_ptr<KeyRecord>> keys;
    std::map<int, TouchRecord*> claims;   // touch id -> the listener that claimed it
    // One entry per touch id from its first event until Up or Cancel, whether or not a listener
    // claimed the touch.
    std::map<int, TouchTrack> tracks;
    // A counter and not a flag, so a dispatch made from inside a callback cannot sweep records
    // that the outer one is still walking.
    int delivering = 0;                   // > 0 while callbacks may run
    bool needsSweep = false;

    // Records of the running scene's nodes, front-most first: the reverse of the draw
    // order, and for one node the later-added listener first.
    template <class Record>
    std::vector<Record*> frontToBack(const std::vector<std::unique_ptr<Record>>& records) const {
        std::vector<Record*> ordered;
        if (records.empty() || !Engine::exists()) return ordered;
        Scene* scene = Engine::current().runningScene();
        if (!scene) return ordered;
        // Grouping by owner lets one walk of the tree find every record. Owners outside the
        // running scene are never visited, so their listeners drop out here.
        std::unordered_map<const Node*, std::vector<Record*>> byOwner;
        for (const auto& r : records)
            if (!r->removed) byOwner[r->owner].push_back(r.get());
        collect(scene, byOwner, ordered);
        // Example: a scene with child A at depth -1 and child B at depth 0 is collected as A,
        // scene, B and reversed to B, scene, A.
        std::reverse(ordered.begin(), ordered.end());
        return ordered;
    }

    // Appends records in the order Node::visit() draws: negative depths, the node itself, then the
    // rest. The two must stay in step. Visibility is not consulted, so listeners of hidden nodes
    // are collected too.
    template <class Record>
    static void collect(const Node* node,
                        const std::unordered_map<const Node*, std::vector<Record*>>& byOwner,
                        std::vector<Record*>& out) {
        const auto& children = node->children();
        size_t i = 0;
        for (; i < children.size() && children[i]->depth() < 0; ++i) collect(children[i].get(), byOwner, out);
        if (const auto it = byOwner.find(node); it != byOwner.end())
            out.insert(out.end(), it->second.begin(), it->second.end());
        for (; i < children.size(); ++i) collect(children[i].get(), byOwner, out);
    }

    // Asked just before each call, because an earlier callback may have disabled or removed a
    // listener on the list. The removed test must come first: the owner may already be destroyed,
    // and its pointer must not be followed then.
    template <class Record>
    static bool live(const Record* r) {
        return !r->removed && r->listener->enabled() && r->owner->running();
    }

    void sweep() {
        if (delivering > 0 || !needsSweep) return;
        std::erase_if(touch, [](const auto& r) { return r->removed; });
        std::erase_if(keys, [](const auto& r) { return r->removed; });
        needsSweep = false;
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() = default;

TouchListener* EventDispatcher::addTouchListener(Node* owner) {
    auto record = std::make_unique<TouchRecord>();
    record->owner = owner;
    record->listener = std::make_unique<TouchListener>();
    // Taken before the record moves into the vector; it stays good because the listener has its
    // own heap allocation.
    TouchListener* listener = record->listener.get();
    impl_->touch.push_back(std::move(record));
    return listener;
}

KeyListener* EventDispatcher::addKeyListener(Node* owner) {
    auto record = std::make_unique<KeyRecord>();
    record->owner = owner;
    record->listener = std::make_unique<KeyListener>();
    KeyListener* listener = record->listener.get();
    impl_->keys.push_back(std::move(record));
    return listener;
}

// Runs from the Node destructor, so owner is only compared as an address. Claims are dropped
// before the sweep, which would otherwise leave them pointing at freed records.
void EventDispatcher::removeListenersOf(Node* owner) {
    bool any = false;
    for (auto& r : impl_->touch)
        if (r->owner == owner && !r->removed) r->removed = any = true;
    for (auto& r : impl_->keys)
        if (r->owner == owner && !r->removed) r->removed = any = true;
    if (!any) return;
    // A touch whose claimer is gone is forgotten.
    std::erase_if(impl_->claims, [](const auto& claim) { return claim.second->removed; });
    impl_->needsSweep = true;
    impl_->sweep();
}

std::vector<const Node*> EventDispatcher::listenerOwners() const {
    std::vector<const Node*> out;
    for (const auto& r : impl_->touch)
        if (!r->removed) out.push_back(r->owner);
    for (const auto& r : impl_->keys)
        if (!r->removed) out.push_back(r->owner);
    return out;
}

int EventDispatcher::liveTouchListeners() const {
    if (!enabled_) return 0;
    int n = 0;
    // Applies the same tests as the Down pass in dispatch(), without calling anything.
    for (TouchRecord* r : impl_->frontToBack(impl_->touch))
        if (Impl::live(r) && r->listener->onBegan) ++n;
    return n;
}

void EventDispatcher::dispatch(const InputEvent& event, bool blocked) {
    Impl& d = *impl_;
    // Fixed for the whole event, while enabled_ is read again inside the loops because a callback
    // may switch the dispatch off.
    const bool deliver = !blocked && enabled_;
    ++d.delivering;

    if (event.type == InputEvent::Type::KeyReleased) {
        if (deliver) {
            // Keys have no claimer: every live listener hears the release. The list is a snapshot,
            // so listeners added by a callback wait for the next event.
            for (KeyRecord* r : d.frontToBack(d.keys)) {
                if (!enabled_) break;
                if (Impl::live(r) && r->listener->onKeyReleased) r->listener->onKeyReleased(event.keyCode);
            }
        }
    } else {
        Touch touch;
        touch.id = event.id;
        touch.location = event.location;
        if (event.phase == TouchPhase::Down) {
            // A new Down restarts its id even when the event is not delivered, so later moves
            // cannot reach the claimer of an earlier touch.
            d.claims.erase(event.id);
            d.tracks[event.id] = {event.location, event.location};
        }
        // Keeps an existing track. An event with no Down before it starts one at its own location.
        TouchTrack& track = d.tracks.try_emplace(event.id, TouchTrack{event.location, event.location})
                                .first->second;
        // Read before track.last is overwritten below. After Down at x = 10 and Move to 14, a Move
        // to 20 reports previous 14 and start 10. Undelivered events update the track as well.
        touch.previousLocation = track.last;
        touch.startLocation = track.start;
        track.last = event.location;

        if (deliver && event.phase == TouchPhase::Down) {
            for (TouchRecord* r : d.frontToBack(d.touch)) {
                if (!enabled_) break;
                if (!Impl::live(r) || !r->listener->onBegan) continue;
                if (r->listener->onBegan(touch)) {
                    // The callback may have destroyed its own node. Its claims were cleaned up
                    // before this one existed, so storing it now would outlive the record.
                    if (!r->removed) d.claims[event.id] = r;
                    break;
                }
            }
        } else if (deliver) {
            const auto claim = d.claims.find(event.id);
            // A disabled claimer misses the event but keeps its claim, and hears later ones if
            // enabled again before the touch ends.
            if (claim != d.claims.end() && Impl::live(claim->second)) {
                TouchListener& l = *claim->second->listener;
                const auto& callback = event.phase == TouchPhase::Move  ? l.onMoved
                                       : event.phase == TouchPhase::Up ? l.onEnded
                                                                       : l.onCancelled;
                if (callback) callback(touch);
            }
        }
        // Done even when nothing was delivered, so a finished touch leaves no claim or track
        // behind.
        if (event.phase == TouchPhase::Up || event.phase == TouchPhase::Cancel) {
            d.claims.erase(event.id);
            d.tracks.erase(event.id);
        }
    }

    // Must come before sweep(), which does nothing while the count is above zero; in nested
    // dispatches only the outermost one frees records.
    --d.delivering;
    d.sweep();
}

} // namespace kite
