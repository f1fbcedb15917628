// The particle definition reader on any text: a definition it accepts holds only numbers
// within range and a cost within the frame budget, and a system made from it runs and draws for a second without trouble.
#include "fuzz_check.h"
#include "kite_platform.h"

#include <cmath>
#include <cstdint>

namespace {

void requireInRange(float v) {
    fuzz::require(std::isfinite(v) && std::fabs(v) <= kite::kLargestParticleValue, "a number out of range");
}

void checkNumbers(const kite::ParticleDef& d) {
    fuzz::require(d.maxParticles >= 0 && d.maxParticles <= 100000, "maxParticles out of range");
    for (float v : {d.duration, d.lifespan, d.lifespanVariance, d.angle, d.angleVariance, d.speed,
                    d.speedVariance, d.gravity.x, d.gravity.y, d.sourceVariance.x, d.sourceVariance.y,
                    d.startSize, d.startSizeVariance, d.finishSize, d.finishSizeVariance, d.emissionRate})
        requireInRange(v);
    for (int c = 0; c < 4; ++c)
        for (float v : {d.startColor[c], d.startColorVariance[c], d.finishColor[c], d.finishColorVariance[c]})
            requireInRange(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string error;
    std::optional<kite::ParticleDef> def =
        kite::parseParticleDef(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!def) {
        fuzz::require(!error.empty(), "a refusal without a reason");
        return 0;
    }
    checkNumbers(*def);
    fuzz::require(kite::particleFrameCost(*def) <= kite::kParticleFrameBudget * 1.0001, "a system over the frame budget");
    def->textureFile.clear();   // no file of this machine is read on a fuzzed name

    kite::EngineDesc desc;
    desc.windowPixels = {48, 48};
    desc.assetsDir = "/nonexistent";
    desc.log = kite::createSilentLogDriver();
    kite::EngineLoop engine(std::move(desc));
    auto scene = kite::Scene::create("Fuzz");
    kite::ParticleSystem* system = scene->addChild(std::make_unique<kite::ParticleSystem>(*def, "fuzz.plist"));
    system->setPosition(24, 24);
    engine.runWithScene(std::move(scene));
    for (int i = 0; i < 12; ++i) engine.frame(0.1f);
    fuzz::require(system->particleCount() <= def->maxParticles, "more particles than the maximum");
    return 0;
}
