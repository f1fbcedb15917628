// Particle systems: an emitter that adds particles at its rate while it is active, and
// particles that fly, grow or shrink and change colour over their lives, drawn as
// textured squares centred on their positions in the system's own space.
#include "draw/particles.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/renderer.h"
#include "core/trace.h"
#include "draw/texture_cache.h"

#include <algorithm>
#include <cmath>

namespace kite {
namespace {

// Runs the life of a particle system. create() copies a cached definition into a new system,
// update() ages and moves the living and then adds new ones through emitOne() while active_ holds,
// and draw() turns the particles into textured quads. emitCarry_ keeps the fraction of a particle
// owed between updates, and elapsed_ the emitting time checked against the duration. Clearing
// active_ alone lets the living play out, whereas stop() removes them as well.
constexpr float kPi = 3.14159265358979f;
constexpr int kDotSize = 32;

// The picture of a particle whose definition names none: a soft white disc.
std::shared_ptr<Texture> softDot() {
    // Built on the first call and shared from then on by the systems that need it.
    static const std::shared_ptr<Texture> dot = [] {
        auto tex = std::make_shared<Texture>();
        tex->name = "soft dot";
        Image& img = tex->image;
        img.width = img.height = kDotSize;
        img.pixels.resize(kDotSize * kDotSize * 4);
        const float r = kDotSize * 0.5f;
        for (int y = 0; y < kDotSize; ++y) {
            for (int x = 0; x < kDotSize; ++x) {
                // Distance from the pixel's centre to the middle of the picture, as a share of the
                // radius: 0 in the middle, 1 at the rim.
                const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // A smooth curve with no hard edge at the rim or peak in the middle; halfway out,
                // a = 0.5 gives 0.25 * 2 = 0.5, stored as 128.
                const auto v = static_cast<std::uint8_t>(std::lround(a * a * (3 - 2 * a) * 255));
                std::uint8_t* p = img.at(x, y);
                p[0] = p[1] = p[2] = p[3] = v;   // premultiplied white
            }
        }
        return tex;
    }();
    return dot;
}

// Uniform in [-1, 1), from the engine's one random source.
float spread() {
    // Dividing by 2^32 takes a draw of 0 to -1 and one of 2^31 to 0. Each call advances the shared
    // source, so adding or reordering calls changes the values that later callers get.
    return static_cast<float>(Engine::current().random().next() / 4294967296.0 * 2.0 - 1.0);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

std::uint8_t toByte(float unit) { return static_cast<std::uint8_t>(std::lround(clamp01(unit) * 255.0f)); }

} // namespace

ParticleSystem::ParticleSystem(ParticleDef def, std::string file)
    : def_(std::move(def)), file_(std::move(file)), active_(true) {
    texture_ = def_.textureFile.empty() ? softDot() : Engine::current().textures().load(def_.textureFile);
    setWantsUpdate(true);
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    const std::optional<ParticleDef>& def = Engine::current().particleDefs().load(file);
    if (!def) {
        ParticleDef nothing;
        // A default definition allows 100 particles; with zero, even a later reset() emits
        // nothing.
        nothing.maxParticles = 0;
        auto system = std::make_unique<ParticleSystem>(std::move(nothing), file);
        system->active_ = false;
        return system;
    }
    // The system gets its own copy of the definition, so its setters leave the cached one alone.
    return std::make_unique<ParticleSystem>(*def, file);
}

void ParticleSystem::reset() {
    particles_.clear();
    elapsed_ = 0.0f;
    emitCarry_ = 0.0f;
    active_ = true;
    // Cleared before the check below, so that a system reset while not running writes its trace
    // line later, from onEnter().
    started_ = false;
    if (running()) announceStart();
}

void ParticleSystem::stop() {
    active_ = false;
    particles_.clear();
    emitCarry_ = 0.0f;
}

void ParticleSystem::setTotalParticles(int n) {
    def_.maxParticles = std::max(n, 0);
    // Drops particles from the end of the list, which is not sorted by age because update() fills
    // gaps from the back.
    if (particleCount() > def_.maxParticles) particles_.resize(def_.maxParticles);
}

void ParticleSystem::setTexture(const std::string& file) {
    def_.textureFile = file;
    texture_ = Engine::current().textures().load(file);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (active_ && !started_) announceStart();
}

void ParticleSystem::announceStart() {
    started_ = true;
    const Vec2 p = position();
    Engine::current().trace().write("particle", file_ + " " + traceNumber(p.x) + " " + traceNumber(p.y));
}

void ParticleSystem::update(float dt) {
    if (dt <= 0.0f) return;
    // Age and move the living, dropping those whose life is over.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // Fills the gap with the last particle instead of shifting the rest. i stays put, so
            // the particle moved here is aged in its turn.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity already counts in the same step: from rest,
        // -100 over 0.1 s gives a velocity of -10 and a move of -1.
        p.velocity += def_.gravity * dt;
        p.pos += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        for (int c = 0; c < 4; ++c) p.color[c] = clamp01(p.color[c] + p.colorDelta[c] * dt);
        ++i;
    }
    if (!active_) return;

