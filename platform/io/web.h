// HTTP GET through libcurl on a worker thread; completion is delivered on the main thread.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// What one request may take: time and bytes.
struct WebLimits {
  // The whole request, from the start to the last byte; 0 or less (or not finite) means 10 s.
  float timeoutSeconds = 10.0f;
  // Reaching the server; never longer than the whole request.
  float connectTimeoutSeconds = 5.0f;
  // The reply's body; a longer one is cut off and the request fails with no text.
  std::size_t maxBytes = kDefaultMaxBytes;
  static constexpr std::size_t kDefaultMaxBytes = 1 << 20;
};

// text with every byte but letters, digits, "-._~" and those in keep written as %XX (RFC 3986).
std::string PercentEncode(std::string_view text, std::string_view keep = "");
// The "file://" address of an absolute path, each name in it percent-encoded.
std::string FileUrl(const std::string& absolutePath);

// One request. A routine can co_await it (see routines.h); code can also poll isDone().
class WebRequest {
 public:
  // Starts a GET of url ("http://", "https://" or "file://"). Only an HTTP 200 is an answer: any other
  // status (a redirect, a 203 from a proxy, an error), a failure, a timeout or a body past the byte limit
  // completes with an error text and empty text.
  static std::shared_ptr<WebRequest> Get(const std::string& url, const WebLimits& limits);
  static std::shared_ptr<WebRequest> Get(const std::string& url, float timeout_seconds = 10.0f);

  bool isDone() const { return done_; }
  // Empty when the request succeeded.
  const std::string& error() const { return error_; }
  // Response body; empty on error.
  const std::string& text() const { return text_; }
  long responseCode() const { return code_; }
  const std::string& url() const { return url_; }
  // The reply was longer than the request's byte limit (and so has no text).
  bool tooLarge() const { return tooLarge_; }
  // The reply's Date header, "" when there was none (read where the browser fetches; the browser's time
  // source is the page server's clock).
  const std::string& dateHeader() const { return date_; }
  // Called once on the main thread when the request completes (at once if it already has).
  void OnComplete(std::function<void(WebRequest&)> callback);

  // Delivers finished requests; the frame loop calls this once per frame. Returns how many completed.
  static int DeliverCompleted();
  // Requests asked and not yet delivered by DeliverCompleted() (tests pump delivery until it is 0).
  static int InFlight();

  // Internal: the worker finishing a request.
  void Finish(std::string text, std::string error, long code, bool tooLarge = false);
  void SetDateHeader(std::string date) { date_ = std::move(date); }

 private:
  std::string url_;
  std::string text_;
  std::string error_;
  std::string date_;
  long code_ = 0;
  bool done_ = false;
  bool tooLarge_ = false;
  std::function<void(WebRequest&)> callback_;
};

}  // namespace platform
