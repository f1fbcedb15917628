// A test engine with its trace and log captured, a window of 768x1024 and helpers to run
// scenes, push touches and step frames. Probe nodes record what happens to them, in order,
// into one shared event list.
#pragma once

#include "kite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kite::testing {

using Events = std::vector<std::string>;

// A log driver that keeps every line.
class KeptLog final : public LogDriver {
public:
    explicit KeptLog(Events& lines) : lines_(lines) {}
    void write(const std::string& tag, const std::string& line) override {
        lines_.push_back("[" + tag + "] " + line);
    }

private:
    Events& lines_;
};

// A node that records its life and, when asked, its drawing.
class Probe : public Node {
public:
    Probe(std::string name, Events& events) : name_(std::move(name)), events_(events) {}
    ~Probe() override { events_.push_back(name_ + " destroyed"); }
    void onEnter() override {
        Node::onEnter();
        events_.push_back(name_ + " enter");
    }
    void onExit() override {
        Node::onExit();
        events_.push_back(name_ + " exit");
    }
    void draw(DrawContext&, const Affine&) override {
        if (recordDraws) events_.push_back(name_ + " draw");
    }
    const std::string& name() const { return name_; }
    Events& events() { return events_; }
    bool recordDraws = false;

private:
    std::string name_;
    Events& events_;
};

// A scene that records its life and destruction.
class ProbeScene : public Scene {
public:
    ProbeScene(std::string name, Events& events) : Scene(name), events_(events) {}
    ~ProbeScene() override { events_.push_back(name() + " destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        events_.push_back(name() + " enter");
    }
    void onExit() override {
        Scene::onExit();
        events_.push_back(name() + " exit");
    }

private:
    Events& events_;
};

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override { engine = std::make_unique<Engine>(makeDesc()); }
    void TearDown() override { engine.reset(); }

    // Starts a new engine in place of the fixture's, with `tweak` applied to the desc.
    void restart(const std::function<void(EngineDesc&)>& tweak) {
        engine.reset();
        EngineDesc desc = makeDesc();
        tweak(desc);
        engine = std::make_unique<Engine>(std::move(desc));
    }

    EngineDesc makeDesc() {
        EngineDesc desc;
        desc.log = std::make_unique<KeptLog>(logLines);
        desc.trace = [this](const std::string& line) { trace.push_back(line); };
        desc.drawOnDemandOnly = true;
        return desc;
    }

    std::unique_ptr<ProbeScene> makeScene(const std::string& name) {
        return std::make_unique<ProbeScene>(name, events);
    }

    // Runs a fresh scene first and returns it.
    ProbeScene* runScene(const std::string& name) {
        auto scene = makeScene(name);
        ProbeScene* raw = scene.get();
        engine->runWithScene(std::move(scene));
        return raw;
    }

    void touch(TouchPhase phase, int id, float x, float y) {
        InputEvent e;
        e.type = InputEvent::Type::Touch;
        e.phase = phase;
        e.id = id;
        e.location = {x, y};
        engine->pushInput(e);
    }
    void keyRelease(int code) {
        InputEvent e;
        e.type = InputEvent::Type::KeyReleased;
        e.keyCode = code;
        engine->pushInput(e);
    }
    void step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) engine->frame(dt);
    }

    bool traced(const std::string& suffix) const {
        for (const auto& line : trace)
            if (line.size() >= suffix.size() && line.compare(line.find(' ') + 1, std::string::npos, suffix) == 0)
                return true;
        return false;
    }

    Events events;
    Events logLines;
    Events trace;
    std::unique_ptr<Engine> engine;
};

} // namespace kite::testing
