/*
 * Keeps typed values by key in a sorted map and moves them to and from a sealed text file. A save
 * encodes the map, writes it to a temporary file, syncs that, renames it over the real one and
 * syncs the folder; a load reads the file whole and checks header and trailer before any value
 * line is parsed. Changes raise dirty_ only when they alter the map, and a completed save or a
 * load from a path clears it. load() should run before the first save(), because it is what finds
 * out that the path is not a regular file and sets memoryOnly_, which makes save() write nothing.
 */
#include "core/settings.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log.h"

// The file, one value a line, sealed by an end line that counts the lines between and hashes them:
//   nighthouse-settings 1
//   f Sensitivity=0.5
//   s Name=Ann\nLee
//   end 2 fnv1a64=0123456789abcdef

namespace nh {
namespace {

// The header without its version number: decode() uses it to tell a settings file of another
// version from a file of some other kind. kHeader has to begin with it.
constexpr std::string_view kMagic = "nighthouse-settings";
constexpr std::string_view kHeader = "nighthouse-settings 1";
// Far beyond any real settings file; keeps a garbage file from being read into memory whole.
constexpr size_t kMaxFileBytes = 1 << 20;

using Values = std::map<std::string, std::variant<int, float, std::string>>;

// The unsigned char matters: a signed byte of 0x80 or more would be sign-extended and flip the
// upper bits of the hash. The multiplication is meant to wrap at 64 bits.
uint64_t fnv1a64(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Shared by encode() and decode(), which compares the result as text, so a change of spacing or
// digit width here makes existing files fail their check. The count is of newlines: a body of two
// finished lines gives "end 2", an empty one "end 0".
std::string trailerFor(std::string_view body) {
    size_t lines = 0;
    for (char c : body) lines += c == '\n';
    char buf[64];
    std::snprintf(buf, sizeof buf, "end %zu fnv1a64=%016llx", lines,
                  static_cast<unsigned long long>(fnv1a64(body)));
    return buf;
}

// Keys escape '=' so the first raw '=' on a line ends the key.
void appendEscaped(std::string& out, std::string_view s, bool isKey) {
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // Values may hold a raw '=', since parseLine() is past the separator by then. The key
            // a=b is written a\=b.
            if (c == '=' && isKey) {
                out += "\\=";
            } else if (c < 0x20 || c == 0x7f) {
                char buf[5];
                // Byte 0x01 becomes \x01: four characters and the terminator fill buf exactly.
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            } else {
                // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable in the file.
                out += ch;
            }
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads from pos up to a raw `stop` byte (left at pos) or the end; false on a broken escape.
bool readEscaped(std::string_view in, size_t& pos, char stop, std::string& out) {
    // An escaped stop byte is consumed together with its backslash below, so it does not end the
    // loop: in a\=b=5 the key comes out as a=b and pos rests on the second '='. Reaching the end
    // without a stop byte also returns true, so a caller that needs the stop must check pos.
    while (pos < in.size() && in[pos] != stop) {
        char c = in[pos++];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= in.size()) return false;
        char e = in[pos++];
        switch (e) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '=':
            out += '=';
            break;
        case 'x': {
            // pos is already past the 'x', and both digits must be there: \x1f gives 1 * 16 + 15 =
            // 31, while \x1 at the end of the text is refused.
            if (pos + 2 > in.size()) return false;
            int hi = hexDigit(in[pos]), lo = hexDigit(in[pos + 1]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// The map iterates in key order, so the order in which values were set does not show in the text.
// An empty map still gives a header and a trailer, which decode() accepts as a file without
// values.
std::string encode(const Values& values) {
    std::string body;
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            body += "i ";
            appendEscaped(body, key, true);
            body += '=' + std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // Nine significant digits bring every float back bit for bit.
            char buf[32];
            // The float 5 prints as "5", just like a whole number; the leading letter is what
            // brings the type back.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
            body += "f ";
            appendEscaped(body, key, true);
            body += '=';
            body += buf;
        } else {
            body += "s ";
            appendEscaped(body, key, true);
            body += '=';
            appendEscaped(body, std::get<std::string>(value), false);
        }
        body += '\n';
    }
    std::string text(kHeader);
    text += '\n';
    text += body;
    text += trailerFor(body);
    text += '\n';
    return text;
}

// Takes one line without its newline. out changes only on success, and the test for a repeated key
// sees just the map passed in: decode() passes the one it is filling, addLine() an empty one.
bool parseLine(std::string_view line, Values& out, std::string& reason) {
    if (line.size() < 2 || line[1] != ' ' || (line[0] != 'i' && line[0] != 'f' && line[0] != 's')) {
        reason = "unknown line";
        return false;
    }
    size_t pos = 2;
    std::string key, text;
    // readEscaped() also succeeds when it runs off the end, so pos >= line.size() means that no
    // separator was found.
    if (!readEscaped(line, pos, '=', key) || pos >= line.size()) {
        reason = "broken key";
        return false;
    }
    ++pos;
    // Both callers pass a line without a raw newline, so this stop byte is not met and the value
    // runs to the end of the line.
    if (!readEscaped(line, pos, '\n', text)) {
        reason = "broken value";
        return false;
    }
    if (out.count(key)) {
        reason = "key twice";
        return false;
    }
    if (line[0] == 's') {
        out.emplace(std::move(key), std::move(text));
        return true;
    }
    if (line[0] == 'i') {
        int v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The end test refuses trailing text such as 12x; an empty value or one too big for int is
        // caught by ec.
        if (ec != std::errc() || end != text.data() + text.size()) {
            reason = "bad whole number";
            return false;
        }
        out.emplace(std::move(key), v);
        return true;
    }
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // strtof() stops where it began on empty text, which is also the end, so without the first
    // test an empty value would pass as 0. It also skips leading blanks, hence the test for a
    // space.
    if (text.empty() || text[0] == ' ' || end != text.c_str() + text.size()) {
        reason = "bad number";
        return false;
    }
    out.emplace(std::move(key), v);
    return true;
}

// On failure out may already hold the lines before the bad one, so the caller must discard it.
bool decode(const std::string& text, Values& out, std::string& reason) {
    if (text.empty()) {
        reason = "empty";
        return false;
    }
    if (text.size() > kMaxFileBytes) {
        reason = "too large";
        return false;
    }
    const size_t headerEnd = text.find('\n');
    const std::string_view header(text.data(), headerEnd == std::string::npos ? text.size() : headerEnd);
    if (header != kHeader) {
        bool ours = header.substr(0, kMagic.size()) == kMagic;
        reason = ours ? "unsupported version" : "not a settings file";
        return false;
    }
    // Searching from size() - 2 skips the final newline and finds the one before the trailer. The
    // header has matched by now, so the text is long enough for the subtraction not to wrap. A
    // header line alone finds none and counts as truncated.
    const size_t lastBreak = text.back() == '\n' ? text.rfind('\n', text.size() - 2) : std::string::npos;
    if (headerEnd == std::string::npos || lastBreak == std::string::npos) {
        reason = "truncated";
        return false;
    }
    const std::string_view all(text);
    // The length takes in the last line's newline, as encode() hashed it. With the 21-character
    // header and the body "f a=1" plus its newline, headerEnd is 21 and lastBreak 27, so the body
    // is 6 bytes from 22. With no values the two positions are equal and the body is empty.
    const std::string_view body = all.substr(headerEnd + 1, lastBreak - headerEnd);
    const std::string_view trailer = all.substr(lastBreak + 1, text.size() - lastBreak - 2);
    if (trailer != trailerFor(body)) {
        // A last line that does not begin like a trailer suggests that the end of the file is
        // gone, rather than that its contents changed.
        reason = trailer.substr(0, 4) == "end " ? "checksum mismatch" : "truncated";
        return false;
    }
    size_t start = 0;
    for (int lineNo = 2; start < body.size(); ++lineNo) {
        size_t end = body.find('\n', start);
        std::string lineReason;
        if (!parseLine(body.substr(start, end - start), out, lineReason)) {
            reason = "line " + std::to_string(lineNo) + ": " + lineReason;
            return false;
        }
        start = end + 1;
    }
    return true;
}

enum class ReadResult { Ok, Missing, Failed, NotRegular };

// On Failed, errno is left for the caller's warning.
ReadResult readFile(const std::string& path, std::string& out) {
    // Non-blocking, so a FIFO cannot hold the start up; the type is checked before any read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st {};
    // A folder can be opened for reading, so it is turned away here. A failed fstat() gives the
    // same result, and a path of unknown type is then not written to.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::NotRegular;
    }
    char buf[8192];
    // Reading goes on until the limit is passed, not just reached, so that decode() can tell an
    // oversized file from one that fits. The excess is at most one buffer.
    while (out.size() <= kMaxFileBytes) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close() may overwrite errno, and the caller reports the error of the read.
            int err = errno;
            ::close(fd);
            errno = err;
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// write() may accept only part of the data, so the rest is offered again. A result of 0 counts as
// failure; otherwise the loop might not end.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Gives the folder to sync after a rename: a/b gives a, a bare b gives ".", and /b gives "/",
// where the plain substr() would give an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A step added to SaveStep needs a case here, or its warning says "?".
const char* stepName(SaveStep step) {
    switch (step) {
    case SaveStep::OpenTemp:
        return "creating the temporary file";
    case SaveStep::Write:
        return "writing";
    case SaveStep::SyncFile:
        return "syncing the file";
    case SaveStep::Rename:
        return "replacing the old file";
    case SaveStep::SyncFolder:
        return "syncing the folder";
    }
    return "?";
}

// The types are compared first because std::get<float>(b) would throw on another type. The int 1
// and the float 1 therefore differ.
bool sameValue(const Values::mapped_type& a, const Values::mapped_type& b) {
    if (a.index() != b.index()) return false;
    // Bit equality, so 0 and -0 differ and NaN equals itself.
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

// Not owned: whoever installs an instance must keep it alive until another one or nullptr takes
// its place.
Settings* installed = nullptr;

} // namespace

// Nothing is read until load() is called.
Settings::Settings(std::string path) : path_(std::move(path)) {}

bool Settings::load() {
    if (path_.empty()) return true;
    // Judged afresh on each load, so a path that has become a regular file is written again.
    memoryOnly_ = false;
    removeStaleTemp();
    std::string text;
    ReadResult read = readFile(path_, text);
    // Cleared before the result is looked at, so the failures below leave an empty set and not the
    // values from before. That set counts as unchanged until something is put into it.
    values_.clear();
    dirty_ = false;
    if (read == ReadResult::Missing) return true;
    if (read == ReadResult::NotRegular) {
        // A device, FIFO or folder is never renamed or replaced: /dev/null must stay /dev/null.
        memoryOnly_ = true;
        log::warning("settings: " + path_ + " is not a regular file; the settings stay in memory only");
        return false;
    }
    if (read == ReadResult::Failed) {
        log::warning("settings: could not read " + path_ + " (" + std::strerror(errno) +
                     "); starting with defaults");
        return false;
    }
    Values parsed;
    std::string reason;
    if (!decode(text, parsed, reason)) {
        // Moved aside rather than deleted, so a damaged file can still be looked at.
        const std::string bad = path_ + ".bad";
        std::string line = "settings: " + path_ + " is damaged (" + reason + "); starting with defaults";
        // rename() replaces an earlier .bad file, so just the latest damaged one is kept.
        if (::rename(path_.c_str(), bad.c_str()) == 0)
            line += ", kept as " + bad;
        else
            line += ", could not move it aside (" + std::string(std::strerror(errno)) + ")";
        log::warning(line);
        return false;
    }
    values_ = std::move(parsed);
    return true;
}

// Shared way out of save(). errno is copied first, since close() and unlink() may change it. An fd
// of -1 means there is nothing to close. dirty_ is left alone, so the changes still count as
// unsaved.
bool Settings::failSave(SaveStep step, int fd, bool tempExists) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (tempExists) ::unlink((path_ + ".tmp").c_str());
    log::warning("settings: could not save " + path_ + ": " + stepName(step) + " failed (" +
                 std::strerror(err) + ")");
    return false;
}

void Settings::removeStaleTemp() {
    // A save cut short leaves its temporary file; the real file is still whole.
    const std::string temp = path_ + ".tmp";
    struct stat st {};
    // lstat() does not follow a symbolic link, so a link under this name is left in place.
    if (::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(temp.c_str());
}

bool Settings::save() {
    // dirty_ is not cleared here, so settings held in memory go on reporting their changes.
    if (path_.empty() || memoryOnly_) return true;
    const std::string temp = path_ + ".tmp";
    const std::string text = encode(values_);
    // A step refused by the hook skips its system call; EIO gives failSave() an error to print.
    auto allowed = [this](SaveStep step) {
        if (!faultHook_ || faultHook_(step)) return true;
        errno = EIO;
        return false;
    };

    int fd = allowed(SaveStep::OpenTemp)
                 ? ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                 : -1;
    // A temporary file left by an earlier crash goes too, where it can.
    if (fd < 0) return failSave(SaveStep::OpenTemp, -1, true);
    if (!allowed(SaveStep::Write) || !writeAll(fd, text)) return failSave(SaveStep::Write, fd, true);
    // The data has to be on disk before the rename. The other way round, a power loss could leave
    // the real name on a file whose contents never arrived.
    if (!allowed(SaveStep::SyncFile) || ::fsync(fd) != 0) return failSave(SaveStep::SyncFile, fd, true);
    // close() can still report a late write error. The descriptor must not be closed a second
    // time, hence the -1.
    if (::close(fd) != 0) return failSave(SaveStep::SyncFile, -1, true);
    if (!allowed(SaveStep::Rename) || ::rename(temp.c_str(), path_.c_str()) != 0)
        return failSave(SaveStep::Rename, -1, true);

    // Without this the rename may not survive a power loss, leaving an empty file on ext4.
    int folder = allowed(SaveStep::SyncFolder)
                     ? ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                     : -1;
    // The new file is already in place by now, so there is no temporary file left to remove.
    if (folder < 0 || ::fsync(folder) != 0) return failSave(SaveStep::SyncFolder, folder, false);
    ::close(folder);
    dirty_ = false;
    return true;
}

std::vector<std::string> Settings::lines() const {
    std::vector<std::string> out;
    for (const auto& entry : values_) {
        // Encoding a map of one entry gives the line exactly as the file would hold it, escapes
        // included.
        Values one{entry};
        std::string body = encode(one);
        // encode() frames the body with the header and the trailer: the line is the middle.
        const size_t first = body.find('\n') + 1;
        // For the float a = 1, first is 22 and the next newline is at 27, which leaves the 5
        // characters "f a=1". Newlines inside values are escaped and cannot end the line early.
        out.push_back(body.substr(first, body.find('\n', first) - first));
    }
    return out;
}

bool Settings::addLine(const std::string& line, std::string& why) {
    Values one;
    if (line.find('\n') != std::string::npos || !parseLine(line, one, why)) {
        // With a newline in the line parseLine() does not run, so why may still be empty.
        if (why.empty()) why = "not one line";
        return false;
    }
    // parseLine() saw only the empty map, so a clash with the stored values has to be found here.
    if (values_.count(one.begin()->first)) {
        why = "key twice";
        return false;
    }
    put(one.begin()->first, one.begin()->second);
    return true;
}

bool Settings::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

int Settings::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : def;
}

// There is no conversion between types: after setInt("a", 5), getFloat("a", 1) gives 1.
float Settings::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

// The one place where values are set. Storing the value a key already has leaves dirty_ alone;
// storing the same number under another type counts as a change.
void Settings::put(const std::string& key, Stored value) {
    auto it = values_.find(key);
    if (it != values_.end() && sameValue(it->second, value)) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

// The argument's type picks the alternative in the variant, and with it the letter written to the
// file.
void Settings::setInt(const std::string& key, int value) {
    put(key, value);
}
void Settings::setFloat(const std::string& key, float value) {
    put(key, value);
}
void Settings::setString(const std::string& key, const std::string& value) {
    put(key, value);
}

void Settings::deleteKey(const std::string& key) {
    // erase() returns how many entries went, so deleting a missing key does not count as a change.
    if (values_.erase(key)) dirty_ = true;
}

void Settings::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

Settings& Settings::current() {
    // Built on first use with an empty path, so its load() and save() do no file work. Its values
    // are not carried over to an instance installed later, and a reference taken before
    // setCurrent() still means the old instance.
    static Settings memoryOnly;
    return installed ? *installed : memoryOnly;
}

void Settings::setCurrent(Settings* settings) {
    installed = settings;
}

} // namespace nh
