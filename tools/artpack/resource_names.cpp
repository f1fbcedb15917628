// Quoted resource names in source text, and which of them the manifest lacks.
#include "resource_names.h"

#include <set>

namespace artpack {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A file name with a stem: "Nice.mp3" is one, the bare extension ".png" is not.
bool isResourceName(const std::string& s) {
    for (const char* tail : {".png", ".jpg", ".mp3", ".plist"}) {
        const std::string t = tail;
        if (endsWith(s, t) && s.size() > t.size() && s.find('/') == std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> quotedResourceNames(const std::string& text) {
    // Quotes pair up in order within a line; an escaped quote does not close a string.
    std::vector<std::string> names;
    size_t i = 0;
    while (true) {
        size_t open = text.find('"', i);
        if (open == std::string::npos) break;
        size_t close = open + 1;
        while (close < text.size() && text[close] != '"' && text[close] != '\n') {
            close += text[close] == '\\' ? 2 : 1;
        }
        if (close >= text.size()) break;
        if (text[close] == '"') {
            std::string inside = text.substr(open + 1, close - open - 1);
            if (isResourceName(inside)) names.push_back(inside);
        }
        i = close + 1;
    }
    return names;
}

std::vector<std::string> missingFromManifest(const Manifest& manifest,
                                             const std::vector<std::string>& names) {
    std::set<std::string> files;
    for (const Resource& r : manifest.resources) files.insert(r.file);
    std::vector<std::string> missing;
    std::set<std::string> reported;
    auto report = [&](const std::string& name) {
        if (reported.insert(name).second) missing.push_back(name);
    };
    for (const std::string& name : names) {
        if (name.find("%d") == std::string::npos) {
            if (!files.count(name)) report(name);
            continue;
        }
        auto pattern = manifest.patterns.find(name);
        if (pattern == manifest.patterns.end()) {
            report(name);
            continue;
        }
        for (const std::string& file : expandPattern(name, pattern->second)) {
            if (!files.count(file)) report(file);
        }
    }
    return missing;
}

}  // namespace artpack
