#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_io.h"

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;  // ours is a few lines; anything larger is not ours
constexpr size_t kMaxValueBytes = 4096;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Case-insensitive, as the store's key names are.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// "[ROOT\path]" or "[path]" names our key.
bool IsOurSection(std::string_view header, std::string_view keyPath) {
  if (SameKey(header, keyPath)) return true;
  const size_t slash = header.find('\\');
  return slash != std::string_view::npos && header.substr(0, 5) == "HKEY_" &&
         SameKey(header.substr(slash + 1), keyPath);
}

// The rest of `"name"="text"` after its opening quote: the text up to the
// closing quote, with \\ and \" for a backslash and a quote.
bool ParseTextValue(std::string_view rest, std::string name, StoredSetting* out) {
  std::vector<uint8_t> data;
  size_t i = 0;
  for (; i < rest.size() && rest[i] != '"'; ++i) {
    if (rest[i] == '\\' && ++i >= rest.size()) return false;
    if (data.size() == kMaxValueBytes) return false;
    data.push_back(static_cast<uint8_t>(rest[i]));
  }
  if (i >= rest.size() || !Trim(rest.substr(i + 1)).empty()) return false;  // cut short, or more after it
  out->name = std::move(name);
  out->data = std::move(data);
  out->text = true;
  return true;
}

// `"name"=hex:31,30,30` (continuation lines ending in a backslash are joined
// by the caller). False when the line is not a complete binary value.
bool ParseValueLine(std::string_view line, StoredSetting* out) {
  if (line.size() < 2 || line[0] != '"') return false;
  std::string name;
  size_t i = 1;
  for (; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\') {
      if (++i >= line.size()) return false;
    }
    name += line[i];
  }
  if (i >= line.size()) return false;  // no closing quote
  std::string_view rest = Trim(line.substr(i + 1));
  if (rest.substr(0, 2) == "=\"") return ParseTextValue(rest.substr(2), std::move(name), out);
  if (rest.substr(0, 5) != "=hex:") return false;
  rest = Trim(rest.substr(5));
  std::vector<uint8_t> data;
  while (!rest.empty()) {
    if (rest.size() < 2) return false;
    const int hi = HexDigit(rest[0]), lo = HexDigit(rest[1]);
    if (hi < 0 || lo < 0) return false;
    if (data.size() == kMaxValueBytes) return false;
    data.push_back(static_cast<uint8_t>(16 * hi + lo));
    rest = Trim(rest.substr(2));
    if (rest.empty()) break;
    if (rest[0] != ',') return false;
    rest = Trim(rest.substr(1));
    if (rest.empty()) return false;  // a trailing comma: the line was cut short
  }
  out->name = std::move(name);
  out->data = std::move(data);
  out->text = false;
  return true;
}

void AppendQuoted(std::string* out, const char* p, size_t n) {
  *out += '"';
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == '"' || p[i] == '\\') *out += '\\';
    *out += p[i];
  }
  *out += '"';
}

// Makes the settings folder and those above it, as private folders.
bool MakeFolders(const std::string& dir, std::string* why) {
  if (dir.empty()) return true;
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    *why = dir + " is not a folder";
    return false;
  }
  const size_t slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash), why)) return false;
  if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return true;
  *why = "cannot make the folder " + dir + ": " + std::strerror(errno);
  return false;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Where a save really goes: a settings file that is a link (a dotfile
// manager's) is saved at its target, so that the link stays a link.
bool FollowLinks(const std::string& path, std::string* target, std::string* why) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = at;
      return true;
    }
    char link[4096];
    const ssize_t n = ::readlink(at.c_str(), link, sizeof link);
    if (n < 0 || static_cast<size_t>(n) >= sizeof link) {
      *why = "cannot follow the link " + at;
      return false;
    }
    const std::string to(link, static_cast<size_t>(n));
    at = !to.empty() && to[0] == '/' ? to : FolderOf(at) + "/" + to;
  }
  *why = "too many links at " + path;
  return false;
}

}  // namespace

std::string SettingsFilePath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/gravelorn/settings.reg";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.config/gravelorn/settings.reg";
  return std::string();
}

bool ParseSettingsText(std::string_view text, std::string_view keyPath, std::vector<StoredSetting>* values) {
  values->clear();
  bool found = false, inOurs = false;
  std::string pending;  // a value line continued with a trailing backslash
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!pending.empty()) {
      pending += line;
    } else {
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        inOurs = line.back() == ']' && IsOurSection(line.substr(1, line.size() - 2), keyPath);
        found = found || inOurs;
        continue;
      }
      pending = std::string(line);
    }
    if (!pending.empty() && pending.back() == '\\') {
      pending.pop_back();
      if (!text.empty()) continue;  // a continuation at the very end is a cut file: dropped below
      pending.clear();
      break;
    }
    StoredSetting value;
    if (inOurs && ParseValueLine(pending, &value)) {
      bool replaced = false;
      for (StoredSetting& v : *values)
        if (v.name == value.name) v = value, replaced = true;
      if (!replaced) values->push_back(std::move(value));
    }
    pending.clear();
  }
  return found;
}

std::string FormatSettingsText(std::string_view keyPath, const std::vector<StoredSetting>& values) {
  std::string out = "REGEDIT4\n\n[HKEY_CURRENT_USER\\";
  out += keyPath;
  out += "]\n";
  for (const StoredSetting& v : values) {
    AppendQuoted(&out, v.name.data(), v.name.size());
    const bool oneLine = std::find_if(v.data.begin(), v.data.end(), [](uint8_t b) { return b < 0x20; }) == v.data.end();
    if (v.text && oneLine) {
      out += '=';
      AppendQuoted(&out, reinterpret_cast<const char*>(v.data.data()), v.data.size());
      out += '\n';
      continue;
    }
    out += "=hex:";
    char hex[4];
    for (size_t i = 0; i < v.data.size(); ++i) {
      std::snprintf(hex, sizeof hex, "%02x", v.data[i]);
      if (i) out += ',';
      out += hex;
    }
    out += '\n';
  }
  return out;
}

bool ReadSettingsFile(const std::string& path, std::string* text, std::string* why) {
  return ReadRegularFile(path, kMaxFileBytes, text, why);
}

bool WriteSettingsFileAtomically(const std::string& path, const std::string& text, std::string* why,
                                 const FileWriteOps* ops) {
  std::string ignored, target;
  if (!why) why = &ignored;
  if (path.empty()) {
    *why = "neither XDG_CONFIG_HOME nor HOME names a folder for it";
    return false;
  }
  if (!MakeFolders(FolderOf(path), why) || !FollowLinks(path, &target, why)) return false;
  AtomicWriteOptions options;
  options.sync = true;
  options.newMode = 0600;
  options.ops = ops;
  return WriteFileAtomically(target, text, options, why);
}
