#pragma once
// What the game asks of the device: a web page in the system browser, quitting, and the local
// time of day. The browser and the clock are seams, so headless runs and tests open nothing and
// read a clock they set.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace nh {

class Platform {
public:
    // Only http:// and https:// addresses made of plain URL characters; anything else is
    // refused with a log line. False when refused or when the opener failed.
    static bool openUrl(const std::string& url);
    // Why an address would be refused; empty when it would be opened.
    static std::string urlRefusal(const std::string& url);

    // The headless run ends; the window closes.
    static void quit();

    // Seconds since local midnight, with the fraction of the current second.
    static double localTimeOfDay();

    // The folder where the player's own files (settings) belong, made when missing, ending in a
    // separator; "./" when the system has none.
    static std::string preferencesDir(const std::string& organisation, const std::string& app);

    // ---- seams
    // Receives each accepted address. By default addresses are only recorded: the desktop app
    // switches to the system browser.
    using UrlOpener = std::function<bool(const std::string&)>;
    static void setUrlOpener(UrlOpener opener);
    static void useSystemBrowser();
    // Every accepted address, in order, whoever opened it.
    static const std::vector<std::string>& openedUrls();
    static void clearOpenedUrls();

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Null goes back to the system clock.
    static void setClock(Clock clock);
};

} // namespace nh