    // Without a rate of its own, a system fills up once per lifespan: 100 particles living 2 s
    // come at 50 a second. The lifespan test avoids a division by zero.
    const float rate = def_.emissionRate > 0.0f ? def_.emissionRate
                       : def_.lifespan > 0.0f  ? static_cast<float>(def_.maxParticles) / def_.lifespan
                                               : static_cast<float>(def_.maxParticles);
    emitCarry_ += rate * dt;
    while (emitCarry_ >= 1.0f && particleCount() < def_.maxParticles) {
        emitOne();
        // Paid even when emitOne() adds nothing, so the loop ends. At 50 a second, a step of 0.03
        // s owes 1.5: one is emitted and 0.5 carried over.
        emitCarry_ -= 1.0f;
    }
    // A full system does not save up particles for later.
    if (particleCount() >= def_.maxParticles) emitCarry_ = std::min(emitCarry_, 1.0f);

    elapsed_ += dt;
    // Checked after emitting, so even a duration of 0 gets one update's worth of particles. A
    // negative duration never ends.
    if (def_.duration >= 0.0f && elapsed_ >= def_.duration) active_ = false;
}

std::vector<Rect> ParticleSystem::particleSquares() const {
    std::vector<Rect> squares;
    // Leaves out particles of no size, as draw() does, but takes no account of opacity.
    for (const Particle& p : particles_)
        if (p.size > 0.0f) squares.push_back({p.pos.x - p.size * 0.5f, p.pos.y - p.size * 0.5f, p.size, p.size});
    return squares;
}

void ParticleSystem::emitOne() {
    Particle p;
    p.life = def_.lifespan + def_.lifespanVariance * spread();
    p.pos = {def_.sourceVariance.x * spread(), def_.sourceVariance.y * spread()};
    const float angle = (def_.angle + def_.angleVariance * spread()) * kPi / 180.0f;
    const float speed = def_.speed + def_.speedVariance * spread();
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
    p.size = std::max(0.0f, def_.startSize + def_.startSizeVariance * spread());
    // A finish size of -1 keeps the start size.
    const float finish = def_.finishSize < 0.0f
                             ? p.size
                             : std::max(0.0f, def_.finishSize + def_.finishSizeVariance * spread());
    float start[4], end[4];
    for (int c = 0; c < 4; ++c) {
        // Both ends are clamped before the slope is taken, so the colour runs between two valid
        // values over the whole life.
        start[c] = clamp01(def_.startColor[c] + def_.startColorVariance[c] * spread());
        end[c] = clamp01(def_.finishColor[c] + def_.finishColorVariance[c] * spread());
    }
    // Comes after the random draws, so a particle without life uses up as many as one that lives,
    // and before the divisions by life.
    if (p.life <= 0.0f) return;   // drew no life: nothing to show
    // Change per second: from 16 to 0 over 2 s is -8.
    p.sizeDelta = (finish - p.size) / p.life;
    for (int c = 0; c < 4; ++c) {
        p.color[c] = start[c];
        p.colorDelta[c] = (end[c] - start[c]) / p.life;
    }
    particles_.push_back(p);
}

void ParticleSystem::draw(DrawContext& ctx, const Affine& nodeToSurface) {
    if (particles_.empty() || opacity() == 0 || (texture_ && !awaitPixels(*texture_))) return;
    const float nodeAlpha = opacity() / 255.0f;
    Quad quad;
    quad.texture = texture_.get();
    // Colours here are premultiplied already: a source factor of source alpha would
    // apply the alpha twice, so it counts as one, as the file's author meant it.
    quad.blend = def_.blend;
    if (quad.blend.src == BlendFactor::SrcAlpha) quad.blend.src = BlendFactor::One;
    for (const Particle& p : particles_) {
        if (p.size <= 0.0f) continue;
        const float half = p.size * 0.5f;
        // The corners go round the square in order, each transformed on its own, so the node's
        // rotation and scale carry over.
        quad.corners[0] = nodeToSurface.apply({p.pos.x - half, p.pos.y - half});
        quad.corners[1] = nodeToSurface.apply({p.pos.x + half, p.pos.y - half});
        quad.corners[2] = nodeToSurface.apply({p.pos.x + half, p.pos.y + half});
        quad.corners[3] = nodeToSurface.apply({p.pos.x - half, p.pos.y + half});
        // Multiplies the colour by alpha here, since the particle keeps it unmultiplied. At full
        // node opacity, (1, 0.5, 0) with alpha 0.5 becomes 128, 64, 0, 128.
        const float a = p.color[3] * nodeAlpha;
        quad.color = {toByte(p.color[0] * a), toByte(p.color[1] * a), toByte(p.color[2] * a), toByte(a)};
        ctx.renderer().drawQuad(quad);
    }
}

} // namespace kite
