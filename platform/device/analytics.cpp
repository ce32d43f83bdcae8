// JSON-lines analytics sinks in the data folder.
#include "platform/device/analytics.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/io/browser_io.h"
#include "platform/io/files.h"
#include "platform/io/log.h"

namespace platform {

namespace {
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

bool Append(const std::string& sink, const std::string& event, const std::string& paramsJson) {
  double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::ostringstream line;
  line.precision(15);
  line << "{\"time\": " << now << ", \"event\": " << Quote(event) << ", \"params\": " << paramsJson << "}\n";
  std::string dir = Files::DataPath() + "/analytics";
  Files::CreateDirectory(dir);
  // A sink that cannot be used (a link, a FIFO, a folder in its place, no room) is skipped with one line
  // in the log, not one per event; it is tried again on every event, so mending it needs no restart.
  static std::set<std::string> warned;
  std::string why;
  const std::string path = AnalyticsFile(sink);
  Files::RotateIfFull(path);  // about 1 MiB per sink, one old copy kept
  const int fd = Files::OpenAppend(path, &why);
  bool written = fd >= 0;
  if (written) {
    const std::string text = line.str();
    written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (!written) why = std::strerror(errno);
    ::close(fd);
  }
  if (!written) {
    if (warned.insert(path).second)
      LogWarning() << "analytics sink " << sink << " skipped: " << why;
    return false;
  }
  warned.erase(path);
  MirrorAnalyticsLine(sink, line.str());
  return true;
}

std::string Params(const std::map<std::string, std::string>& values) {
  std::string out = "{";
  for (auto& [k, v] : values) {
    if (out.size() > 1) out += ", ";
    out += Quote(k) + ": " + Quote(v);
  }
  return out + "}";
}

struct AttributionState {
  std::string key, appId;
  bool imei = true, androidId = true, initialized = false;
} g_attr;
bool g_social = false;
}  // namespace

std::string AnalyticsFile(const std::string& sink) {
  return Files::DataPath() + "/analytics/" + sink + ".jsonl";
}

void Attribution::SetDeveloperKey(const std::string& key) {
  g_attr.key = key;
}
void Attribution::SetCollectIMEI(bool value) {
  g_attr.imei = value;
}
void Attribution::SetCollectAndroidId(bool value) {
  g_attr.androidId = value;
}
void Attribution::SetAppId(const std::string& appId) {
  g_attr.appId = appId;
}
bool Attribution::initialized() {
  return g_attr.initialized;
}

void Attribution::Init() {
  g_attr.initialized = true;
  // The developer key is a credential: the sink records that one is set, never its value.
  Append("attribution", "init",
         Params({{"appId", g_attr.appId},
                 {"developerKeySet", g_attr.key.empty() ? "false" : "true"},
                 {"collectIMEI", g_attr.imei ? "true" : "false"},
                 {"collectAndroidId", g_attr.androidId ? "true" : "false"}}));
}

bool Attribution::TrackEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  return Append("attribution", name, Params(values));
}

bool EventAnalytics::LogEvent(const std::string& name) {
  return Append("events", name, "{}");
}

bool EventAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                              const std::string& value) {
  return Append("events", name, Params({{parameter, value}}));
}

bool EventAnalytics::LogEvent(const std::string& name, const std::string& parameter, double value) {
  std::ostringstream v;
  v.precision(15);
  // JSON has no NaN or infinity: such a value goes in as null so the line still reads.
  if (std::isfinite(value))
    v << value;
  else
    v << "null";
  return Append("events", name, "{" + Quote(parameter) + ": " + v.str() + "}");
}

bool SocialSdk::IsInitialized() {
  return g_social;
}

void SocialSdk::Init(std::function<void()> done) {
  g_social = true;
  Append("social", "init", "{}");
  if (done) done();
}

void SocialSdk::ActivateApp() {
  Append("social", "activateApp", "{}");
}
bool SocialSdk::LogEvent(const std::string& name) {
  return Append("social", name, "{}");
}
bool SocialSdk::LogEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  return Append("social", name, Params(values));
}
void SocialSdk::Reset() {
  g_social = false;
}

}  // namespace platform
