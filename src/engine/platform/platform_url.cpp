// Addresses are checked against a short list of harmless characters rather than a list of
// dangerous ones: the system's opener may hand them to a shell script, and an address needs no
// more than these.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "engine/platform/platform.h"

namespace nh {

namespace {

constexpr size_t MaxUrlLength = 2048;

struct UrlState {
    Platform::UrlOpener opener;
    std::vector<std::string> opened;
};

UrlState& state() {
    static UrlState s;
    return s;
}

// Plain ASCII tests: the <cctype> ones follow the locale.
bool asciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool asciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool hexDigit(unsigned char c) {
    return asciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool plainUrlChar(unsigned char c) {
    return asciiLetter(c) || asciiDigit(c) || (c != 0 && std::strchr("-._~:/?#@+,=%", c) != nullptr);
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (lower(s[i]) != prefix[i]) return false;
    return true;
}

std::string describeByte(unsigned char c) {
    char buf[16];
    if (c > 0x20 && c < 0x7f)
        std::snprintf(buf, sizeof buf, "'%c'", c);
    else
        std::snprintf(buf, sizeof buf, "byte 0x%02x", c);
    return buf;
}

// The address as it can safely go into a log line.
std::string printable(const std::string& url) {
    std::string out;
    for (unsigned char c : url.substr(0, 200)) out += (c >= 0x20 && c < 0x7f) ? std::string(1, char(c)) : "?";
    if (url.size() > 200) out += "...";
    return out;
}

} // namespace

std::string Platform::urlRefusal(const std::string& url) {
    if (url.empty()) return "empty address";
    if (url.size() > MaxUrlLength) return "longer than " + std::to_string(MaxUrlLength) + " characters";
    size_t hostStart;
    if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return "not an http:// or https:// address";
    for (size_t i = 0; i < url.size(); ++i) {
        unsigned char c = (unsigned char)url[i];
        if (!plainUrlChar(c)) return "it holds " + describeByte(c);
        if (c == '%' && !(i + 2 < url.size() && hexDigit((unsigned char)url[i + 1]) &&
                          hexDigit((unsigned char)url[i + 2])))
            return "a '%' not followed by two hex digits";
    }
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == hostStart || hostStart == url.size()) return "no host";
    return {};
}

bool Platform::openUrl(const std::string& url) {
    std::string why = urlRefusal(url);
    if (!why.empty()) {
        log::warning("refused to open \"" + printable(url) + "\": " + why);
        return false;
    }
    UrlState& s = state();
    s.opened.push_back(url);
    if (!s.opener) {
        log::info("open " + url + " (recorded, no browser in this run)");
        return true;
    }
    return s.opener(url);
}

void Platform::setUrlOpener(UrlOpener opener) {
    state().opener = std::move(opener);
}

void Platform::useSystemBrowser() {
    // SDL starts the desktop's opener directly with the address as one argument.
    setUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        log::error("could not open " + url + ": " + SDL_GetError());
        return false;
    });
}

const std::vector<std::string>& Platform::openedUrls() {
    return state().opened;
}
void Platform::clearOpenedUrls() {
    state().opened.clear();
}

} // namespace nh
