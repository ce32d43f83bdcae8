/*
 * Connects the C++ side to the page's JavaScript in the Emscripten build: one call asks whether
 * stored changes are still being written, the other copies an analytics line to the console and to
 * a capped list in local storage. Other builds get a constant false and an empty body, so callers
 * need no platform checks.
 */
#include "platform/io/browser_io.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
EM_JS(int, lumoria_js_storage_pending, (), {
  var s = Module["lumoriaStorage"];
  return s && (s.syncing || s.dirty) ? 1 : 0;
});

EM_JS(void, lumoria_js_mirror_analytics, (const char* sink, const char* line), {
  var s = UTF8ToString(sink);
  var text = UTF8ToString(line).trim();
  console.log("analytics " + s + ": " + text);
  try {
    var key = "lumoria.analytics." + s;
    var kept = JSON.parse(localStorage.getItem(key) || "[]");
    // Text that is not valid JSON throws here, before setItem, so the stored list stays as it was
    // and only the warning appears.
    kept.push(JSON.parse(text));
    // The newest thousand events per sink; the data folder's own files keep them all.
    if (kept.length > 1000) kept.splice(0, kept.length - 1000);
    localStorage.setItem(key, JSON.stringify(kept));
  } catch (e) {
    console.warn("lumoria: analytics not kept in local storage", e);
  }
});
}  // namespace

namespace platform {

bool BrowserStorage::Pending() {
  return lumoria_js_storage_pending() != 0;
}

void MirrorAnalyticsLine(const std::string& sink, const std::string& line) {
  lumoria_js_mirror_analytics(sink.c_str(), line.c_str());
}

}  // namespace platform

#else

namespace platform {
bool BrowserStorage::Pending() {
  return false;
}
void MirrorAnalyticsLine(const std::string&, const std::string&) {}
}  // namespace platform

#endif
