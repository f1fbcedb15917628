// Particle systems read from definition files: an XML property list (".plist") whose
// top-level <dict> holds the emitter's keys (see README, "Particle definitions").
//
// A system starts emitting when it enters a running scene (trace: "particle <file> <x> <y>")
// and again on reset(); a duration of -1 emits for ever. stop() ends emission and clears
// the particles: a stopped system shows nothing until reset. A finished system stays in
// the tree. Particles move in the system's own space.
#pragma once

#include "core/geometry.h"
#include "core/node.h"
#include "core/render_types.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {

struct Texture;

struct ParticleDef {
    int maxParticles = 100;
    float duration = -1.0f;   // seconds; -1 = endless
    float lifespan = 1.0f, lifespanVariance = 0.0f;
    float angle = 90.0f, angleVariance = 0.0f;   // degrees, counter-clockwise from +x
    float speed = 100.0f, speedVariance = 0.0f;
    Vec2 gravity;
    Vec2 sourceVariance;
    float startSize = 16.0f, startSizeVariance = 0.0f;
    float finishSize = 16.0f, finishSizeVariance = 0.0f;
    float startColor[4] = {1, 1, 1, 1}, startColorVariance[4] = {0, 0, 0, 0};
    float finishColor[4] = {1, 1, 1, 0}, finishColorVariance[4] = {0, 0, 0, 0};
    float emissionRate = 0.0f;   // particles per second; 0 = maxParticles / lifespan
    std::string textureFile;
    BlendFunc blend = BlendFunc::additive();
};

// Numbers in a definition lie within this of zero; a larger one makes the file malformed.
inline constexpr double kLargestParticleValue = 1e6;

// What one system may cost a frame: its most particles times the area of its largest, in
// square units: two screens of the portrait design space (the pack's heaviest file costs
// 0.6 of it).
inline constexpr double kParticleFrameBudget = 2.0 * 768 * 1024;

// The most a definition's system can cost a frame, in square units.
double particleFrameCost(const ParticleDef& def);

// Parses a definition; on failure returns nothing and sets `error` to a readable reason.
// One that would cost more than the budget has its sizes shrunk to fit, and `clamped` (when
// given) says so and by how much.
std::optional<ParticleDef> parseParticleDef(const std::string& xml, std::string& error,
                                            std::string* clamped = nullptr);

// The definitions read from the assets folder (the engine owns one, Engine::particleDefs()).
// Each file is read once; a missing or malformed one is logged once and stays nothing.
class ParticleDefCache {
public:
    explicit ParticleDefCache(std::string assetsDir);
    const std::optional<ParticleDef>& load(const std::string& file);

private:
    std::string assetsDir_;
    std::map<std::string, std::optional<ParticleDef>> defs_;
};

class ParticleSystem : public Node {
public:
    ParticleSystem(ParticleDef def, std::string file);
    // Takes the definition from the engine's cache; a missing or malformed file logs one
    // line the first time and gives a system that emits nothing.
    static std::unique_ptr<ParticleSystem> create(const std::string& file);

    void reset();   // starts emitting again from nothing
    void stop();
    bool active() const { return active_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The squares the living particles are drawn in, in the system's own space: where a burst
    // lands, for whoever checks what it falls over.
    std::vector<Rect> particleSquares() const;

    float duration() const { return def_.duration; }
    void setDuration(float seconds) { def_.duration = seconds; }
    int totalParticles() const { return def_.maxParticles; }
    void setTotalParticles(int n);
    void setPositionVariance(Vec2 v) { def_.sourceVariance = v; }
    void setAngleVariance(float degrees) { def_.angleVariance = degrees; }
    void setSpeedVariance(float v) { def_.speedVariance = v; }
    void setStartSize(float s) { def_.startSize = s; }
    void setGravity(Vec2 g) { def_.gravity = g; }
    void setTexture(const std::string& file);
    const ParticleDef& definition() const { return def_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawContext& ctx, const Affine& nodeToSurface) override;
    const char* kind() const override { return "ParticleSystem"; }
    std::string pictureName() const override { return file_; }

private:
    struct Particle {
        Vec2 pos, velocity;
        float life = 0, age = 0;
        float size = 0, sizeDelta = 0;
        float color[4] = {}, colorDelta[4] = {};
    };
    void emitOne();
    void announceStart();   // writes the "particle" trace line

    ParticleDef def_;
    std::string file_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    bool active_ = false;
    bool started_ = false;
    float elapsed_ = 0.0f;
    float emitCarry_ = 0.0f;
};

} // namespace kite
