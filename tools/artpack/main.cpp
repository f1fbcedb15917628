// artpack: writes the game's pictures, sounds and particle definitions from the manifest.
//   artpack --manifest M --templates DIR --out DIR [--stamp FILE] [--jobs N] [--only NAME]
//   artpack --manifest M --assets DIR --contact-sheet SHEET OUT.png
//   artpack --manifest M --assets DIR --contact-sheets OUTDIR
//   artpack --manifest M --check-names FILE...   (lists quoted names the manifest lacks)
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "contact_sheet.h"
#include "manifest.h"
#include "particle.h"
#include "picture.h"
#include "resource_names.h"
#include "sound.h"

namespace fs = std::filesystem;
using namespace artpack;

namespace {

// Turns the command line into one of three jobs: checking names, drawing contact sheets or
// generating the pack. main parses the options, loads the manifest, and passes both to the chosen
// job, whose return value becomes the exit code. Generation shares the read-only manifest and
// options among worker threads, which claim resources through an atomic counter and collect
// failures under a lock. Each resource is built in its own working folder and then moved to its
// final name.
struct Options {
    std::string manifest, templates, out, stamp, assets, only;
    std::string sheet, sheetOutput, sheetsDir;
    std::vector<std::string> checkFiles;
    unsigned jobs = 0;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves the loop's own index past the value, so a value is not parsed again as an option.
        // --contact-sheet calls it twice, first for the sheet and then for the output path.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        // --check-names takes every remaining argument as a file, even one that starts with "--",
        // so it has to be the last option.
        if (a == "--manifest") o.manifest = next();
        else if (a == "--templates") o.templates = next();
        else if (a == "--out") o.out = next();
        else if (a == "--stamp") o.stamp = next();
        else if (a == "--assets") o.assets = next();
        else if (a == "--only") o.only = next();
        else if (a == "--jobs") o.jobs = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--contact-sheet") { o.sheet = next(); o.sheetOutput = next(); }
        else if (a == "--contact-sheets") o.sheetsDir = next();
        else if (a == "--check-names") { while (i + 1 < argc) o.checkFiles.push_back(argv[++i]); }
        else throw std::runtime_error("unknown option " + a);
    }
    if (o.manifest.empty()) throw std::runtime_error("--manifest is required");
    return o;
}

void makeResource(const Resource& r, const Options& o, size_t index) {
    const std::string target = o.out + "/" + r.file;
    // The manifest index gives each resource a folder of its own, so parallel workers cannot
    // overwrite each other's intermediate files.
    const std::string partial = o.out + "/.work/" + std::to_string(index);
    fs::create_directories(partial);
    // Written beside the target and renamed, so a stopped build leaves no half file.
    const std::string temporary = partial + "/out" + fs::path(r.file).extension().string();
    switch (r.kind) {
        case Kind::Picture:
        case Kind::Jpeg: renderPicture(r, o.templates, temporary); break;
        case Kind::Sound: makeSound(r, partial, temporary); break;
        case Kind::Particle: writeParticle(r, temporary); break;
    }
    // The rename comes only after the maker has returned. If the maker throws, the target is
    // untouched and the leftover folder goes when generate clears .work.
    fs::rename(temporary, target);
    fs::remove_all(partial);
}

int generate(const Manifest& manifest, const Options& o) {
    fs::create_directories(o.out);
    std::set<std::string> seen;
    for (const Resource& r : manifest.resources) {
        // Two rows with one file name would have two workers writing the same target. The check
        // covers the whole manifest even with --only, and the line reported is that of the later
        // row.
        if (!seen.insert(r.file).second) {
            std::cerr << "manifest line " << r.line << ": " << r.file << " is listed twice\n";
            return 1;
        }
    }
    std::atomic<size_t> nextIndex{0};
    std::mutex errorsLock;
    std::vector<std::string> errors;
    auto worker = [&]() {
        // The atomic increment returns the old value, so no index is handed out twice. With 3
        // resources and 2 workers, 0, 1 and 2 are each built once, while 3 and 4 end the two
        // loops.
        for (size_t i = nextIndex++; i < manifest.resources.size(); i = nextIndex++) {
            const Resource& r = manifest.resources[i];
            if (!o.only.empty() && r.file != o.only) continue;
            // An exception leaving a thread's function would terminate the program. Catching it
            // here also lets the other resources finish, so one run reports all failures.
            try {
                makeResource(r, o, i);
            } catch (const std::exception& e) {
                std::lock_guard lock(errorsLock);
                errors.push_back(r.file + ": " + e.what());
            }
        }
    };
    // hardware_concurrency may return 0, which max raises to 1. A 16-thread machine gets 8
    // workers, but an explicit --jobs value is not capped.
    const unsigned jobs = o.jobs ? o.jobs : std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    // The join above must come first: workers still use .work until then, and errors is read below
    // without its lock.
    fs::remove_all(o.out + "/.work");
    for (const std::string& e : errors) std::cerr << "artpack: " << e << '\n';
    if (!errors.empty()) return 1;
    // The stamp is written only when nothing failed. Its count is the manifest's total, also when
    // --only limited the work.
    if (!o.stamp.empty()) std::ofstream(o.stamp) << manifest.resources.size() << " resources\n";
    return 0;
}

int checkNames(const Manifest& manifest, const Options& o) {
    int missingCount = 0;
    for (const std::string& path : o.checkFiles) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& name : missingFromManifest(manifest, quotedResourceNames(text.str()))) {
            std::cout << path << ": " << name << '\n';
            ++missingCount;
        }
    }
    // A name missing from two files counts twice, but the exit code only tells none from some.
    return missingCount == 0 ? 0 : 1;
}

int contactSheets(const Manifest& manifest, const Options& o) {
    // A single sheet takes precedence when both contact sheet options are given.
    if (!o.sheet.empty()) {
        std::cout << writeContactSheet(manifest, o.sheet, o.assets, o.sheetOutput) << " pictures\n";
        return 0;
    }
    fs::create_directories(o.sheetsDir);
    std::set<std::string> sheets;
    // The set visits each sheet once in name order. Sections without a png row are left out.
    for (const Resource& r : manifest.resources) if (r.kind == Kind::Picture) sheets.insert(r.sheet);
    for (const std::string& sheet : sheets) {
        const std::string path = o.sheetsDir + "/" + sheet + ".png";
        std::cout << path << ": " << writeContactSheet(manifest, sheet, o.assets, path) << " pictures\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options o = parseOptions(argc, argv);
        const Manifest manifest = loadManifest(o.manifest);
        if (!o.checkFiles.empty()) return checkNames(manifest, o);
        if (!o.sheet.empty() || !o.sheetsDir.empty()) return contactSheets(manifest, o);
        // Checked only here, because the other two jobs need neither folder.
        if (o.templates.empty() || o.out.empty()) throw std::runtime_error("--templates and --out are required");
        return generate(manifest, o);
    } catch (const std::exception& e) {
        std::cerr << "artpack: " << e.what() << '\n';
        return 1;
    }
}
