// Manifest parsing: tab-separated rows "file  numbers  kind  recipe  key=value ...".
// A value holding '|' is a list picked by the position of the row's last number, and
// "$1"/"$2" in a value stand for the numbers themselves. "## sheet NAME" starts the
// section of rows that share one contact sheet.
#include "manifest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace artpack {
namespace {

// Expands the manifest's text into concrete resources. loadManifest reads the file and hands its
// text to parseManifest, which splits each row at its tabs, parses its number lists and parameters
// once, then walks all number combinations to produce one Resource for each. The current sheet
// name carries over from row to row until the next sheet heading. Empty fields vanish in the
// split, so several tabs in a row act as one separator. Malformed rows end the parse with an
// exception.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) {
        if (!field.empty()) fields.push_back(field);
    }
    return fields;
}

// key=value tokens separated by spaces; a value may be double-quoted to hold spaces.
std::map<std::string, std::string> parseParams(const std::string& text, int line) {
    std::map<std::string, std::string> params;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        // Spaces at the end of the text leave nothing to parse, and without this exit they would
        // be reported as a missing key=value.
        if (i >= text.size()) break;
        size_t eq = text.find('=', i);
        if (eq == std::string::npos)
            throw std::runtime_error("manifest line " + std::to_string(line) + ": expected key=value");
        std::string key = text.substr(i, eq - i);
        i = eq + 1;
        std::string value;
        if (i < text.size() && text[i] == '"') {
            // The value runs to the very next quote, as there is no escape for a quote inside it.
            // An empty pair of quotes gives an empty value.
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos)
                throw std::runtime_error("manifest line " + std::to_string(line) + ": unclosed quote");
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t end = text.find(' ', i);
            if (end == std::string::npos) end = text.size();
            value = text.substr(i, end - i);
            i = end;
        }
        // When a key is repeated in a row, the last value wins.
        params[key] = value;
    }
    return params;
}

// Lets parseManifest require exactly one number list per %d, so formatName has a number for every
// conversion.
int countConversions(const std::string& pattern) {
    int count = 0;
    for (size_t p = pattern.find("%d"); p != std::string::npos; p = pattern.find("%d", p + 2)) ++count;
    return count;
}

std::string substituteValue(const std::string& value, const std::vector<int>& numbers,
                            const std::vector<int>& positions) {
    std::string chosen = value;
    // The choice goes by position in the list, not by the number itself. For numbers 5-7 and
    // "red|green|blue", number 6 has position 1 and gets green. Positions beyond the items wrap
    // around: position 4 of three items gives 4 % 3 = 1. A row without numbers keeps the value
    // whole, bars included.
    if (value.find('|') != std::string::npos && !positions.empty()) {
        std::vector<std::string> items;
        std::string item;
        std::istringstream in(value);
        while (std::getline(in, item, '|')) items.push_back(item);
        chosen = items[static_cast<size_t>(positions.back()) % items.size()];
    }
    // Runs after the choice, so a list item may itself hold a marker: "a$1|b$1" with number 6 at
    // position 1 becomes "b6".
    for (size_t n = 0; n < numbers.size(); ++n) {
        const std::string marker = "$" + std::to_string(n + 1);
        // The search can resume at the same place because the inserted digits never contain "$",
        // so the loop always moves on.
        for (size_t p = chosen.find(marker); p != std::string::npos; p = chosen.find(marker, p)) {
            chosen.replace(p, marker.size(), std::to_string(numbers[n]));
        }
    }
    return chosen;
}

Kind parseKind(const std::string& text, int line) {
    if (text == "png") return Kind::Picture;
    if (text == "jpg") return Kind::Jpeg;
    if (text == "mp3") return Kind::Sound;
    if (text == "plist") return Kind::Particle;
    throw std::runtime_error("manifest line " + std::to_string(line) + ": unknown kind " + text);
}

}  // namespace

NumberList parseNumbers(const std::string& text) {
    NumberList numbers;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        // Searching from index 1 leaves a leading minus as a sign: "-3-2" splits at index 2 into
        // -3 and 2 and gives six numbers.
        size_t dash = part.find('-', 1);
        if (dash == std::string::npos) {
            numbers.push_back(std::stoi(part));
        } else {
            int first = std::stoi(part.substr(0, dash));
            int last = std::stoi(part.substr(dash + 1));
            // Both ends are included, and a range whose end is below its start adds nothing.
            for (int n = first; n <= last; ++n) numbers.push_back(n);
        }
    }
    return numbers;
}

std::string formatName(const std::string& pattern, const std::vector<int>& numbers) {
    std::string name;
    size_t used = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Once the numbers are used up, a further %d is copied literally instead of reading past
        // the end of the vector.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' && used < numbers.size()) {
            name += std::to_string(numbers[used++]);
            ++i;
        } else {
            name += pattern[i];
        }
    }
    return name;
}

