// WebRequest in the browser: the page's own fetch() does the transfer (the desktop's libcurl worker is
// not in the web build). The browser answers between frames; completions wait for the frame loop.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cmath>
#include <deque>
#include <map>

#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/wake.h"
#include "platform/io/web.h"

namespace platform {
namespace {

// Bodies past this size are refused rather than held: nothing the game asks for comes near it.
constexpr int kMaxBodyBytes = 4 << 20;

struct Completion {
  std::shared_ptr<WebRequest> request;
  std::string text;
  std::string error;
  std::string date;
  long code = 0;
  bool tooLarge = false;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a file:// address (FileUrl percent-encodes each name).
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Decodes only a "%" followed by two hex digits: "%41" is 4 * 16 + 1 = 65, "A". Any other "%",
    // as in "100%", is kept as it stands.
    if (text[i] == '%' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Keeps each request alive while the page fetches it. JavaScript knows the request only by its
// number.
std::map<int, std::shared_ptr<WebRequest>> g_running;
std::deque<Completion> g_completed;
int g_next_id = 1;
int g_in_flight = 0;

// Starts fetch(url); answers lumoria_web_fetch_done(id, status, body, length, date, error).
EM_JS(void, lumoria_js_fetch, (int id, const char* url_text, int timeout_ms, int max_bytes), {
  var url = UTF8ToString(url_text);
  var done = function(status, body, date, error) {
    var bodyPtr = 0;
    var length = 0;
    if (body && body.length) {
      length = body.length;
      // The body is copied into the program's memory for the length of the call below and freed
      // after it, so the C++ side must make its own copy.
      bodyPtr = _malloc(length);
      HEAPU8.set(body, bodyPtr);
    }
    var text = function(s) {
      // An empty text is passed as null; for the error, null is what marks success.
      if (!s) return 0;
      var n = lengthBytesUTF8(s) + 1;
      var p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    };
    var datePtr = text(date);
    var errorPtr = text(error);
    Module["_lumoria_web_fetch_done"](id, status, bodyPtr, length, datePtr, errorPtr);
    if (bodyPtr) _free(bodyPtr);
    if (datePtr) _free(datePtr);
    if (errorPtr) _free(errorPtr);
  };
  var controller = typeof AbortController === "function" ? new AbortController() : null;
  var timer = setTimeout(function() {
    if (controller) controller.abort();
  }, timeout_ms);
  var options = {cache: "no-store", redirect: "error", credentials: "same-origin"};
  if (controller) options.signal = controller.signal;
  fetch(url, options).then(function(response) {
    var date = response.headers.get("Date") || "";
    if (response.status !== 200) {
      clearTimeout(timer);
      done(response.status, null, date, "HTTP status " + response.status);
      return;
    }
    // A reply without a declared length counts as 0 and passes here; its real size is checked once
    // the body is in.
    var declared = Number(response.headers.get("Content-Length") || "0");
    if (declared > max_bytes) {
      clearTimeout(timer);
      // Stops the download. The fetch promise has already resolved, so this does not lead to the
      // timeout message.
      if (controller) controller.abort();
      done(response.status, null, date, "the reply is larger than " + max_bytes + " bytes");
      return;
    }
    return response.arrayBuffer().then(function(buffer) {
      clearTimeout(timer);
      if (buffer.byteLength > max_bytes) {
        done(response.status, null, date, "the reply is larger than " + max_bytes + " bytes");
        return;
      }
      done(response.status, new Uint8Array(buffer), date, "");
    });
  }).catch(function(e) {
    // Network failures, refused redirects and timeouts come here; none of them has a status to
    // pass on, so 0 is given.
    clearTimeout(timer);
    var aborted = e && e.name === "AbortError";
    done(0, null, "", aborted ? "timed out after " + timeout_ms + " ms" : String((e && e.message) || e));
  });
});

}  // namespace
}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void lumoria_web_fetch_done(int id, int status, const char* body, int length,
                                                           const char* date, const char* error) {
  using namespace platform;
  auto it = g_running.find(id);
  // The entry is removed with the first answer, so a second one for the same number is ignored.
  if (it == g_running.end()) return;
  Completion c;
  c.request = std::move(it->second);
  g_running.erase(it);
  c.code = status;
  if (body && length > 0) c.text.assign(body, std::size_t(length));
  if (date) c.date = date;
  if (error) c.error = *error ? error : "the request failed";
  // Recognised by the start of the message, so this text must stay in step with the two places in
  // lumoria_js_fetch that write it.
  c.tooLarge = c.error.rfind("the reply is larger", 0) == 0;
  g_completed.push_back(std::move(c));
  // A resting frame loop delivers it now.
  WakeMainLoop();
}

namespace platform {

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, float timeout_seconds) {
  WebLimits limits;
  limits.timeoutSeconds = timeout_seconds;
  return Get(url, limits);
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebLimits& limits) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = url;
  float timeout = limits.timeoutSeconds;
  // Zero, negative, NaN and infinite timeouts become 10 s. The connect limit is not used, as
  // fetch() has no separate setting for it.
  if (!(timeout > 0.0f) || !std::isfinite(timeout)) timeout = 10.0f;
  const int timeout_ms = int(std::max(1L, std::lround(double(timeout) * 1000.0)));
  // The default limit of 1048576 is kept, while a limit of 8 MiB is lowered to 4194304.
  const int max_bytes = int(std::min<std::size_t>(limits.maxBytes, std::size_t(kMaxBodyBytes)));
  ++g_in_flight;
  // The game's own files are in the page's file system, not behind a server.
  if (url.rfind("file://", 0) == 0) {
    const std::string path = PercentDecode(url.substr(7));
    std::string why;
    Completion c;
    c.request = request;
    if (auto bytes = Files::Read(path, std::size_t(max_bytes), &why)) {
      c.text = std::move(*bytes);
      c.code = 200;
    } else {
      c.error = "cannot read " + path + ": " + why;
    }
    // The file is already read, but the answer still goes through the queue, so the caller has
    // time to set its callback and it runs from DeliverCompleted as for a fetch.
    g_completed.push_back(std::move(c));
    return request;
  }
  const int id = g_next_id++;
  g_running[id] = request;
  lumoria_js_fetch(id, url.c_str(), timeout_ms, max_bytes);
  return request;
}

int WebRequest::DeliverCompleted() {
  std::deque<Completion> done;
  // Answers queued by a callback, such as a file request it makes, wait for the next call instead
  // of growing the list being walked.
  done.swap(g_completed);
  for (Completion& c : done) {
    --g_in_flight;
    if (!c.error.empty()) LogWarning() << "GET " << c.request->url() << " failed: " << c.error;
    // Set before Finish, because the callback that Finish runs may read the date.
    c.request->SetDateHeader(std::move(c.date));
    c.request->Finish(std::move(c.text), std::move(c.error), c.code, c.tooLarge);
  }
  return static_cast<int>(done.size());
}

int WebRequest::InFlight() {
  return g_in_flight;
}

}  // namespace platform
#endif
