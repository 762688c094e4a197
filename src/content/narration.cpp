/*
 * Turns narration scripts, with one "name | words" entry per line, into audio clips in the asset
 * registry. The scripts are parsed first into a list of lines; each line then gets its WAV file
 * or, if that does not load, a quiet tone about as long as the words take to speak. Bad script
 * lines and missing recordings are logged and do not stop the rest.
 */
#include "content/narration.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/asset.h"
#include "core/log.h"
#include "engine/audio/audio_clip_loader.h"

namespace nh::content {

namespace {

#ifndef NH_NARRATION_SCRIPT
#define NH_NARRATION_SCRIPT "scenes/narration/intro.txt"
#endif
#ifndef NH_NARRATION_DIR
#define NH_NARRATION_DIR "narration"
#endif

// Stripping '\r' as well lets scripts with Windows line ends parse the same; a blank string gives
// an empty one.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The name becomes part of a file path, so dots, slashes, spaces and capitals are refused.
bool validName(const std::string& n) {
    if (n.empty()) return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// About how long the narrator takes over the words, at 145 words a minute.
double spokenSeconds(const std::string& words) {
    // For example, 29 words give 0.5 + 29 * 60 / 145 = 12.5 seconds.
    std::istringstream in(words);
    int count = 0;
    for (std::string w; in >> w;) ++count;
    return 0.5 + count * 60.0 / 145.0;
}

} // namespace

std::vector<NarrationLine> readNarrationScript(const std::string& path) {
    std::vector<NarrationLine> out;
    std::ifstream in(path);
    if (!in) {
        log::warning("narration: cannot read the script " + path);
        return out;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines and '#' comments are skipped, so warnings give the line's
        // true place in the script.
        ++number;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t bar = t.find('|');
        NarrationLine l;
        // Only the first bar splits, so later ones stay in the words. Without a bar the name stays
        // empty and the check below rejects the line.
        if (bar != std::string::npos) {
            l.name = trim(t.substr(0, bar));
            l.words = trim(t.substr(bar + 1));
        }
        if (!validName(l.name) || l.words.empty()) {
            log::warning(path + ":" + std::to_string(number) + ": expected \"name | words\"");
            continue;
        }
        out.push_back(std::move(l));
    }
    return out;
}

int registerNarration(const std::string& scriptPath, const std::string& dir) {
    std::string folder = dir;
    if (folder.empty()) {
        // The argument wins, then a non-empty environment variable, then the built-in folder.
        const char* env = std::getenv("NIGHTHOUSE_NARRATION");
        folder = env && *env ? env : NH_NARRATION_DIR;
    }
    // By default every script beside the intro's, as the build speaks them all.
    std::vector<NarrationLine> lines;
    if (scriptPath.empty()) {
        std::vector<std::string> scripts;
        // With an error code, a folder that cannot be opened yields no entries instead of
        // throwing, and the default script is tried below.
        std::error_code ec;
        const std::filesystem::path folderOfScripts =
            std::filesystem::path(NH_NARRATION_SCRIPT).parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(folderOfScripts, ec))
            if (entry.path().extension() == ".txt") scripts.push_back(entry.path().string());
        if (scripts.empty()) scripts.push_back(NH_NARRATION_SCRIPT);
        // Directory order is unspecified; sorting keeps the registration order the same between
        // runs.
        std::sort(scripts.begin(), scripts.end());
        for (const std::string& script : scripts)
            for (NarrationLine& l : readNarrationScript(script)) lines.push_back(std::move(l));
    } else {
        lines = readNarrationScript(scriptPath);
    }
    int loaded = 0;
    std::vector<std::string> missing;
    for (auto& l : lines) {
        std::string error;
        auto clip = loadAudioClip(folder + "/" + l.name + ".wav", error);
        if (clip) {
            ++loaded;
        } else {
            missing.push_back(l.name);
            // A low hum, so the wait for the caption is not dead silence.
            clip = AudioClip::tone(l.name, 55, spokenSeconds(l.words), 0.04f);
        }
        clip->name = l.name;
        AssetRegistry::instance().add(clip);
    }
    if (!missing.empty())
        log::warning("narration: " + std::to_string(missing.size()) + " of " + std::to_string(lines.size()) +
                     " spoken clips are missing in " + folder + " (first: " + missing.front() +
                     ".wav; build the nh_narration target): quiet stand-ins play under the captions");
    // Counts only clips loaded from files, not the tones.
    return loaded;
}

} // namespace nh::content