std::vector<std::string> expandPattern(const std::string& pattern,
                                       const std::vector<NumberList>& ranges) {
    std::vector<std::string> names;
    // Holds one position per list and counts like an odometer, with the last list turning fastest.
    std::vector<size_t> at(ranges.size(), 0);
    // An empty list makes the product empty, and returning here also keeps the indexing below in
    // range.
    for (const auto& r : ranges) if (r.empty()) return names;
    while (true) {
        std::vector<int> numbers;
        for (size_t k = 0; k < ranges.size(); ++k) numbers.push_back(ranges[k][at[k]]);
        names.push_back(formatName(pattern, numbers));
        // Advances the last list and carries to the left when it wraps. Lists {1,2} and {5,6} give
        // 1,5 then 1,6 then 2,5 then 2,6, and a carry out of the first list ends the expansion.
        size_t k = ranges.size();
        while (k > 0) {
            --k;
            if (++at[k] < ranges[k].size()) break;
            at[k] = 0;
            if (k == 0) return names;
        }
        // With no lists the carry loop never runs, so this is the exit after the single unchanged
        // name.
        if (ranges.empty()) return names;
    }
}

Manifest parseManifest(const std::string& text) {
    Manifest manifest;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    std::string sheet = "misc";
    while (std::getline(in, line)) {
        ++lineNumber;
        // Has to come before the comment test below, since a sheet heading also starts with '#'.
        // The 9 in the next line is the length of the prefix.
        if (line.rfind("## sheet ", 0) == 0) {
            sheet = line.substr(9);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = splitTabs(line);
        if (fields.empty()) continue;
        const std::string where = "manifest line " + std::to_string(lineNumber);
        // These rows record which names a pattern covers without producing a Resource. A later row
        // with the same pattern replaces the stored lists.
        if (fields[0] == "pattern") {
            // pattern <name with %d> <numbers for each %d, separated by ';'>
            if (fields.size() != 3) throw std::runtime_error(where + ": pattern needs a name and numbers");
            std::vector<NumberList> ranges;
            std::istringstream parts(fields[2]);
            std::string part;
            while (std::getline(parts, part, ';')) ranges.push_back(parseNumbers(part));
            if (static_cast<int>(ranges.size()) != countConversions(fields[1]))
                throw std::runtime_error(where + ": one number list per %d");
            manifest.patterns[fields[1]] = ranges;
            continue;
        }
        if (fields.size() < 4) throw std::runtime_error(where + ": expected file, numbers, kind, recipe");
        const std::string& pattern = fields[0];
        std::vector<NumberList> ranges;
        // "-" marks a row without numbers. The column cannot simply be left blank, because
        // splitTabs would drop it and shift the later fields.
        if (fields[1] != "-") {
            std::istringstream parts(fields[1]);
            std::string part;
            while (std::getline(parts, part, ';')) ranges.push_back(parseNumbers(part));
        }
        if (static_cast<int>(ranges.size()) != countConversions(pattern))
            throw std::runtime_error(where + ": one number list per %d in " + pattern);
        if (!ranges.empty()) manifest.patterns[pattern] = ranges;
        const Kind kind = parseKind(fields[2], lineNumber);
        // The parameters are optional, so a row of four fields is complete.
        const std::string paramText = fields.size() > 4 ? fields[4] : "";
        const auto rawParams = parseParams(paramText, lineNumber);

        // The same odometer as in expandPattern, kept here because substituteValue needs the list
        // positions as well as the numbers.
        std::vector<size_t> at(ranges.size(), 0);
        while (true) {
            std::vector<int> numbers;
            std::vector<int> positions;
            for (size_t k = 0; k < ranges.size(); ++k) {
                numbers.push_back(ranges[k][at[k]]);
                positions.push_back(static_cast<int>(at[k]));
            }
            Resource r;
            r.file = formatName(pattern, numbers);
            r.kind = kind;
            r.recipe = fields[3];
            r.line = lineNumber;
            r.sheet = sheet;
            // Substitution starts from the raw text for each combination, so one resource's
            // numbers never leak into the next.
            for (const auto& [key, value] : rawParams) r.params[key] = substituteValue(value, numbers, positions);
            manifest.resources.push_back(std::move(r));
            size_t k = ranges.size();
            // A row without numbers still yields one Resource and then stops.
            bool done = ranges.empty();
            while (k > 0) {
                --k;
                if (++at[k] < ranges[k].size()) break;
                at[k] = 0;
                if (k == 0) done = true;
            }
            if (done) break;
        }
    }
    return manifest;
}

Manifest loadManifest(const std::string& path) {
    std::ifstream in(path);
    // Without this test an unreadable path would parse as empty text and give an empty manifest.
    if (!in) throw std::runtime_error("cannot read manifest " + path);
    std::stringstream text;
    text << in.rdbuf();
    return parseManifest(text.str());
}

}  // namespace artpack
